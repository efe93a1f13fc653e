#pragma once
// The main window's load, all but its widgets: the device and access code, the
// stored settings given to the port, the
// intervals, the interface, the monitor and device flags, the Com and Device panels,
// and the start-up timer that hands over to the start-up connection. The window hides
// its frames, lays itself out and sets its commands, then calls Load.

#include <QObject>
#include <QTimer>

struct AppState;
class Conversation;
class DataLogRecorder;
class LinkTransport;
class LiveUpdate;
class OperatorDialogs;
class SerialComponent;
class SettingsStore;
class StatusPanels;

class WindowLoad : public QObject
{
    Q_OBJECT
public:
    WindowLoad(AppState &state, SettingsStore &store, SerialComponent &port, LinkTransport &link,
               Conversation &conversation, LiveUpdate &live, DataLogRecorder &recorder, StatusPanels &panels,
               OperatorDialogs &dialogs, QObject *parent = nullptr);

    // The load's steps, in their order. A stored value the port rejects is reported
    // and the port keeps its own; the start-up timer is running when it returns.
    void Load();

    // TimerM: one shot from the load to the start-up connection, which runs as a
    // routine of the operator's.
    QTimer &StartupTimer() { return startupTimer_; }

signals:
    // The stored monitor flag: the window checks mnuMonitor and shows the monitor frame.
    void MonitorShown(bool visible);

private:
    AppState &state_;
    SettingsStore &store_;
    SerialComponent &port_;
    LinkTransport &link_;
    Conversation &conversation_;
    LiveUpdate &live_;
    DataLogRecorder &recorder_;
    StatusPanels &panels_;
    OperatorDialogs &dialogs_;
    QTimer startupTimer_;
};
