#pragma once
// The keyed panels of the main window's two status bars. Every layer that reports
// into a panel names it by this key; the program's panel model holds the texts.

enum class StatusPanel {
    Status,      // events and short results of meter writes
    Settings,    // line settings while the port is open
    ConnectTime, // connect-time clock
    Interface,
    Comport,
    Device,
    MaxFlow,
    SampleTime,
    Update,
    UpdateRate,
    EngUnit,
};

#include <QString>

// What each panel shows, written once: its caption, then the value, then the unit
// where the panel has one ("Update Rate: 500 ms", "Max Flow: 12.5 L/s").
namespace StatusPanelText {

// The caption alone: "Status: ", "COM Port: ", ...; empty for the connect-time clock.
QString Caption(StatusPanel panel);
// The design's text, shown until the panel is first written: "Status:", "MaxFlow:", ...
QString DesignText(StatusPanel panel);
// The caption, the value and the panel's unit.
QString Of(StatusPanel panel, const QString &value);
// The "Interface" panel for the interface the replies are cut for.
QString Interface(bool rs232);

} // namespace StatusPanelText
