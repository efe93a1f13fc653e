/*
 * Builds the main window, installs the features on it and hands them its actions, panels and
 * labels through small accessors. A command takes one path: a menu action's triggered() signal or
 * a toolbar click reaches RunMenu(), which runs the routine registered with On(). The order of
 * construction matters, since later steps use members that earlier ones create; load() comes near
 * the end, once every part it sets exists. Exit and the window's close control both ask shutdown_
 * whether the window may go.
 */
#include "app/frmTerminal.h"

#include "app/CommandLock.h"
#include "app/CommandSet.h"
#include "app/DesktopManners.h"
#include "app/EnterPressesButtons.h"
#include "app/frmTerminalUi.h"
#include "calibration/ui/CalibrationInstall.h"
#include "configfile/ui/ConfigFileInstall.h"
#include "flowlog/ui/FlowLogInstall.h"
#include "link/SerialComponent.h"
#include "monitor/IntervalLists.h"
#include "monitor/WindowCaption.h"
#include "monitor/ui/LinkInstall.h"
#include "monitor/ui/LiveUpdateInstall.h"
#include "monitor/ui/LogCommands.h"
#include "monitor/ui/MonitorInstall.h"
#include "monitor/ui/RecorderInstall.h"
#include "monitor/ui/TrendPane.h"
#include "program/SettingsStore.h"
#include "program/ui/AboutInstall.h"
#include "program/ui/PortDialogInstall.h"
#include "properties/ui/PropertiesInstall.h"
#include "report/ui/ReportInstall.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QStatusBar>

frmTerminal::frmTerminal(SerialComponent &port, OperatorDialogs &dialogs, SettingsStore &store, QWidget *parent)
    : QMainWindow(parent), store_(store), port_(port), meter_(port_, dialogs, state_),
      shutdown_(state_, store_, port_, meter_.Link(), meter_.Dialogs(), [this] {
          // These lambdas only capture the window here. terminal_, recorder_ and live_ are filled
          // further down, so shutdown_ must not call them before the constructor has got that far.
          if (terminal_->session->LogOpen()) terminal_->session->CloseLogFile();
          if (recorder_->DataLogOpen()) recorder_->CloseDataLogFile();
      }, [this] { live_->live->StopForExit(); }),
      connection_(meter_.Link(), port_)
{
    setWindowTitle(WindowCaption::Plain());
    // File choosers start where that kind of file was last chosen; a save is named.
    meter_.Dialogs().KeepFoldersIn(store_.Settings());
    // With the link as context, the connection ends when either the dialogs or the link is
    // destroyed.
    connect(&meter_.Dialogs(), &GuardedDialogs::FileSaved, &meter_.Link(),
            [this](const QString &path) { meter_.Link().ShowStatus(QStringLiteral("Saved ") + path); });
    // Made ahead of the installs, because Action(), Button() and On() look their entries up in it.
    commands_ = std::make_unique<CommandSet>(this);
    new EnterPressesButtons(this); // in the window and in every dialog it opens
    ui_ = std::make_unique<frmTerminalUi>(this, &panels_);
    // openLogs() reads terminal_ and recorder_, which do not exist yet; the lambda may be called
    // only after installLogs().
    live_ = LiveUpdateInstall::Install(*this, meter_, state_, {[this] { return openLogs(); }});
    // Needs live_ from the step above, since live() is passed by reference.
    reconnect_ = std::make_unique<ReconnectWatcher>(state_, port_, meter_.Link(), meter_.Talk(), meter_.Sync(), live(), store_);
    terminal_ = TerminalInstall::Install(*this, meter_, state_, store_);
    // The terminal having the line leaves the readings not live.
    connect(terminal_->session.get(), &TerminalSession::ViewChanged, live_->liveness.get(), &ReadingLiveness::TerminalShown);
    clock_ = LinkInstall::Install(*this, meter_, state_);
    wireCommands();
    installLogs();
    installFeatures();
    wireComfort();
    show();
    // Takes *recorder_ and live(), so installLogs() must have run before this.
    startup_ = std::make_unique<WindowLoad>(state_, store_, port_, meter_.Link(), meter_.Talk(), live(), *recorder_,
                                            panels_, meter_.Dialogs(), this);
    load();
    // The size and place of the last run, over the load's layout: here, since a pane
    // docked meanwhile may already have shown the window once.
    manners_->RestoreGeometry();
}

