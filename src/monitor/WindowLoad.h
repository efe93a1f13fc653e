#pragma once
// The main window's load, the whole of it in its order: the window's frames and
// layout and the file commands' start states, the device and access code, the stored
// settings given to the port, the intervals, the interface, the monitor and device
// flags, the Com and Device panels, and the start-up timer that hands over to the
// start-up connection. What the load does to the window's widgets it does through
// the window's steps (Window), so this class holds no widget.

#include "program/Commands.h"

#include <QObject>
#include <QTimer>
#include <functional>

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
    // The steps the load takes on the window's widgets.
    struct Window
    {
        // The service panels hidden, the start-up frame shown, the terminal pane emptied.
        std::function<void()> resetFrames;
        // The port shown closed; the window takes its sizes from the screen.
        std::function<void()> layOut;
        std::function<void(Command command, bool enabled)> enableMenu;
        std::function<void(ToolButton button, bool enabled)> enableButton;
        // The stored monitor flag: mnuMonitor checked and the monitor frame shown, or not.
        std::function<void(bool visible)> showMonitor;
    };

    WindowLoad(AppState &state, SettingsStore &store, SerialComponent &port, LinkTransport &link,
               Conversation &conversation, LiveUpdate &live, DataLogRecorder &recorder, StatusPanels &panels,
               OperatorDialogs &dialogs, QObject *parent = nullptr);

    // The load's steps, in their order. A stored value the port rejects is reported
    // and the port keeps its own; the start-up timer is running when it returns.
    void Load(const Window &window);

    // TimerM: one shot from the load to the start-up connection, which runs as a
    // routine of the operator's. A child of the load by that name, so that the
    // window's own tests find it.
    QTimer &StartupTimer() { return startupTimer_; }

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
