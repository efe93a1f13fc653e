#include "program/StatusPanels.h"

StatusPanels::StatusPanels(QObject *parent) : QObject(parent)
{
    for (const Panel &panel : Layout()) texts_.insert(panel.key, panel.designText);
}

const QList<StatusPanels::Panel> &StatusPanels::Layout()
{
    using P = StatusPanel;
    static const QList<Panel> panels = {
        {Bar::Status, P::Status, QStringLiteral("Status"), QStringLiteral("Status:"),
         QStringLiteral("Communications Port Status"), QStringLiteral("Status: Verification error at address 01E9")},
        {Bar::Status, P::Settings, QStringLiteral("Settings"), QStringLiteral("Settings:"),
         QStringLiteral("Communications Port Settings"), QStringLiteral("Settings: 9600,n,8,1")},
        {Bar::Status, P::ConnectTime, QStringLiteral("ConnectTime"), QString(), QStringLiteral("Connect Time"),
         QStringLiteral("00:00:00  ")},
        {Bar::Status1, P::Interface, QStringLiteral("Interface"), QStringLiteral("Interface: "),
         QStringLiteral("Communication Interface Type"), QStringLiteral("Interface: RS485")},
        {Bar::Status1, P::Comport, QStringLiteral("Comport"), QStringLiteral("COM Port:"),
         QStringLiteral("Current Number of Communication Port"), QStringLiteral("COM Port: Com12")},
        {Bar::Status1, P::Device, QStringLiteral("Device"), QStringLiteral("Device:"), QStringLiteral("Name of the Device"),
         QStringLiteral("Device: M30   ")},
        {Bar::Status1, P::MaxFlow, QStringLiteral("MaxFlow"), QStringLiteral("MaxFlow:"),
         QStringLiteral("Device Maximum Flow Rate [L/s]"), QStringLiteral("Max Flow: 1234.5 L/s")},
        {Bar::Status1, P::SampleTime, QStringLiteral("SampleTime"), QStringLiteral("Sample time:"),
         QStringLiteral("Flow Sample Time [x20 ms]"), QStringLiteral("Sample time: 250 x 20 ms")},
        {Bar::Status1, P::Update, QStringLiteral("Update"), QStringLiteral("Update:"), QStringLiteral("Update Status"),
         QStringLiteral("Update: Disabled")},
        {Bar::Status1, P::UpdateRate, QStringLiteral("UpdateRate"), QStringLiteral("Update Rate:"),
         QStringLiteral("Update Rate"), QStringLiteral("Update Rate: 30000 ms")},
        {Bar::Status1, P::EngUnit, QStringLiteral("EngUnit"), QStringLiteral("Enginnering Unit:"),
         QStringLiteral("Currently Set Enginnering Units"), QStringLiteral("Enginnering Unit: LTR/Min")},
    };
    return panels;
}

const StatusPanels::Panel &StatusPanels::Of(StatusPanel key)
{
    for (const Panel &panel : Layout()) {
        if (panel.key == key) return panel;
    }
    qFatal("status panel %d has no place in the status bars", static_cast<int>(key));
}

bool StatusPanels::captionOnly(StatusPanel key, const QString &text)
{
    return text.trimmed() == Of(key).designText.trimmed();
}

void StatusPanels::SetText(StatusPanel key, const QString &text)
{
    const QString shown = captionOnly(key, text) && !standing_.value(key).isEmpty() ? standing_.value(key) : text;
    texts_[key] = shown;
    emit PanelChanged(key, shown);
}

void StatusPanels::SetStanding(StatusPanel key, const QString &text)
{
    const QString before = standing_.value(key);
    if (text.isEmpty()) standing_.remove(key);
    else standing_.insert(key, text);
    const QString now = Text(key);
    if (captionOnly(key, now) || (!before.isEmpty() && now == before)) SetText(key, Of(key).designText + u' ');
}
