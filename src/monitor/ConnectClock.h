#pragma once
// The connect-time clock of the "ConnectTime" panel: time since the port was opened,
// "hh:nn:ss " with the hours wrapping every 24 hours.

#include <QDateTime>
#include <QObject>
#include <QTimer>

class StatusPanels;

class ConnectClock : public QObject
{
    Q_OBJECT
public:
    explicit ConnectClock(StatusPanels &panels, QObject *parent = nullptr);

    void StartConnectClock();
    void StopConnectClock();

    // The panel text for an elapsed time.
    static QString ElapsedText(qint64 elapsedSeconds);

    QTimer Timer1; // the clock's tick

private:
    void tick();

    StatusPanels &panels_;
    QDateTime ConnectStart;
};
