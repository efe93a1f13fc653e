#include "app/frmTerminal.h"

#include "app/CommandLock.h"
#include "app/CommandSet.h"
#include "app/DesktopManners.h"
#include "app/EnterPressesButtons.h"
#include "app/frmAbout.h"
#include "app/frmProperties.h"
#include "app/frmTerminalUi.h"
#include "calibration/ui/CalibrationInstall.h"
#include "configfile/ui/ConfigFileInstall.h"
#include "flowlog/ui/FlowLogInstall.h"
#include "link/SerialComponent.h"
#include "monitor/IntervalLists.h"
#include "monitor/WindowCaption.h"
#include "monitor/ui/LiveUpdateInstall.h"
#include "monitor/ui/MonitorInstall.h"
#include "monitor/ui/TerminalCommandBar.h"
#include "monitor/ui/TerminalPane.h"
#include "monitor/ui/TrendPane.h"
#include "program/SettingsStore.h"
#include "properties/ui/PropertiesInstall.h"
#include "report/ui/ReportInstall.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>

frmTerminal::frmTerminal(SerialComponent &port, OperatorDialogs &dialogs, SettingsStore &store, QWidget *parent)
    : QMainWindow(parent), store_(store), port_(port), meter_(port_, dialogs, state_), clock_(panels_),
      recorder_(state_, meter_.Dialogs()),
      session_(state_, meter_.Link(), meter_.Talk(), meter_.Dialogs()),
      properties_(state_, port_, meter_.Link(), store_, meter_.Dialogs(),
                  {IntervalLists::UpdateRateList(), IntervalLists::LogIntervalList()}),
      shutdown_(state_, store_, port_, meter_.Link(), meter_.Dialogs(), [this] {
          if (session_.LogOpen()) session_.CloseLogFile();
          if (recorder_.DataLogOpen()) recorder_.CloseDataLogFile();
      }, [this] { live_->live->StopForExit(); }),
      connection_(meter_.Link(), port_)
{
    setWindowTitle(WindowCaption::Plain());
    // File choosers start where that kind of file was last chosen; a save is named.
    meter_.Dialogs().KeepFoldersIn(store_.Settings());
    connect(&meter_.Dialogs(), &GuardedDialogs::FileSaved, &meter_.Link(),
            [this](const QString &path) { meter_.Link().ShowStatus(QStringLiteral("Saved ") + path); });
    commands_ = std::make_unique<CommandSet>(this);
    new EnterPressesButtons(this); // in the window and in every dialog it opens
    ui_ = std::make_unique<frmTerminalUi>(this, &panels_);
    terminal_ = std::make_unique<TerminalPane>(ui_->txtTerm);
    live_ = LiveUpdateInstall::Install(*this, meter_, state_, {[this] { return openLogs(); }});
    reconnect_ = std::make_unique<ReconnectWatcher>(state_, port_, meter_.Link(), meter_.Talk(), meter_.Sync(), Live(), store_);
    startup_ = std::make_unique<WindowLoad>(state_, store_, port_, meter_.Link(), meter_.Talk(), Live(), recorder_, panels_,
                                            meter_.Dialogs());
    wireLink();
    wireCommands();
    wireLogsAndTerminal();
    installFeatures();
    wireComfort();
    // The terminal having the line leaves the readings not live.
    connect(&session_, &TerminalSession::ViewChanged, live_->liveness.get(), &ReadingLiveness::TerminalShown);
    show();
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

LiveUpdate &frmTerminal::Live() { return *live_->live; }
const ReadingLiveness &frmTerminal::Liveness() const { return *live_->liveness; }
MemoryWrite &frmTerminal::MemWrite() { return *calibration_->memoryWrite; }
FullScaleRescale &frmTerminal::Rescale() { return *calibration_->rescale; }
ScaleFactorAdjustment &frmTerminal::Calibration() { return *calibration_->adjustment; }
CsvReadingLog &frmTerminal::CsvLog() { return *comforts_->csvLog; }
TrendPane &frmTerminal::Trend() { return *comforts_->trend; }
TerminalOptionsView &frmTerminal::TerminalOptions() { return *comforts_->terminalOptions; }

void frmTerminal::load()
{
    // The whole load, in its order: the window's widgets here, the settings and the
    // start-up connection in WindowLoad (which holds no widget), then the last button.
    // The service panels are hidden, the start-up frame shown, the terminal pane
    // emptied (the link starts on a clean line by itself).
    ui_->FraMemWrite->hide();
    ui_->fraStart->show();
    ui_->fraRescale->hide();
    terminal_->Clear();
    // The port is shown closed; the window takes its sizes from the screen.
    ui_->ShowConnected(false);
    ui_->ApplyLoadLayout(screen());
    // The file commands as no log is open yet (their states follow the logs from here on).
    setEnabled(Command::mnuOpenLog, true);
    setEnabled(Command::mnuFileALogO, true);
    setEnabled(Command::mnuOALF, true);
    setEnabled(Command::mnuCloseLog, false);
    setEnabled(Command::mnuFileALogC, false);
    // The terminal is not shown yet: nothing to close.
    setEnabled(Command::mnuStop, false);

    connect(startup_.get(), &WindowLoad::MonitorShown, this, [this](bool visible) {
        commands_->Menu(Command::mnuMonitor)->setChecked(visible);
        ui_->fraSendR->setVisible(visible);
    });
    // Device, access code, port settings, intervals, interface, monitor flag, panels,
    // and the start-up timer that hands over to the start-up connection.
    startup_->Load();
    // The toolbar's hang-up button is there from the start.
    commands_->Button(ToolButton::HangUpPhone)->setEnabled(true);
}

void frmTerminal::wireLink()
{
    connect(&meter_.Link(), &LinkTransport::PanelText, &panels_, &StatusPanels::SetText);
    connect(&meter_.Sync(), &DeviceSync::PanelText, &panels_, &StatusPanels::SetText);
    connect(&meter_.Sync(), &DeviceSync::StandingText, &panels_, &StatusPanels::SetStanding);
    connect(&meter_.Link(), &LinkTransport::PortSwitched, this, &frmTerminal::showPortState);
    connect(&meter_.Link(), &LinkTransport::TransmittedTextChanged, ui_->lblTr, &QLabel::setText);
    connect(&meter_.Link(), &LinkTransport::ReceivedTextChanged, ui_->txtRs, &QLineEdit::setText);
    connect(ui_.get(), &frmTerminalUi::IndicatorClicked, &meter_.Link(), &LinkTransport::mnuOpen_Click);
}

void frmTerminal::showPortState(bool open)
{
    commands_->Menu(Command::mnuOpen)->setChecked(open);
    commands_->Button(ToolButton::TransmitTextFile)->setEnabled(open);
    commands_->Button(ToolButton::DialPhoneNumber)->setEnabled(true);
    ui_->ShowConnected(open);
    if (open) clock_.StartConnectClock();
    else clock_.StopConnectClock();
}

void frmTerminal::setEnabled(Command command, bool enabled)
{
    commands_->Menu(command)->setEnabled(enabled);
}

void frmTerminal::wireLogsAndTerminal()
{
    // Data log and recorder: each poll may hand it a line.
    On(Command::mnuFileALogO, [this] { recorder_.OpenDataLogFile(); });
    On(Command::mnuFileALogC, [this] { recorder_.CloseDataLogFile(); });
    On(Command::mnuDRecStart, [this] { recorder_.RecorderStart(); });
    On(Command::mnuDRecStop, [this] { recorder_.RecorderStop(); });
    connect(&Live(), &LiveUpdate::PollFinished, &recorder_, &DataLogRecorder::PollFinished);
    connect(&Live(), &LiveUpdate::UpdateSwitched, &recorder_, &DataLogRecorder::UpdateSwitched);
    connect(&recorder_, &DataLogRecorder::StateChanged, this, &frmTerminal::showFileCommands);
    connect(&recorder_, &DataLogRecorder::CaptionChanged, this, &QWidget::setWindowTitle);

    // Terminal pane and communications log: the line's traffic while Update is off.
    On(Command::mnuOpenLog, [this] { session_.OpenLogFile(); });
    On(Command::mnuCloseLog, [this] { session_.CloseLogFile(); });
    On(Command::mnuStart, [this] { session_.TerminalOpen(); });
    OnRoutine(Command::mnuStop, [this] { session_.TerminalClose(); });
    connect(&session_, &TerminalSession::Show, terminal_.get(), &TerminalPane::Show);
    terminal_->SetKeyHandler([this](char key) { return session_.KeyTyped(key); });
    // The command line below the pane, shown with it; Tab goes from the pane to it.
    commandLine_ = std::make_unique<TerminalCommandLine>(&store_);
    auto *commandBar = new TerminalCommandBar(*commandLine_, [this](const QByteArray &line) { return session_.SendLine(line); },
                                              ui_->client);
    commandBar->hide();
    ui_->AddAboveStatusBars(commandBar);
    QWidget::setTabOrder(ui_->txtTerm, commandBar->txtCommand);
    connect(&session_, &TerminalSession::ViewChanged, this, [this, commandBar](bool terminal) {
        setEnabled(Command::mnuStart, !terminal);
        setEnabled(Command::mnuStop, terminal);
        ui_->fraMulti->setVisible(!terminal);
        ui_->txtTerm->setVisible(terminal);
        commandBar->setVisible(terminal);
        if (terminal) ui_->txtTerm->setFocus();
    });
    connect(&session_, &TerminalSession::MonitorFrameShown, ui_->fraSendR, &QWidget::setVisible);
    connect(&session_, &TerminalSession::PortClosed, this, [this] {
        commands_->Button(ToolButton::HangUpPhone)->setEnabled(false);
        commands_->Button(ToolButton::TransmitTextFile)->setEnabled(true);
    });
    connect(&session_, &TerminalSession::LogStateChanged, this, &frmTerminal::showFileCommands);
    connect(&session_, &TerminalSession::CaptionChanged, this, &QWidget::setWindowTitle);

    // Port and interface settings.
    OnRoutine(Command::mnuProperties, [this] {
        frmProperties dialog(properties_, this);
        dialog.exec();
    });
    connect(&properties_, &PortProperties::PanelText, &panels_, &StatusPanels::SetText);
    connect(&properties_, &PortProperties::UpdateRateChosen, &Live(), &LiveUpdate::SetPollInterval);
    connect(&properties_, &PortProperties::LogIntervalChosen, &recorder_, &DataLogRecorder::SetInterval);
}

void frmTerminal::installFeatures()
{
    // The rescale locks the same commands Update does, and keeps them off whatever
    // Update does meanwhile; closing gives them back as Update has them now.
    QList<QAction *> locked;
    for (const Commands::MenuLine &line : Commands::MenuBar())
        if (!line.separator && line.duringUpdate != DuringUpdate::Stays) locked.append(commands_->Menu(line.id));
    for (const Commands::ButtonLine &button : Commands::ToolBar())
        if (!button.separator && button.duringUpdate != DuringUpdate::Stays) locked.append(commands_->Button(button.id));
    rescaleLock_ = std::make_unique<CommandLock>(locked, QList<QWidget *>{ui_->imgConnected, ui_->imgNotConnected});

    CalibrationInstall::Hooks calibrationHooks;
    calibrationHooks.startStopUpdate = [this] { Live().StartStopUpdate(); };
    calibrationHooks.rescaleShown = [this](bool open) { lockForRescale(open); };
    calibrationHooks.servicePanelsTabEnd = [this](QWidget *last) { chainTabAfterServicePanels(last); };
    calibration_ = CalibrationInstall::Install(*this, meter_, state_, confirmed_, calibrationHooks);
    ConfigFileInstall::Install(*this, meter_, state_);
    flowLog_ = FlowLogInstall::Install(*this, meter_, state_, [this](const FlowLogTable &table, const QString &source) { keepFlowLogChart(table, source); });
    ReportInstall::Install(*this, meter_, state_, store_, [this] { return reportSources(); });
    PropertiesInstall::Install(*this, meter_, state_, confirmed_,
                               {[this] { return Live().GetDispFlowEU(); }, [this] { Live().RefreshStatusSoon(); }});
}

void frmTerminal::lockForRescale(bool open)
{
    if (open) return rescaleLock_->Lock();
    rescaleLock_->Unlock();
    live_->commands->Show(state_.UpdateActive);
}

void frmTerminal::chainTabAfterServicePanels(QWidget *last)
{
    // Tab goes down the window: the service panels, then the monitor's fields below them.
    QWidget::setTabOrder(last, ui_->lblTr);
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
    return {session_.LogOpen(), recorder_.DataLogOpen()};
}

void frmTerminal::showFileCommands()
{
    ShowCommandStates(CommandStates::ForFiles(state_.UpdateActive, openLogs(), recorder_.RecorderOn()));
}

void frmTerminal::On(Command command, std::function<void()> routine)
{
    routines_.insert(command, std::move(routine));
    connect(commands_->Menu(command), &QAction::triggered, this, [this, command] { RunMenu(command); });
}

void frmTerminal::OnRoutine(Command command, std::function<void()> routine)
{
    On(command, [this, routine = std::move(routine)] { meter_.Talk().Run(Conversation::Origin::Operator, routine); });
}

void frmTerminal::wireCommands()
{
    OnRoutine(Command::mnuFileExit, [this] { mnuFileExit_Click(); });
    On(Command::mnuOpen, [this] { meter_.Link().mnuOpen_Click(); });
    On(Command::mnuMonitor, [this] { toggleMonitor(); });
    On(Command::mnuHelpA, [this] { showAbout(); });
    connect(commands_.get(), &CommandSet::ButtonClicked, this, &frmTerminal::RunButton);
}

void frmTerminal::keepFlowLogChart(const FlowLogTable &table, const QString &source)
{
    if (table.Rows.isEmpty()) return;
    ReportContent::Chart chart{QStringLiteral("Flow rate data log"), source, table.Unit, {}};
    chart.points.reserve(table.Rows.size());
    for (qsizetype r = 0; r < table.Rows.size(); ++r) chart.points.append({r + 1.0, table.Rows[r].value.toDouble()});
    flowLogChart_ = std::move(chart);
}

CommissioningReport::Sources frmTerminal::reportSources()
{
    const LiveUpdate::ReadingPanel &panel = Live().Panel();
    const ReportContent::Reading reading = CommissioningReport::LastReading(
        panel.reading, panel.unit, panel.total, panel.totalCaption, panel.readAt, state_.UpdateActive, panel.portLost);
    return {state_, port_, meter_.Link().InterfaceRS232(), meter_.Sync().ConfigKnown(), meter_.Memory().Journal().Entries(),
            reading, flowLogChart_, QDateTime::currentDateTime()};
}

void frmTerminal::wireComfort()
{
    comforts_ = MonitorInstall::Install(*this, meter_, {state_, Live(), *live_->polls, session_, connection_, *reconnect_},
                                        [this](QWidget *first, QWidget *last) { chainTabAfterMonitor(first, last); });
    manners_ = new DesktopManners(*this, store_, meter_.Dialogs(), [this] { return running(); },
                                  [this] { RunMenu(Command::mnuFileExit); });
}

QStringList frmTerminal::running()
{
    QStringList running;
    if (comforts_->csvLog->Recording()) running << QStringLiteral("the CSV reading log");
    if (recorder_.RecorderOn()) running << QStringLiteral("the recorder");
    if (session_.LogOpen()) running << QStringLiteral("the communications log");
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

void frmTerminal::OnUpdateSwitched(QObject *context, std::function<void(bool active)> handler)
{
    connect(this, &frmTerminal::UpdateRelayed, context, std::move(handler));
}

void frmTerminal::UpdateSwitched(bool active)
{
    emit UpdateRelayed(active);
}

void frmTerminal::RunMenu(Command command)
{
    if (const auto routine = routines_.find(command); routine != routines_.end()) (*routine)();
}

void frmTerminal::RunButton(ToolButton button)
{
    RunMenu(Commands::Of(button).command);
}

void frmTerminal::toggleMonitor()
{
    state_.ComMonitorSetting = state_.MonitorVisible() ? 0 : 1;
    commands_->Menu(Command::mnuMonitor)->setChecked(state_.MonitorVisible());
    ui_->fraSendR->setVisible(state_.MonitorVisible());
}

void frmTerminal::showAbout()
{
    frmAbout about(this);
    about.exec();
}

void frmTerminal::mnuFileExit_Click()
{
    if (shutdown_.Exit()) close();
}

void frmTerminal::closeEvent(QCloseEvent *event)
{
    if (shutdown_.Close()) event->accept();
    else event->ignore();
}

void frmTerminal::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    ui_->ApplyResizeRule();
}