frmTerminal::~frmTerminal()
{
    // Routines still waiting for the meter unwind without touching this window.
    shutdown_.Abandon();
}


void frmTerminal::load()
{
    // The load's steps on the window's widgets; WindowLoad takes them in its order.
    WindowLoad::Window window;
    // The hooks capture this window and not the local struct, so they stay valid after load()
    // returns.
    window.resetFrames = [this] {
        ui_->FraMemWrite->hide();
        ui_->fraStart->show();
        ui_->fraRescale->hide();
        terminal_->pane->Clear();
    };
    window.layOut = [this] {
        // Starts with the indicator showing a closed port; ApplyLoadLayout() then gets the screen
        // the window is on.
        ui_->ShowConnected(false);
        ui_->ApplyLoadLayout(screen());
    };
    window.enableMenu = [this](Command command, bool enabled) { setEnabled(command, enabled); };
    window.enableButton = [this](ToolButton button, bool enabled) { commands_->Button(button)->setEnabled(enabled); };
    window.showMonitor = [this](bool visible) { LinkInstall::ShowMonitor(*this, visible); };
    startup_->Load(window);
}

void frmTerminal::setEnabled(Command command, bool enabled)
{
    commands_->Menu(command)->setEnabled(enabled);
}

void frmTerminal::installLogs()
{
    // Comes before the recorder, whose install takes *properties_.
    properties_ = PortDialogInstall::Install(*this, meter_, state_, port_, store_,
                                             {IntervalLists::UpdateRateList(), IntervalLists::LogIntervalList()});
    // A rate chosen in the port dialog goes straight to the polling, with no step through this
    // window.
    connect(properties_.get(), &PortProperties::UpdateRateChosen, &live(), &LiveUpdate::SetPollInterval);
    recorder_ = RecorderInstall::Install(*this, meter_, state_, live(), *properties_);
    LogCommands::Install(*this, state_, *terminal_->session, *recorder_);
    AboutInstall::Install(*this);
}

void frmTerminal::installFeatures()
{
    // The rescale locks the same commands Update does, and keeps them off whatever
    // Update does meanwhile; closing gives them back as Update has them now.
    QList<QAction *> locked;
    // Separators are skipped, as they stand for no command. What stays enabled during Update stays
    // enabled during a rescale too.
    for (const Commands::MenuLine &line : Commands::MenuBar())
        if (!line.separator && line.duringUpdate != DuringUpdate::Stays) locked.append(commands_->Menu(line.id));
    for (const Commands::ButtonLine &button : Commands::ToolBar())
        if (!button.separator && button.duringUpdate != DuringUpdate::Stays) locked.append(commands_->Button(button.id));
    // The two connection pictures are widgets and not actions, so they go in as a list of their
    // own.
    rescaleLock_ = std::make_unique<CommandLock>(locked, QList<QWidget *>{ui_->imgConnected, ui_->imgNotConnected});

    CalibrationInstall::Hooks calibrationHooks;
    // The hooks look live() up when they are called, not when they are set.
    calibrationHooks.startStopUpdate = [this] { live().StartStopUpdate(); };
    calibrationHooks.rescaleShown = [this](bool open) { lockForRescale(open); };
    calibrationHooks.servicePanelsTabEnd = [this](QWidget *last) { chainTabAfterServicePanels(last); };
    calibration_ = CalibrationInstall::Install(*this, meter_, state_, confirmed_, calibrationHooks);
    ConfigFileInstall::Install(*this, meter_, state_);
    flowLog_ = FlowLogInstall::Install(*this, meter_, state_, [this](const FlowLogTable &table, const QString &source) { keepFlowLogChart(table, source); });
    // reportSources() runs each time sources are asked for, so a report shows the state of that
    // moment and not of start-up.
    ReportInstall::Install(*this, meter_, state_, store_, [this] { return reportSources(); });
    PropertiesInstall::Install(*this, meter_, state_, confirmed_,
                               {[this] { return live().GetDispFlowEU(); }, [this] { live().RefreshStatusSoon(); }});
}

