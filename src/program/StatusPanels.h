#pragma once
// The model of the main window's two status bars: one text per keyed panel. The
// program's parts report into it (the link and synchronisation by their PanelText
// signals, bound by the window); the window shows it. Design texts stand until a
// panel is written.

#include "common/StatusPanel.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

class StatusPanels : public QObject
{
    Q_OBJECT
public:
    enum class Bar { Status, Status1 }; // sbrStatus, sbrStatus1

    struct Panel
    {
        Bar bar;
        StatusPanel key;
        QString name;       // the design's key, e.g. "EngUnit"
        QString designText;
        QString toolTip;
        QString sample;     // a typical full text: panels share a bar in proportion to it
    };

    explicit StatusPanels(QObject *parent = nullptr);

    // The panels in their bars' order.
    static const QList<Panel> &Layout();
    static const Panel &Of(StatusPanel key);

    QString Text(StatusPanel key) const { return texts_.value(key); }
    void SetText(StatusPanel key, const QString &text);
    // A text the panel shows whenever it would show only its caption (the "Status"
    // panel once its message has been cleared), until it is set to empty again: a
    // state that lasts, such as a meter that has not answered, stays in sight
    // between the short messages.
    void SetStanding(StatusPanel key, const QString &text);

signals:
    void PanelChanged(StatusPanel key, const QString &text);

private:
    static bool captionOnly(StatusPanel key, const QString &text);

    QMap<StatusPanel, QString> texts_;
    QMap<StatusPanel, QString> standing_;
};
