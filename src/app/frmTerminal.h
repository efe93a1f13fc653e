#pragma once
// The main window: the shell the features install themselves into (Shell). It owns
// the meter stack, the status bars and live update, keeps what the features install,
// and holds the few hooks that cross features. Its load (WindowLoad, the whole
// sequence) restores the settings and hands over to the start-up connection; Exit and
// the window's own close are the two ways out.

#include "program/AppState.h"
#include "program/PortProperties.h"
#include "program/Shutdown.h"
#include "program/StatusPanels.h"
#include "flowlog/FlowLogTable.h"
#include "device/ConfirmedValues.h"
#include "link/MeterStack.h"
#include "program/CommandStates.h"
#include "monitor/ConnectClock.h"
#include "monitor/ConnectionState.h"
#include "monitor/DataLogRecorder.h"
#include "monitor/LiveUpdate.h"
#include "monitor/ReadingLiveness.h"
#include "monitor/ReconnectWatcher.h"
#include "monitor/WindowLoad.h"
#include "monitor/ui/LiveUpdateInstall.h"
#include "monitor/ui/TerminalInstall.h"
#include "program/ui/Shell.h"
#include "report/ReportContent.h"

#include <QHash>
#include <QMainWindow>
#include <QTimer>
#include <functional>
#include <memory>

class CsvReadingLog;
class FullScaleRescale;
class MemoryWrite;
class ScaleFactorAdjustment;
namespace CalibrationInstall { struct Calibration; }
namespace MonitorInstall { struct Comforts; }
class DesktopManners;
class PollWatch;
class TerminalOptionsView;
class TrendPane;
class CommandLock;
class CommandSet;
class QAction;
class SerialComponent;
class SettingsStore;
class frmTerminalUi;

class frmTerminal : public QMainWindow, public Shell
{
    Q_OBJECT
public:
    // The window borrows the port, the operator's dialogs and the settings store;
    // they must outlive it. Constructing it runs the window's load.
    frmTerminal(SerialComponent &port, OperatorDialogs &dialogs, SettingsStore &store,
                QWidget *parent = nullptr);
    ~frmTerminal() override;

    void mnuFileExit_Click();

    // Where Exit writes "setup.dat" (the program's folder unless changed).
    void SetUnitSlotPath(const QString &path) { shutdown_.SetUnitSlotPath(path); }
    // The device each Com number stands for in this run (the program's: --device).
    void SetDevicesInEffect(std::function<QString(int port)> devices) { properties_->DeviceInEffect = std::move(devices); }

    // The program's state and settings, as the load and the operator left them.
    AppState &State() { return state_; }
    StatusPanels &Panels() override { return panels_; }
    // The one meter stack: the link, the conversation, synchronisation, memory access.
    MeterStack &Meter() { return meter_; }
    // Runs the routine of a menu entry or, by key, of a toolbar button, as a click
    // on it does.
    void RunMenu(Command command) override;
    void RunButton(ToolButton button);
    // True once the window has closed for good (the program ends).
    bool Ended() const override { return shutdown_.Ended(); }

    // The shell the features install themselves into.
    void On(Command command, std::function<void()> handler) override;
    void OnRoutine(Command command, std::function<void()> routine) override;
    QAction *Action(Command command) override;
    QAction *Button(ToolButton button) override;
    QWidget *Window() override;
    QGroupBox *ServicePanel(ServiceFrame frame) override;
    QWidget *PanelArea() override;
    QWidget *ClientArea() override;
    void AddAboveStatusBars(QWidget *bar) override;
    void AddDock(QDockWidget *pane, Qt::DockWidgetArea area) override;
    QPlainTextEdit *TerminalText() override;
    QStatusBar *StatusBar() override;
    ReadingCard Reading() override;
    ProgressBox Progress() override;
    QWidget *PortIndicator() override;
    QWidget *MonitorFrame() override;
    QLabel *MonitorSent() override;
    QLineEdit *MonitorReceived() override;
    void ShowPortOpen(bool open) override;
    void OnIndicatorClicked(std::function<void()> handler) override;
    void OnUpdateSwitched(QObject *context, std::function<void(bool active)> handler) override;
    void UpdateSwitched(bool active) override;

signals:
    // Live update's switch, passed on to the handlers given to OnUpdateSwitched.
    void UpdateRelayed(bool active);

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    LiveUpdate &live() { return *live_->live; }
    void load();
    void wireCommands();
    // The port dialog, the data log with its recorder, the log commands and About.
    void installLogs();
    // The features that install themselves, and the window's hooks they tie into.
    void installFeatures();
    void lockForRescale(bool open);
    void chainTabAfterServicePanels(QWidget *last);
    void chainTabAfterMonitor(QWidget *first, QWidget *last);
    // The quit question's list: what a quit would cut short.
    QStringList running();
    void keepFlowLogChart(const FlowLogTable &table, const QString &source); // after the download or the viewer closes
    CommissioningReport::Sources reportSources();
    // The monitor's comforts (CSV reading log, trend, terminal display options,
    // connection bar) and the desktop manners.
    void wireComfort();
    CommandStates::OpenLogs openLogs() const;
    void setEnabled(Command command, bool enabled);

    SettingsStore &store_;
    SerialComponent &port_;
    AppState state_;
    StatusPanels panels_;
    MeterStack meter_;
    // Live update with its reading card and the commands it turns off.
    std::unique_ptr<LiveUpdateInstall::Live> live_;
    ConfirmedValues confirmed_; // lives as long as the program, rewritten at each opening
    std::unique_ptr<frmTerminalUi> ui_;
    std::unique_ptr<CommandSet> commands_;
    QHash<Command, std::function<void()>> routines_;
    std::unique_ptr<TerminalInstall::Terminal> terminal_;
    std::unique_ptr<ConnectClock> clock_;
    std::unique_ptr<PortProperties> properties_;
    std::unique_ptr<DataLogRecorder> recorder_;
    // Service access, the memory write panel, the rescale and the scale factor adjustment.
    std::unique_ptr<CalibrationInstall::Calibration> calibration_;
    std::unique_ptr<CommandLock> rescaleLock_;
    std::unique_ptr<FlowLogTable> flowLog_; // the samples of the last download or the file last viewed
    // The report's chart of that flow log: the viewer empties the table when it opens,
    // so the report keeps its own copy of the last one seen.
    std::optional<ReportContent::Chart> flowLogChart_;
    Shutdown shutdown_;
    std::unique_ptr<MonitorInstall::Comforts> comforts_;
    DesktopManners *manners_ = nullptr;   // the window's
    ConnectionState connection_;
    // Both follow live update, so they are built once it is installed.
    std::unique_ptr<ReconnectWatcher> reconnect_;
    std::unique_ptr<WindowLoad> startup_;
};
