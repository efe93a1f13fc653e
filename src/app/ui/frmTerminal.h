#pragma once
// The main window: it owns the serial component's link, the status bars
// and the communication monitor, and composes the behaviour of each subsystem. Its
// load (WindowLoad) restores the settings and hands over to the start-up connection; Exit and the
// window's own close are the two ways out.

#include "app/AppState.h"
#include "app/PortProperties.h"
#include "app/Shutdown.h"
#include "app/StatusPanels.h"
#include "common/GuardedDialogs.h"
#include "flowlog/FlowLogTable.h"
#include "device/ConfirmedValues.h"
#include "link/Conversation.h"
#include "link/DeviceSync.h"
#include "link/LinkTransport.h"
#include "link/MemoryAccess.h"
#include "monitor/CommandStates.h"
#include "monitor/ConnectClock.h"
#include "monitor/ConnectionState.h"
#include "monitor/DataLogRecorder.h"
#include "monitor/LiveUpdate.h"
#include "monitor/ReadingLiveness.h"
#include "monitor/ReconnectWatcher.h"
#include "monitor/TerminalCommandLine.h"
#include "monitor/TerminalSession.h"
#include "monitor/WindowLoad.h"
#include "report/ReportContent.h"

#include <QHash>
#include <QMainWindow>
#include <QTimer>
#include <functional>
#include <memory>

class CalibratePanel;
class CsvReadingLog;
class DesktopManners;
class PollWatch;
class TerminalOptionsView;
class TrendPane;
class CommandLock;
class CommandSet;
class FullScaleRescale;
class MemWritePanel;
class MemoryWrite;
class RescalePanel;
class ScaleFactorAdjustment;
class StatusLine;
class QAction;
class SerialComponent;
class SettingsStore;
class TerminalPane;
class frmTerminalUi;

class frmTerminal : public QMainWindow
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

    AppState &State() { return state_; }
    StatusPanels &Panels() { return panels_; }
    LinkTransport &Link() { return link_; }
    Conversation &Talk() { return conversation_; }
    DeviceSync &Sync() { return sync_; }
    MemoryAccess &Memory() { return memory_; }
    LiveUpdate &Live() { return live_; }
    ConfirmedValues &Confirmed() { return confirmed_; }
    const ReadingLiveness &Liveness() const { return liveness_; }
    frmTerminalUi &Ui() { return *ui_; }
    CommandSet &Commands() { return *commands_; }
    TerminalPane &Terminal() { return *terminal_; }
    TerminalSession &Session() { return session_; }
    DataLogRecorder &Recorder() { return recorder_; }
    PortProperties &Properties() { return properties_; }
    WindowLoad &Startup() { return startup_; }
    ConnectionState &Connection() { return connection_; }
    ReconnectWatcher &Reconnect() { return reconnect_; }
    MemoryWrite &MemWrite() { return *memWrite_; }
    FullScaleRescale &Rescale() { return *rescale_; }
    ScaleFactorAdjustment &Calibration() { return *calibrate_; }
    CsvReadingLog &CsvLog() { return *csvLog_; }
    TrendPane &Trend() { return *trend_; }
    TerminalOptionsView &TerminalOptions() { return *terminalOptions_; }
    DesktopManners &Manners() { return *manners_; }
    // Runs the routine of a menu entry or, by key, of a toolbar button, as a click
    // on it does.
    void RunMenu(Command command);
    void RunMenu(const QString &name) { RunMenu(::Commands::ByName(name)); }
    void RunButton(const QString &key);
    // True once the window has closed for good (the program ends).
    bool Ended() const { return shutdown_.Ended(); }

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void load();
    void wireLink();
    void wireLiveUpdate();
    void wireCommands();
    void wireLogsAndTerminal();
    void wireCalibration();
    void wireConfigFile();
    void wireFlowLog();
    void keepFlowLogChart(); // after the download or the viewer closes
    void wireCompareAndReport();
    // The CSV reading log, the trend, the terminal's display options, desktop manners.
    void wireComfort();
    void wireConnection();
    void wireLiveness(); // whether the reading panel shows live values
    void showFileCommands();
    void showCommandStates(const CommandStates::States &states);
    // Binds a command that runs at once (it does not talk to the meter).
    void on(Command command, std::function<void()> routine);
    // Binds a meter routine: it runs when the conversation with the meter is free.
    void onRoutine(Command command, std::function<void()> routine);
    void setEnabled(Command command, bool enabled);
    void showPortState(bool open);
    void applyUpdateState(bool active);
    void toggleMonitor();
    void showAbout();
    void confirmThen(const QString &question, const std::function<void()> &then);

    GuardedDialogs dialogs_;
    SettingsStore &store_;
    SerialComponent &port_;
    AppState state_;
    StatusPanels panels_;
    LinkTransport link_;
    Conversation conversation_;
    MemoryAccess memory_;
    DeviceSync sync_;
    LiveUpdate live_;
    ConnectClock clock_;
    ConfirmedValues confirmed_; // lives as long as the program, rewritten at each opening
    std::unique_ptr<frmTerminalUi> ui_;
    std::unique_ptr<CommandSet> commands_;
    std::unique_ptr<TerminalPane> terminal_;
    QHash<Command, std::function<void()>> routines_;
    DataLogRecorder recorder_;
    TerminalSession session_;
    std::unique_ptr<TerminalCommandLine> commandLine_; // the terminal's whole lines and their history
    PortProperties properties_;
    // Service access, the memory write panel, the rescale and the scale factor adjustment.
    std::unique_ptr<StatusLine> statusLine_;
    std::unique_ptr<MemoryWrite> memWrite_;
    std::unique_ptr<FullScaleRescale> rescale_;
    std::unique_ptr<ScaleFactorAdjustment> calibrate_;
    std::unique_ptr<CommandLock> rescaleLock_;
    FlowLogTable flowLog_; // the samples of the last download or the file last viewed
    // The report's chart of that flow log: the viewer empties the table when it opens,
    // so the report keeps its own copy of the last one seen.
    std::optional<ReportContent::Chart> flowLogChart_;
    Shutdown shutdown_;
    std::unique_ptr<PollWatch> pollWatch_;
    std::unique_ptr<CsvReadingLog> csvLog_;
    std::unique_ptr<TerminalOptionsView> terminalOptions_;
    TrendPane *trend_ = nullptr;          // a dock of the window
    DesktopManners *manners_ = nullptr;   // the window's
    ReadingLiveness liveness_;
    ConnectionState connection_;
    ReconnectWatcher reconnect_;
    WindowLoad startup_;
};
