#include "common/StatusPanel.h"

namespace StatusPanelText {

namespace {

struct Words
{
    QString caption;
    QString unit;
    QString design; // what the panel shows before anything is written into it
};

// Every panel's words, in one place. The design's texts are its own: mostly the
// caption without its blank, but "MaxFlow:" where the caption says "Max Flow: ".
Words WordsOf(StatusPanel panel)
{
    switch (panel) {
    case StatusPanel::Status: return {QStringLiteral("Status: "), {}, QStringLiteral("Status:")};
    case StatusPanel::Settings: return {QStringLiteral("Settings: "), {}, QStringLiteral("Settings:")};
    case StatusPanel::ConnectTime: return {};
    case StatusPanel::Interface: return {QStringLiteral("Interface: "), {}, QStringLiteral("Interface: ")};
    case StatusPanel::Comport: return {QStringLiteral("COM Port: "), {}, QStringLiteral("COM Port:")};
    case StatusPanel::Device: return {QStringLiteral("Device: "), {}, QStringLiteral("Device:")};
    case StatusPanel::MaxFlow: return {QStringLiteral("Max Flow: "), QStringLiteral(" L/s"), QStringLiteral("MaxFlow:")};
    case StatusPanel::SampleTime:
        return {QStringLiteral("Sample time: "), QStringLiteral(" x 20 ms"), QStringLiteral("Sample time:")};
    case StatusPanel::Update: return {QStringLiteral("Update: "), {}, QStringLiteral("Update:")};
    case StatusPanel::UpdateRate: return {QStringLiteral("Update Rate: "), QStringLiteral(" ms"), QStringLiteral("Update Rate:")};
    case StatusPanel::EngUnit: return {QStringLiteral("Enginnering Unit: "), {}, QStringLiteral("Enginnering Unit:")};
    }
    return {};
}

} // namespace

QString Caption(StatusPanel panel)
{
    return WordsOf(panel).caption;
}

QString DesignText(StatusPanel panel)
{
    return WordsOf(panel).design;
}

QString Of(StatusPanel panel, const QString &value)
{
    const Words words = WordsOf(panel);
    return words.caption + value + words.unit;
}

QString Interface(bool rs232)
{
    return Of(StatusPanel::Interface, rs232 ? QStringLiteral("RS232") : QStringLiteral("RS485"));
}

} // namespace StatusPanelText
