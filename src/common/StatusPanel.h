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