void frmTerminal::lockForRescale(bool open)
{
    if (open) return rescaleLock_->Lock();
    // The lock is released first and Show() comes after it, so the last word on each command is
    // Update's. Update may have started or stopped while the rescale was open.
    rescaleLock_->Unlock();
    live_->commands->Show(state_.UpdateActive);
}

void frmTerminal::chainTabAfterServicePanels(QWidget *last)
{
    // Tab goes down the window: the service panels, then the monitor's fields below them.
    QWidget::setTabOrder(last, ui_->lblTr);
    // Qt puts the second widget right behind the first, so these pairs must be set from front to
    // back: last, lblTr, txtRs.
    QWidget::setTabOrder(ui_->lblTr, ui_->txtRs);
}

void frmTerminal::chainTabAfterMonitor(QWidget *first, QWidget *last)
{
    // In the Tab order too, the connection bar comes after the monitor above it.
    QWidget::setTabOrder(ui_->txtRs, first);
    QWidget::setTabOrder(first, last);
}

CommandStates::OpenLogs frmTerminal::openLogs() const
{
    return LogCommands::OpenLogs(*terminal_->session, *recorder_);
}

void frmTerminal::On(Command command, std::function<void()> routine)
{
    // Register a command once. A second call replaces the stored routine but adds another
    // connection, so one click would then run the new routine twice.
    routines_.insert(command, std::move(routine));
    connect(commands_->Menu(command), &QAction::triggered, this, [this, command] { RunMenu(command); });
}

void frmTerminal::OnRoutine(Command command, std::function<void()> routine)
{
    // Runs the routine inside a conversation with the meter, marked as started by the operator;
    // On() alone calls it directly. Toolbar clicks and Ctrl+Q get the same wrapping, since they go
    // through the stored routine.
    On(command, [this, routine = std::move(routine)] { meter_.Talk().Run(Conversation::Origin::Operator, routine); });
}

void frmTerminal::wireCommands()
{
    OnRoutine(Command::mnuFileExit, [this] { mnuFileExit_Click(); });
    // One connection serves the whole toolbar; RunButton() tells the buttons apart.
    connect(commands_.get(), &CommandSet::ButtonClicked, this, &frmTerminal::RunButton);
}

void frmTerminal::keepFlowLogChart(const FlowLogTable &table, const QString &source)
{
    // An empty table leaves the chart of the last read in place for the report.
    if (table.Rows.isEmpty()) return;
    ReportContent::Chart chart{QStringLiteral("Flow rate data log"), source, table.Unit, {}};
    chart.points.reserve(table.Rows.size());
    // The x value is the row number counted from 1: rows 12.5 and 12.7 become (1, 12.5) and (2,
    // 12.7). A value that is not a number is plotted as 0.
    for (qsizetype r = 0; r < table.Rows.size(); ++r) chart.points.append({r + 1.0, table.Rows[r].value.toDouble()});
    flowLogChart_ = std::move(chart);
}

CommissioningReport::Sources frmTerminal::reportSources()
{
    const LiveUpdate::ReadingPanel &panel = live().Panel();
    const ReportContent::Reading reading = CommissioningReport::LastReading(
        panel.reading, panel.unit, panel.total, panel.totalCaption, panel.readAt, state_.UpdateActive, panel.portLost);
    // The values go in by position, so their order must follow that of Sources.
    return {state_, port_, meter_.Link().InterfaceRS232(), meter_.Sync().ConfigKnown(), meter_.Memory().Journal().Entries(),
            reading, flowLogChart_, QDateTime::currentDateTime()};
}

void frmTerminal::wireComfort()
{
    comforts_ = MonitorInstall::Install(*this, meter_, {live(), *live_->polls, *terminal_->session, connection_, *reconnect_},
                                        [this](QWidget *first, QWidget *last) { chainTabAfterMonitor(first, last); });
    // Ctrl+Q ends in the routine of the Exit entry, so both ways out close the logs alike. The
    // window is the parent of the new object and deletes it.
    manners_ = new DesktopManners(*this, store_, meter_.Dialogs(), [this] { return running(); },
                                  [this] { RunMenu(Command::mnuFileExit); });
}

