/*
 * Keeps the text of each status bar panel and announces each write. Layout is the one table of
 * panels, and the constructor, Of and the caption test read from it. SetText may put a panel's
 * standing text in place of a bare caption, then stores and emits the result. SetStanding changes
 * the standing text and goes back through SetText when the panel has to show it.
 */
#include "program/StatusPanels.h"

StatusPanels::StatusPanels(QObject *parent) : QObject(parent)
{
    // Filled directly, without PanelChanged: nothing can be connected to the object yet.
    for (const Panel &panel : Layout()) texts_.insert(panel.key, panel.designText);
}

const QList<StatusPanels::Panel> &StatusPanels::Layout()
{
    using P = StatusPanel;
    using StatusPanelText::DesignText;
    using StatusPanelText::Of;
    // Built once, on the first call, so the references that Of returns stay valid. Inside this
    // function Of means StatusPanelText's, which hides the class's own.
    static const QList<Panel> panels = {
        {Bar::Status, P::Status, QStringLiteral("Status"), DesignText(P::Status), QStringLiteral("Communications Port Status"),
         Of(P::Status, QStringLiteral("Verification error at address 01E9"))},
        {Bar::Status, P::Settings, QStringLiteral("Settings"), DesignText(P::Settings),
         QStringLiteral("Communications Port Settings"), Of(P::Settings, QStringLiteral("9600,n,8,1"))},
        {Bar::Status, P::ConnectTime, QStringLiteral("ConnectTime"), DesignText(P::ConnectTime),
         QStringLiteral("Connect Time"), QStringLiteral("00:00:00  ")},
        {Bar::Status1, P::Interface, QStringLiteral("Interface"), DesignText(P::Interface),
         QStringLiteral("Communication Interface Type"), StatusPanelText::Interface(false)},
        {Bar::Status1, P::Comport, QStringLiteral("Comport"), DesignText(P::Comport),
         QStringLiteral("Current Number of Communication Port"), Of(P::Comport, QStringLiteral("Com12"))},
        {Bar::Status1, P::Device, QStringLiteral("Device"), DesignText(P::Device), QStringLiteral("Name of the Device"),
         Of(P::Device, QStringLiteral("M30   "))},
        {Bar::Status1, P::MaxFlow, QStringLiteral("MaxFlow"), DesignText(P::MaxFlow),
         QStringLiteral("Device Maximum Flow Rate [L/s]"), Of(P::MaxFlow, QStringLiteral("1234.5"))},
        {Bar::Status1, P::SampleTime, QStringLiteral("SampleTime"), DesignText(P::SampleTime),
         QStringLiteral("Flow Sample Time [x20 ms]"), Of(P::SampleTime, QStringLiteral("250"))},
        {Bar::Status1, P::Update, QStringLiteral("Update"), DesignText(P::Update), QStringLiteral("Update Status"),
         Of(P::Update, QStringLiteral("Disabled"))},
        {Bar::Status1, P::UpdateRate, QStringLiteral("UpdateRate"), DesignText(P::UpdateRate), QStringLiteral("Update Rate"),
         Of(P::UpdateRate, QStringLiteral("30000"))},
        {Bar::Status1, P::EngUnit, QStringLiteral("EngUnit"), DesignText(P::EngUnit),
         QStringLiteral("Currently Set Enginnering Units"), Of(P::EngUnit, QStringLiteral("LTR/Min"))},
    };
    return panels;
}

const StatusPanels::Panel &StatusPanels::Of(StatusPanel key)
{
    for (const Panel &panel : Layout()) {
        if (panel.key == key) return panel;
    }
    // A key without a row in Layout ends the program, so a new panel needs its row before its text
    // is set.
    qFatal("status panel %d has no place in the status bars", static_cast<int>(key));
}

bool StatusPanels::captionOnly(StatusPanel key, const QString &text)
{
    // Blanks at the ends don't count: a caption followed by a space is still a bare caption.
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
    // Taken before the change, to tell below whether the panel is showing the old standing text.
    const QString before = standing_.value(key);
    if (text.isEmpty()) standing_.remove(key);
    else standing_.insert(key, text);
    const QString now = Text(key);
    // Any other message on show is left alone. Otherwise the caption goes to SetText, which swaps
    // in the new standing text or, if that was emptied, shows the caption itself.
    if (captionOnly(key, now) || (!before.isEmpty() && now == before)) SetText(key, Of(key).designText + u' ');
}
