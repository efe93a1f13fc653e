#include "common/StatusPanel.h"

namespace StatusPanelText {

namespace {

struct Words
{
    QString caption;
    QString unit;
};

Words WordsOf(StatusPanel panel)
{
    switch (panel) {
    case StatusPanel::Status: return {QStringLiteral("Status: "), {}};
    case StatusPanel::Settings: return {QStringLiteral("Settings: "), {}};
    case StatusPanel::ConnectTime: return {};
    case StatusPanel::Interface: return {QStringLiteral("Interface: "), {}};
    case StatusPanel::Comport: return {QStringLiteral("COM Port: "), {}};
    case StatusPanel::Device: return {QStringLiteral("Device: "), {}};
    case StatusPanel::MaxFlow: return {QStringLiteral("Max Flow: "), QStringLiteral(" L/s")};
    case StatusPanel::SampleTime: return {QStringLiteral("Sample time: "), QStringLiteral(" x 20 ms")};
    case StatusPanel::Update: return {QStringLiteral("Update: "), {}};
    case StatusPanel::UpdateRate: return {QStringLiteral("Update Rate: "), QStringLiteral(" ms")};
    case StatusPanel::EngUnit: return {QStringLiteral("Enginnering Unit: "), {}};
    }
    return {};
}

} // namespace

QString Caption(StatusPanel panel)
{
    return WordsOf(panel).caption;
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
