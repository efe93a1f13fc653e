/*
 * Shows the time since StartConnectClock in a status panel, recomputed from the start time at each
 * timer tick, so late ticks add no error.
 */
#include "monitor/ConnectClock.h"

#include "program/StatusPanels.h"
#include "common/Timing.h"

ConnectClock::ConnectClock(StatusPanels &panels, QObject *parent) : QObject(parent), panels_(panels)
{
    Timer1.setInterval(Timing::ConnectClockMs);
    connect(&Timer1, &QTimer::timeout, this, &ConnectClock::tick);
}

void ConnectClock::StartConnectClock()
{
    ConnectStart = QDateTime::currentDateTime();
    Timer1.setInterval(Timing::ConnectClockMs);
    Timer1.start();
}

void ConnectClock::StopConnectClock()
{
    Timer1.stop();
    panels_.SetText(StatusPanel::ConnectTime, QString());
}

QString ConnectClock::ElapsedText(qint64 elapsedSeconds)
{
    // Wraps after a day and holds at zero if the system clock is set back: 3725 gives "01:02:05 ",
    // 90000 gives "01:00:00 ".
    const qint64 s = qMax<qint64>(0, elapsedSeconds) % 86400;
    return QStringLiteral("%1:%2:%3 ")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg((s / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

void ConnectClock::tick()
{
    panels_.SetText(StatusPanel::ConnectTime, ElapsedText(ConnectStart.secsTo(QDateTime::currentDateTime())));
}