QStringList frmTerminal::running()
{
    // The names are joined into the quit question, as in "Still running: the recorder, a job with
    // the meter", so each must read as part of that sentence. An empty list means quitting without
    // a question.
    QStringList running;
    if (comforts_->csvLog->Recording()) running << QStringLiteral("the CSV reading log");
    if (recorder_->RecorderOn()) running << QStringLiteral("the recorder");
    if (terminal_->session->LogOpen()) running << QStringLiteral("the communications log");
    if (meter_.Talk().Busy()) running << QStringLiteral("a job with the meter");
    return running;
}

QAction *frmTerminal::Action(Command command)
{
    return commands_->Menu(command);
}

QAction *frmTerminal::Button(ToolButton button)
{
    return commands_->Button(button);
}

QWidget *frmTerminal::Window()
{
    return this;
}

QGroupBox *frmTerminal::ServicePanel(ServiceFrame frame)
{
    switch (frame) {
    case ServiceFrame::MemoryWrite: return ui_->FraMemWrite;
    case ServiceFrame::Rescale: return ui_->fraRescale;
    case ServiceFrame::Calibrate: return ui_->fraCalibrate;
    }
    // Only a value outside the enum gets here.
    return nullptr;
}

QWidget *frmTerminal::ClientArea()
{
    return ui_->client;
}

QPlainTextEdit *frmTerminal::TerminalText()
{
    return ui_->txtTerm;
}

void frmTerminal::AddDock(QDockWidget *pane, Qt::DockWidgetArea area)
{
    addDockWidget(area, pane);
}

void frmTerminal::AddAboveStatusBars(QWidget *bar)
{
    ui_->AddAboveStatusBars(bar);
}

QWidget *frmTerminal::PanelArea()
{
    return ui_->fraMulti;
}

QStatusBar *frmTerminal::StatusBar()
{
    return ui_->sbrStatus1;
}

Shell::ReadingCard frmTerminal::Reading()
{
    // Filled by position: the order must match the fields of ReadingCard.
    return {ui_->fraMD, ui_->lblMDRe, ui_->lblMDEU, ui_->Label7, ui_->Label12, ui_->lblMDStale};
}

Shell::ProgressBox frmTerminal::Progress()
{
    return {ui_->fraStart, ui_->PrgBar1};
}

QWidget *frmTerminal::PortIndicator()
{
    return ui_->Frame1;
}

QWidget *frmTerminal::MonitorFrame()
{
    return ui_->fraSendR;
}

QLabel *frmTerminal::MonitorSent()
{
    return ui_->lblTr;
}

QLineEdit *frmTerminal::MonitorReceived()
{
    return ui_->txtRs;
}

void frmTerminal::ShowPortOpen(bool open)
{
    ui_->ShowConnected(open);
}

void frmTerminal::OnIndicatorClicked(std::function<void()> handler)
{
    // Each call adds a handler; the ones set before stay connected.
    connect(ui_.get(), &frmTerminalUi::IndicatorClicked, this, std::move(handler));
}

void frmTerminal::OnUpdateSwitched(QObject *context, std::function<void(bool active)> handler)
{
    // With the caller's object as context, Qt drops the connection when that object is destroyed,
    // so the handler may use it.
    connect(this, &frmTerminal::UpdateRelayed, context, std::move(handler));
}

void frmTerminal::UpdateSwitched(bool active)
{
    emit UpdateRelayed(active);
}

void frmTerminal::RunMenu(Command command)
{
    // A command without a routine does nothing. The action's enabled state is not looked at here,
    // so a direct call such as Ctrl+Q's runs even while the entry is disabled.
    if (const auto routine = routines_.find(command); routine != routines_.end()) (*routine)();
}

void frmTerminal::RunButton(ToolButton button)
{
    RunMenu(Commands::Of(button).command);
}

void frmTerminal::mnuFileExit_Click()
{
    // close() leads on to closeEvent(), so shutdown_ is asked twice on this path: Exit() here and
    // Close() there.
    if (shutdown_.Exit()) close();
}

void frmTerminal::closeEvent(QCloseEvent *event)
{
    // Ignoring the event keeps the window open.
    if (shutdown_.Close()) event->accept();
    else event->ignore();
}

void frmTerminal::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // ui_ must exist when a resize arrives; the constructor makes it ahead of the installs and of
    // show().
    ui_->ApplyResizeRule();
}
