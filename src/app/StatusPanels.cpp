/*
 * Keeps the current text of each status panel in one map and announces every write. Layout() is
 * the fixed table of panels; the constructor fills the map from it, and SetText() replaces one
 * entry and emits PanelChanged for whoever shows the panels.
 */
#include "app/StatusPanels.h"

StatusPanels::StatusPanels(QObject *parent) : QObject(parent)
{
    for (const Panel &panel : Layout()) texts_.insert(panel.key, panel.designText);
}

const QList<StatusPanels::Panel> &StatusPanels::Layout()
{
    // Built once, on the first call. Keys must stay unique across both bars, since their texts
    // share one map.
    static const QList<Panel> panels = {
        {Bar::Status, QStringLiteral("Status"), QStringLiteral("Status:"), QStringLiteral("Communications Port Status")},
        {Bar::Status, QStringLiteral("Settings"), QStringLiteral("Settings:"), QStringLiteral("Communications Port Settings")},
        {Bar::Status, QStringLiteral("ConnectTime"), QString(), QStringLiteral("Connect Time")},
        {Bar::Status1, QStringLiteral("Interface"), QStringLiteral("Interface: "), QStringLiteral("Communication Interface Type")},
        {Bar::Status1, QStringLiteral("Comport"), QStringLiteral("COM Port:"), QStringLiteral("Current Number of Communication Port")},
        {Bar::Status1, QStringLiteral("Device"), QStringLiteral("Device:"), QStringLiteral("Name of the Device")},
        {Bar::Status1, QStringLiteral("MaxFlow"), QStringLiteral("MaxFlow:"), QStringLiteral("Device Maximum Flow Rate [L/s]")},
        {Bar::Status1, QStringLiteral("SampleTime"), QStringLiteral("Sample time:"), QStringLiteral("Flow Sample Time [x20 ms]")},
        {Bar::Status1, QStringLiteral("Update"), QStringLiteral("Update:"), QStringLiteral("Update Status")},
        {Bar::Status1, QStringLiteral("UpdateRate"), QStringLiteral("Update Rate:"), QStringLiteral("Update Rate")},
        {Bar::Status1, QStringLiteral("EngUnit"), QStringLiteral("Enginnering Unit:"), QStringLiteral("Currently Set Enginnering Units")},
    };
    return panels;
}

void StatusPanels::SetText(const QString &key, const QString &text)
{
    // Stored before the signal, so a slot that calls Text() gets the new text. An unknown key is
    // simply added.
    texts_[key] = text;
    emit PanelChanged(key, text);
}
