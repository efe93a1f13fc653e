#pragma once
// What the main window offers the features that install themselves into it. Each
// feature's ui/ folder has one install entry that builds its controller and view and
// binds its commands through this interface, so a change to a feature is a change in
// its own folder, not in the window. The window (frmTerminal) implements it.
//
// The few ties that really cross features are named hooks of the window, not of this
// interface: the rescale's command lock (which gives the commands back as Update has
// them), the terminal's view dimming the reading, the Tab chain across the panels, the
// quit question and the report's sources.

#include "program/CommandStates.h"
#include "program/Commands.h"

#include <Qt>
#include <functional>

class QAction;
class QDockWidget;
class QGroupBox;
class QLabel;
class QLineEdit;
class QObject;
class QPlainTextEdit;
class QProgressBar;
class QStatusBar;
class QWidget;
class StatusPanels;

class Shell
{
public:
    // The frames of the service-panel column, one a feature; each starts hidden.
    enum class ServiceFrame { MemoryWrite, Rescale, Calibrate };
    // The work area's reading card, hidden until live update has something to show:
    // the reading and the totalizer (in the display look) with their units, and a
    // note below them, hidden while it has nothing to say.
    struct ReadingCard
    {
        QWidget *card;
        QLabel *reading;
        QLabel *unit;
        QLabel *total;
        QLabel *totalCaption;
        QLabel *note;
    };
    // The frame with the progress bar a meter routine shows while it reads the meter.
    struct ProgressBox
    {
        QWidget *frame;
        QProgressBar *bar;
    };

    virtual ~Shell() = default;

    // Binds a command that runs at once (it does not talk to the meter).
    virtual void On(Command command, std::function<void()> handler) = 0;
    // Binds a meter routine: it runs when the conversation with the meter is free.
    virtual void OnRoutine(Command command, std::function<void()> routine) = 0;
    // Runs a command's handler as a click on its menu entry does.
    virtual void RunMenu(Command command) = 0;

    // The menu entry (or menu) and the toolbar button, for their checks and states.
    virtual QAction *Action(Command command) = 0;
    virtual QAction *Button(ToolButton button) = 0;
    // Gives the menu entries and the toolbar buttons the states a rule decided.
    void ShowStates(const CommandStates::States &states);

    // The window: the parent of the features' dialogs.
    virtual QWidget *Window() = 0;
    // The frame a service panel is built in.
    virtual QGroupBox *ServicePanel(ServiceFrame frame) = 0;
    // The panels' area beside which a dialog is placed so that it covers nothing.
    virtual QWidget *PanelArea() = 0;
    // The window's client area, the parent of a bar above the status bars.
    virtual QWidget *ClientArea() = 0;
    // Adds a bar right above the status bars.
    virtual void AddAboveStatusBars(QWidget *bar) = 0;
    // Adds a pane to the window's dock area.
    virtual void AddDock(QDockWidget *pane, Qt::DockWidgetArea area) = 0;
    // The terminal pane's text view.
    virtual QPlainTextEdit *TerminalText() = 0;
    // The lower status bar, for a permanent indicator.
    virtual QStatusBar *StatusBar() = 0;
    // The texts of the status panels the two status bars show.
    virtual StatusPanels &Panels() = 0;
    virtual ReadingCard Reading() = 0;
    virtual ProgressBox Progress() = 0;

    // The communication monitor: its frame, the last command sent and the last reply.
    virtual QWidget *MonitorFrame() = 0;
    virtual QLabel *MonitorSent() = 0;
    virtual QLineEdit *MonitorReceived() = 0;
    // The port indicator: shows the port open or closed; a click on it runs the handler.
    // Update and the rescale turn it off as a whole (it is a command too).
    virtual QWidget *PortIndicator() = 0;
    virtual void ShowPortOpen(bool open) = 0;
    virtual void OnIndicatorClicked(std::function<void()> handler) = 0;

    // Update (live update) was switched on or off; the handler goes with the context.
    virtual void OnUpdateSwitched(QObject *context, std::function<void(bool active)> handler) = 0;
    // Live update tells the shell it switched Update, for the handlers above.
    virtual void UpdateSwitched(bool active) = 0;
    // The window has closed for good: a routine that comes back from a wait ends.
    virtual bool Ended() const = 0;
};
