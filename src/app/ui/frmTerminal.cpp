/*
 * Joins the widgets, the commands and the objects that do the work into the main window. The
 * constructor builds them, the wire functions connect signals and register a routine per command,
 * and load() then brings up the start state. A menu click, a toolbar button and a call from code
 * meet in RunMenu, which looks the routine up; those registered with onRoutine also pass through
 * conversation_ as an operator's job. Results come back as signals that set panels, labels and
 * enabled states, while state_ is the data the parts share. Leaving goes through shutdown_, which
 * decides whether the window may close.
 */
#include "app/ui/frmTerminal.h"

#include "app/SettingsStore.h"
#include "app/ui/DesktopManners.h"
#include "app/ui/frmAbout.h"
#include "app/ui/frmProperties.h"
#include "app/ui/frmTerminalUi.h"
#include "calibration/FullScaleRescale.h"
#include "calibration/MemoryWrite.h"
#include "calibration/ScaleFactorAdjustment.h"
#include "calibration/StatusLine.h"
#include "calibration/ui/AccessDialog.h"
#include "calibration/ui/CalibratePanel.h"
#include "calibration/ui/CommandLock.h"
#include "calibration/ui/MemWritePanel.h"
#include "calibration/ui/RescalePanel.h"
#include "configfile/ui/frmExportE.h"
#include "configfile/ui/frmCompare.h"
#include "configfile/ui/frmImportE.h"
#include "properties/ui/frmDProp.h"
#include "report/ui/ReportPdf.h"
#include "flowlog/ui/frmAutoTune.h"
#include "flowlog/ui/frmMemLog.h"
#include "link/SerialComponent.h"
#include "monitor/CsvReadingLog.h"
#include "monitor/IntervalLists.h"
#include "monitor/PollWatch.h"
#include "monitor/ui/CommandSet.h"
#include "monitor/ui/CsvLogIndicator.h"
#include "monitor/ui/TerminalOptionsView.h"
#include "monitor/ui/ConnectionBar.h"
#include "monitor/ui/TerminalPane.h"
#include "monitor/ui/TrendPane.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>

namespace {
// The title at start; session_ and recorder_ replace it later through their CaptionChanged
// signals.
const QString DesignCaption = QStringLiteral("KAVRIN Terminal");
} // namespace

// Members are built in the order the class declares them, not in the order of this list, so one
// that uses another during its own construction must be declared after it. The wire functions come
// after the widgets they reach into, and load() comes last so that what it sets off finds its
// receivers connected.
frmTerminal::frmTerminal(SerialComponent &port, OperatorDialogs &dialogs, SettingsStore &store, QWidget *parent)
    : QMainWindow(parent), dialogs_(dialogs), store_(store), port_(port), link_(port_, dialogs_),
      conversation_(link_, dialogs_), memory_(link_, dialogs_), sync_(state_, link_, memory_, dialogs_),
      live_(state_, link_, conversation_, memory_, sync_, dialogs_), clock_(panels_),
      recorder_(state_, dialogs_),
      session_(state_, link_, conversation_, port_, dialogs_),
      properties_(state_, port_, link_, store_, dialogs_,
                  {IntervalLists::UpdateRateList(), IntervalLists::LogIntervalList()}),
      shutdown_(state_, store_, port_, link_, dialogs_, [this] {
          // Runs when shutdown_ calls it, not here. Each log is closed only if it is open, so the
          // hook works with none, one or both of them open.
          if (session_.LogOpen()) session_.CloseLogFile();
          if (recorder_.DataLogOpen()) recorder_.CloseDataLogFile();
      }),
      connection_(link_, port_), reconnect_(state_, port_, link_, conversation_, sync_, live_, store_),
      startup_(state_, store_, port_, link_, conversation_, live_, recorder_, panels_, dialogs_)
{
    setWindowTitle(DesignCaption);
    commands_ = std::make_unique<CommandSet>(this);
    ui_ = std::make_unique<frmTerminalUi>(this, &panels_);
    terminal_ = std::make_unique<TerminalPane>(ui_->txtTerm);
    wireLink();
    wireLiveUpdate();
    wireCommands();
    wireLogsAndTerminal();
    wireCalibration();
    wireConfigFile();
    wireFlowLog();
    wireCompareAndReport();
    wireComfort();
    wireConnection();
    load();
}

// The body runs before the members are destroyed, so the waiting routines are abandoned while
// link_, conversation_ and the widgets are still whole.
frmTerminal::~frmTerminal()
{
    // Routines still waiting for the meter unwind without touching this window.
    shutdown_.Abandon();
}

void frmTerminal::load()
{
    // The widget steps; WindowLoad does the rest, in the load's order.
    // 1-3: panels and terminal pane (the link starts on a clean line by itself).
    ui_->FraMemWrite->hide();
    // Stays in view until sync_ or live_ sends ProgressShown with false.
    ui_->fraStart->show();
    ui_->fraRescale->hide();
    terminal_->Clear();
    // 6-8: the port shown as closed; sizes from the screen.
    ui_->ShowConnected(false);
    ui_->ApplyLoadLayout(screen());
    // 9: the file commands.
    setEnabled(Command::mnuOpenLog, true);
    // At start the commands that open a log are on and those that close one are off. From then on
    // showFileCommands works them out from the logs' real state.
    setEnabled(Command::mnuFileALogO, true);
    setEnabled(Command::mnuOALF, true);
    setEnabled(Command::mnuCloseLog, false);
    setEnabled(Command::mnuFileALogC, false);
    // 19.
    setEnabled(Command::mnuStop, false);

    // Has to be connected before Load() runs, because a signal sent without a receiver is lost and
    // the check mark and the frame would miss the stored choice.
    connect(&startup_, &WindowLoad::MonitorShown, this, [this](bool visible) {
        commands_->Menu(Command::mnuMonitor)->setChecked(visible);
        ui_->fraSendR->setVisible(visible);
    });
    startup_.Load();
    // 23.
    commands_->Button(ToolButton::HangUpPhone)->setEnabled(true);
}

void frmTerminal::wireLink()
{
    // The sources of status text write to panels_, not to labels; ui_ was bound to the same
    // panels_ when it was built. PortProperties joins them in wireLogsAndTerminal.
    connect(&link_, &LinkTransport::PanelText, &panels_, &StatusPanels::SetText);
    connect(&sync_, &DeviceSync::PanelText, &panels_, &StatusPanels::SetText);
    connect(&sync_, &DeviceSync::StandingText, &panels_, &StatusPanels::SetStanding);
    connect(&live_, &LiveUpdate::PanelText, &panels_, &StatusPanels::SetText);
    connect(&link_, &LinkTransport::PortSwitched, this, &frmTerminal::showPortState);
    connect(&link_, &LinkTransport::TransmittedTextChanged, ui_->lblTr, &QLabel::setText);
    connect(&link_, &LinkTransport::ReceivedTextChanged, ui_->txtRs, &QLineEdit::setText);
    // The click goes straight to the link and not through RunMenu, so switching off the menu entry
    // does not stop it. That is why Update disables Frame1 and the rescale lock takes in both
    // images.
    connect(ui_.get(), &frmTerminalUi::IndicatorClicked, &link_, &LinkTransport::mnuOpen_Click);
}

void frmTerminal::showPortState(bool open)
{
    // setChecked does not emit triggered, so marking the entry here cannot run the open command
    // again.
    commands_->Menu(Command::mnuOpen)->setChecked(open);
    commands_->Button(ToolButton::TransmitTextFile)->setEnabled(open);
    commands_->Button(ToolButton::DialPhoneNumber)->setEnabled(true);
    ui_->ShowConnected(open);
    if (open) clock_.StartConnectClock();
    else clock_.StopConnectClock();
}

void frmTerminal::wireLiveUpdate()
{
    // One frame and one bar serve both sync_ and live_, so whichever reports last decides whether
    // they are shown.
    auto showProgress = [this](bool visible) {
        ui_->fraStart->setVisible(visible);
        ui_->PrgBar1->setVisible(visible);
    };
    connect(&sync_, &DeviceSync::ProgressShown, this, showProgress);
    connect(&live_, &LiveUpdate::ProgressShown, this, showProgress);
    // The bar runs from 0 to 20, so a value of 10 fills half of it. QProgressBar ignores a value
    // outside its range: after 20, a 21 leaves it at 20.
    connect(&sync_, &DeviceSync::ProgressChanged, ui_->PrgBar1, &QProgressBar::setValue);
    connect(&live_, &LiveUpdate::ProgressChanged, ui_->PrgBar1, &QProgressBar::setValue);
    connect(&live_, &LiveUpdate::ReadingPanelShown, ui_->fraMD, &QWidget::show);
    // The signal carries no data; the slot reads the whole panel at once, so reading, unit and
    // total on the screen belong to the same state of live_.
    connect(&live_, &LiveUpdate::PanelChanged, this, [this] {
        const LiveUpdate::ReadingPanel &panel = live_.Panel();
        ui_->lblMDRe->setText(panel.reading);
        ui_->lblMDEU->setText(panel.unit);
        ui_->Label7->setText(panel.total);
        ui_->Label12->setText(panel.totalCaption);
        ui_->ShowReadingLive(panel.live);
    });
    connect(&live_, &LiveUpdate::UpdateCheckChanged, commands_->Menu(Command::mnuAutoS), &QAction::setChecked);
    connect(&live_, &LiveUpdate::UpdateSwitched, this, &frmTerminal::applyUpdateState);
}

// Called when Update switches and again when the rescale closes, so it must depend only on
// 'active' and state_, not on what was enabled before. Disabling Frame1 disables the images in it,
// and with them the click that opens or closes the port.
void frmTerminal::applyUpdateState(bool active)
{
    showCommandStates(CommandStates::ForUpdate(active, state_));
    ui_->Frame1->setEnabled(!active);
}

// Touches only the commands named in 'states'; the rest keep what they have. This lets the Update
// rules and the file rules each switch their own set.
void frmTerminal::showCommandStates(const CommandStates::States &states)
{
    for (auto menu = states.menus.begin(); menu != states.menus.end(); ++menu) setEnabled(menu.key(), menu.value());
    for (auto button = states.buttons.begin(); button != states.buttons.end(); ++button)
        commands_->Button(button.key())->setEnabled(button.value());
}

// Switches the menu entry only. A toolbar button has its own enabled state and is set through
// commands_->Button.
void frmTerminal::setEnabled(Command command, bool enabled)
{
    commands_->Menu(command)->setEnabled(enabled);
}

void frmTerminal::wireLogsAndTerminal()
{
    // Data log and recorder: each poll may hand it a line.
    on(Command::mnuFileALogO, [this] { recorder_.OpenDataLogFile(); });
    on(Command::mnuFileALogC, [this] { recorder_.CloseDataLogFile(); });
    on(Command::mnuDRecStart, [this] { recorder_.RecorderStart(); });
    on(Command::mnuDRecStop, [this] { recorder_.RecorderStop(); });
    connect(&live_, &LiveUpdate::PollFinished, &recorder_, &DataLogRecorder::PollFinished);
    // UpdateSwitched has several receivers, and Qt calls them in the order they were connected:
    // the command states first, then the recorder, then the calibration.
    connect(&live_, &LiveUpdate::UpdateSwitched, &recorder_, &DataLogRecorder::UpdateSwitched);
    connect(&recorder_, &DataLogRecorder::StateChanged, this, &frmTerminal::showFileCommands);
    connect(&recorder_, &DataLogRecorder::CaptionChanged, this, &QWidget::setWindowTitle);

    // Terminal pane and communications log: the line's traffic while Update is off.
    on(Command::mnuOpenLog, [this] { session_.OpenLogFile(); });
    on(Command::mnuCloseLog, [this] { session_.CloseLogFile(); });
    on(Command::mnuStart, [this] { session_.TerminalOpen(); });
    onRoutine(Command::mnuStop, [this] { session_.TerminalClose(); });
    // wireComfort connects the options view to this same signal later, so the pane takes the text
    // first and the view flushes after it.
    connect(&session_, &TerminalSession::Show, terminal_.get(), &TerminalPane::Show);
    terminal_->SetKeyHandler([this](char key) { return session_.KeyTyped(key); });
    // The terminal pane and the work area take turns: one is shown and the other hidden, and Start
    // and Stop are enabled the opposite way round. The pane gets the focus so that typing reaches
    // the key handler without a click first.
    connect(&session_, &TerminalSession::ViewChanged, this, [this](bool terminal) {
        setEnabled(Command::mnuStart, !terminal);
        setEnabled(Command::mnuStop, terminal);
        ui_->fraMulti->setVisible(!terminal);
        ui_->txtTerm->setVisible(terminal);
        if (terminal) ui_->txtTerm->setFocus();
    });
    connect(&session_, &TerminalSession::MonitorFrameShown, ui_->fraSendR, &QWidget::setVisible);
    connect(&session_, &TerminalSession::PortClosed, this, [this] {
        commands_->Button(ToolButton::HangUpPhone)->setEnabled(false);
        commands_->Button(ToolButton::TransmitTextFile)->setEnabled(true);
    });
    connect(&session_, &TerminalSession::LogStateChanged, this, &frmTerminal::showFileCommands);
    // The recorder sets the same title, so the window shows whichever of the two reported last.
    connect(&session_, &TerminalSession::CaptionChanged, this, &QWidget::setWindowTitle);

    // Port and interface settings.
    onRoutine(Command::mnuProperties, [this] {
        frmProperties dialog(properties_, this);
        dialog.exec();
    });
    connect(&properties_, &PortProperties::PanelText, &panels_, &StatusPanels::SetText);
    // Two separate intervals: this one paces the polls of live_, the next one the lines of
    // recorder_.
    connect(&properties_, &PortProperties::UpdateRateChosen, &live_, &LiveUpdate::SetPollInterval);
    connect(&properties_, &PortProperties::LogIntervalChosen, &recorder_, &DataLogRecorder::SetInterval);
}

void frmTerminal::wireCalibration()
{
    // Built before the rescale and the calibration, since both are handed a reference to it.
    statusLine_ = std::make_unique<StatusLine>(link_);
    const auto synchronise = [this] { sync_.SynchronizeDevice(); };
    memWrite_ = std::make_unique<MemoryWrite>(memory_, conversation_, dialogs_, frmEthernet::Prompt(this),
                                              state_.ServiceAccessCodeHash);
    new MemWritePanel(ui_->FraMemWrite, *memWrite_, dialogs_);
    on(Command::mnuOptionsBackDoor, [this] { memWrite_->BackDoor(); });

    rescale_ = std::make_unique<FullScaleRescale>(state_, memory_, conversation_, dialogs_, *statusLine_,
                                                  frmRescale::Prompt(this), synchronise);
    new RescalePanel(ui_->fraRescale, *rescale_);
    onRoutine(Command::mnuOptionRescale, [this] { rescale_->Command(); });
    connect(rescale_.get(), &FullScaleRescale::ConfigChanged, &sync_, &DeviceSync::ShowSampleTimeAndMaxFlow);
    // The rescale locks the same commands Update does, and keeps them off whatever
    // Update does meanwhile; closing gives them back as Update has them now.
    QList<QAction *> locked;
    // The lock follows the command tables: a new menu line or button marked as anything but Stays
    // is locked during a rescale without a change here. Separators are skipped because they stand
    // for no command.
    for (const Commands::MenuLine &line : Commands::MenuBar())
        if (!line.separator && line.duringUpdate != DuringUpdate::Stays) locked.append(commands_->Menu(line.id));
    for (const Commands::ButtonLine &button : Commands::ToolBar())
        if (!button.separator && button.duringUpdate != DuringUpdate::Stays) locked.append(commands_->Button(button.id));
    rescaleLock_ = std::make_unique<CommandLock>(locked, QList<QWidget *>{ui_->imgConnected, ui_->imgNotConnected});
    // On closing, the lock must be released before the Update states are applied. If Update was
    // off when the panel opened and is on when it closes, Unlock lets go of the commands and
    // applyUpdateState(true) then switches off those Update forbids.
    connect(rescale_.get(), &FullScaleRescale::Shown, this, [this](bool open) {
        if (open) return rescaleLock_->Lock();
        rescaleLock_->Unlock();
        applyUpdateState(state_.UpdateActive);
    });

    calibrate_ = std::make_unique<ScaleFactorAdjustment>(state_, confirmed_, memory_, conversation_, *statusLine_,
                                                         dialogs_, [this] { live_.StartStopUpdate(); }, synchronise);
    auto *calibratePanel = new CalibratePanel(ui_->fraCalibrate, *calibrate_);
    // Tab goes down the window: the service panels, then the monitor's fields below them.
    QWidget::setTabOrder(calibratePanel->cmdCancel, ui_->lblTr);
    QWidget::setTabOrder(ui_->lblTr, ui_->txtRs);
    onRoutine(Command::mnuOptionsCalibrate, [this] { calibrate_->Command(); });
    // Only the stop is passed on; a start is ignored. With calibrate_ as the context object, the
    // connection ends when calibrate_ is destroyed.
    connect(&live_, &LiveUpdate::UpdateSwitched, calibrate_.get(), [this](bool active) {
        if (!active) calibrate_->UpdateStopped();
    });
}

// Takes no argument and works out the states afresh from state_ and the recorder, so both the
// recorder's and the session's signals can lead here in any order.
void frmTerminal::showFileCommands()
{
    showCommandStates(CommandStates::ForFiles(state_, recorder_.DataLogOpen(), recorder_.RecorderOn()));
}

// Register a command once. A second call would replace the stored routine but add another
// connection, so one click would run the new routine twice.
void frmTerminal::on(Command command, std::function<void()> routine)
{
    routines_.insert(command, std::move(routine));
    connect(commands_->Menu(command), &QAction::triggered, this, [this, command] { RunMenu(command); });
}

// Wraps the routine so that each call hands it to conversation_ as an operator's job. A command
// registered with on() runs directly instead.
void frmTerminal::onRoutine(Command command, std::function<void()> routine)
{
    on(command, [this, routine = std::move(routine)] { conversation_.Run(Conversation::Origin::Operator, routine); });
}

void frmTerminal::wireCommands()
{
    onRoutine(Command::mnuFileExit, [this] { mnuFileExit_Click(); });
    onRoutine(Command::mnuCommandsFlow, [this] { live_.FlowCommand(); });
    onRoutine(Command::mnuAutoS, [this] { live_.StartStopUpdate(); });
    on(Command::mnuOpen, [this] { link_.mnuOpen_Click(); });
    on(Command::mnuMonitor, [this] { toggleMonitor(); });
    onRoutine(Command::mnuDeviceSinhronize, [this] { sync_.SynchronizeDevice(); });
    onRoutine(Command::mnuDProperties, [this] {
        state_.CurrentUnit = 1;
        sync_.SynchronizeDevice();
        // Synchronizing waits for the meter, and the window can be closed during that wait;
        // without this check the dialog would open on a program that is ending.
        if (shutdown_.Ended()) return;
        frmDProp dialog(state_, confirmed_, memory_, dialogs_, [this] { return live_.GetDispFlowEU(); }, this);
        dialog.PlaceBy(ui_->fraMulti);
        // The dialog is open inside a meter routine, so conversation_ is told that it is now the
        // operator who is awaited. The status is refreshed only when the dialog was accepted.
        conversation_.WaitForOperator([&] {
            if (dialog.exec() == QDialog::Accepted) live_.RefreshStatusSoon();
        });
    });
    on(Command::mnuHelpA, [this] { showAbout(); });
    connect(commands_.get(), &CommandSet::ButtonClicked, this, &frmTerminal::RunButton);
}

void frmTerminal::wireConfigFile()
{
    on(Command::mnuOptionsMemExport, [this] {
        // The question is asked before the conversation is entered, so no meter routine is held
        // while the operator makes up his mind.
        confirmThen(QStringLiteral("  Do you want to Save Configuration Table into the File?  "), [this] {
            conversation_.Run(Conversation::Origin::Operator, [this] {
                sync_.SynchronizeDevice();
                if (shutdown_.Ended()) return;
                // The dialog is given state_ but no link to the meter, so what it exports rests on
                // the synchronization just done.
                frmExportE dialog(state_, dialogs_, this);
                dialog.exec();
            });
        });
    });
    // The import dialog runs outside any meter routine (its upload runs each record as
    // one), and opens only once none is under way: a routine waiting beneath the dialog
    // would hold the conversation until the dialog closed.
    const auto import = [this] {
        frmImportE dialog(state_, conversation_, link_, memory_, dialogs_, this);
        dialog.exec();
        // The import ran outside the conversation, so the synchronization after it needs a job of
        // its own. The dialog is still alive here, which lets its result be read after exec()
        // returns.
        if (!shutdown_.Ended() && dialog.Import().SynchronizeAfterwards())
            conversation_.Run(Conversation::Origin::Operator, [this] { sync_.SynchronizeDevice(); });
    };
    on(Command::mnuOptionsMemImport, [this, import] {
        confirmThen(QStringLiteral("WARNING: Proceeding with this may cause loosing of the Calibration Data!\r"
                                   "   Do you want to Import Configuration Table into the Unit?   "),
                    [this, import] {
                        // With the meter free, the dialog opens at once. Otherwise a job is handed
                        // to conversation_ whose only act is to start a zero timer: import then
                        // runs from the event loop once that job has returned, and not inside it.
                        if (!conversation_.Busy()) return import();
                        conversation_.Run(Conversation::Origin::Operator,
                                          [this, import] { QTimer::singleShot(0, this, import); });
                    });
    });
}

void frmTerminal::wireFlowLog()
{
    // Neither dialog is a meter routine: the download hands each Read to the
    // conversation itself, and the viewer never talks to the meter.
    on(Command::mnuOALF, [this] {
        confirmThen(QStringLiteral("  Do you want to Save Flow Memory Log into the File?  "), [this] {
            frmMemLog dialog(state_.Device, flowLog_, link_, conversation_, memory_, dialogs_, this);
            dialog.exec();
            keepFlowLogChart();
        });
    });
    on(Command::mnuOptionsView, [this] {
        frmAutoTune viewer(state_.Device, state_.LastOpenedPath, flowLog_, dialogs_, this);
        viewer.exec();
        keepFlowLogChart();
    });
}

// Copies the samples into a chart for the report, which may be made long after the dialog closed.
// An empty log leaves the earlier chart in place, so a cancelled download does not lose it.
void frmTerminal::keepFlowLogChart()
{
    if (flowLog_.Rows.isEmpty()) return;
    ReportContent::Chart chart{QStringLiteral("Flow log: %1 samples").arg(flowLog_.Rows.size()), {}};
    chart.points.reserve(flowLog_.Rows.size());
    for (qsizetype r = 0; r < flowLog_.Rows.size(); ++r) chart.points.append({r + 1.0, flowLog_.Rows[r].value.toDouble()});
    flowLogChart_ = std::move(chart);
}

void frmTerminal::wireCompareAndReport()
{
    // The compare dialog, like the import's, runs outside any meter routine.
    onRoutine(Command::mnuOptionsCompare, [this] {
        sync_.SynchronizeDevice();
        // The zero timer lets the synchronizing routine return first, so the conversation is free
        // when the compare dialog opens.
        if (!shutdown_.Ended())
            QTimer::singleShot(0, this, [this] { frmCompare::Run(state_, conversation_, link_, memory_, sync_, dialogs_, this); });
    });

    // Every verified write is journalled with what the copy held before it.
    memory_.Journal().SetBeforeLookup([this](const QString &count, const QString &address) {
        return CommissioningReport::KnownValue(state_.Device, count, address);
    });
    on(Command::mnuFileReport, [this] {
        // The report is built from what the window already holds, so the command needs no meter
        // routine. Value and unit are joined by one space, as in "12.5 l/s".
        const LiveUpdate::ReadingPanel &panel = live_.Panel();
        CommissioningReport::Save(CommissioningReport::Build({state_, port_, link_.InterfaceRS232(), sync_.ConfigKnown(), memory_.Journal().Entries(),
                                                              panel.reading + u' ' + panel.unit,
                                                              panel.total + u' ' + panel.totalCaption, flowLogChart_,
                                                              QDateTime::currentDateTime()}),
                                  ReportPdf::Render, dialogs_);
    });
}

void frmTerminal::wireComfort()
{
    // One watch over the polls feeds both the CSV log and the trend pane, so the two see the same
    // readings.
    pollWatch_ = std::make_unique<PollWatch>(link_, live_);
    csvLog_ = std::make_unique<CsvReadingLog>(dialogs_);
    connect(pollWatch_.get(), &PollWatch::Polled, csvLog_.get(), &CsvReadingLog::Write);
    on(Command::mnuCsvLogO, [this] { csvLog_->OpenCsvLog(); });
    on(Command::mnuCsvLogC, [this] { csvLog_->Close(); });
    connect(csvLog_.get(), &CsvReadingLog::StateChanged, this, [this] {
        setEnabled(Command::mnuCsvLogO, !csvLog_->Recording());
        setEnabled(Command::mnuCsvLogC, csvLog_->Recording());
    });
    ui_->sbrStatus1->addPermanentWidget(new CsvLogIndicator(*csvLog_, ui_->sbrStatus1));

    // Below the reading, across the window: beside it the pane would narrow the
    // status panels until their texts were cut.
    trend_ = new TrendPane(this);
    addDockWidget(Qt::BottomDockWidgetArea, trend_);
    trend_->hide();
    connect(pollWatch_.get(), &PollWatch::Polled, trend_, &TrendPane::Add);
    on(Command::mnuTrend, [this] { trend_->setVisible(!trend_->isVisible()); });
    // The pane is hidden once more while the window is taken down, after the command
    // set has gone: the entry is reached directly, never through the set.
    QAction *trendEntry = commands_->Menu(Command::mnuTrend);
    // visibilityChanged also reports false when the whole window is minimized. isHidden() is true
    // only when the pane itself was hidden, so the check mark survives that.
    connect(trend_, &QDockWidget::visibilityChanged, trendEntry,
            [trendEntry, trend = trend_] { trendEntry->setChecked(!trend->isHidden()); });

    terminalOptions_ = std::make_unique<TerminalOptionsView>(ui_->txtTerm);
    const auto option = [this](Command command, bool TerminalDisplay::Options::*field) {
        // Captures by value, because the command runs long after 'option' and its arguments are
        // gone. Each run copies the options, flips one flag and sets them back whole, so the other
        // two flags keep their values.
        on(command, [this, command, field] {
            TerminalDisplay::Options options = terminalOptions_->Options();
            options.*field = !(options.*field);
            terminalOptions_->SetOptions(options);
            commands_->Menu(command)->setChecked(options.*field);
        });
    };
    option(Command::mnuTermStamps, &TerminalDisplay::Options::timeStamps);
    option(Command::mnuTermSent, &TerminalDisplay::Options::sentShown);
    option(Command::mnuTermHex, &TerminalDisplay::Options::hex);
    // The pane shows the line's traffic only while Update is off.
    connect(&link_, &LinkTransport::Received, this, [this](const QString &chunk) {
        if (!state_.UpdateActive) terminalOptions_->Received(chunk);
    });
    // The view takes received text at the pane's frame.
    connect(&session_, &TerminalSession::Show, terminalOptions_.get(), [this] { terminalOptions_->Flush(); });
    connect(&link_, &LinkTransport::TransmittedTextChanged, this, [this](const QString &command) {
        if (!state_.UpdateActive) terminalOptions_->SentCommand(command);
    });
    connect(&session_, &TerminalSession::KeysSent, terminalOptions_.get(), &TerminalOptionsView::Typed);

    // The first callback names, at the moment it is asked, the work still going on; an empty list
    // means none. A new kind of lasting job has to be added to it. The second leaves by the same
    // path as the Exit command.
    manners_ = new DesktopManners(*this, store_, dialogs_, [this] {
        QStringList running;
        if (csvLog_->Recording()) running << QStringLiteral("the CSV reading log");
        if (recorder_.RecorderOn()) running << QStringLiteral("the recorder");
        if (session_.LogOpen()) running << QStringLiteral("the communications log");
        if (conversation_.Busy()) running << QStringLiteral("a job with the meter");
        return running;
    }, [this] { RunMenu(Command::mnuFileExit); });
}

void frmTerminal::wireConnection()
{
    // A thin bar right above the status bars; Retry is the Synchronize command.
    auto *bar = new ConnectionBar(connection_, ui_->client);
    ui_->AddAboveStatusBars(bar);
    // In the Tab order too, the bar comes after the monitor above it.
    QWidget::setTabOrder(ui_->txtRs, bar->cmdRetry);
    // Each call puts its second widget after its first, so the pairs must be set in the order of
    // the chain: cmdCancel, lblTr, txtRs, cmdRetry, chkReconnect. The first links are made in
    // wireCalibration, which therefore has to run before this.
    QWidget::setTabOrder(bar->cmdRetry, bar->chkReconnect);
    // Set before the toggle is connected, so that showing the stored choice does not come back as
    // a change by the operator.
    bar->SetReconnectChecked(reconnect_.Enabled());
    connect(bar, &ConnectionBar::ReconnectToggled, &reconnect_, &ReconnectWatcher::SetEnabled);
    connect(bar, &ConnectionBar::RetryClicked, this, [this] { RunMenu(Command::mnuDeviceSinhronize); });
    connect(&reconnect_, &ReconnectWatcher::NoteChanged, &connection_, &ConnectionState::SetNote);
    reconnect_.SetDialogOpen([] { return QApplication::activeModalWidget() != nullptr; });
}

// Does nothing for a command without a routine. It does not look at the entry's enabled state, so
// a call from code, such as Retry, runs even while the menu entry is off.
void frmTerminal::RunMenu(Command command)
{
    if (const auto routine = routines_.find(command); routine != routines_.end()) (*routine)();
}

// The loop does not stop at the first match, so keys in the toolbar table must be unique, or one
// click would run two commands. An unknown key does nothing.
void frmTerminal::RunButton(const QString &key)
{
    for (const Commands::ButtonLine &button : Commands::ToolBar()) {
        if (!button.separator && button.key == key) RunMenu(button.command);
    }
}

void frmTerminal::confirmThen(const QString &question, const std::function<void()> &then)
{
    if (dialogs_.Confirm(question)) then();
}

// The flag, the stored setting, the check mark and the frame change together: from shown, they
// become false, 0, unchecked and hidden. The session's MonitorFrameShown moves only the frame and
// leaves the operator's choice in state_ alone.
void frmTerminal::toggleMonitor()
{
    state_.MonitorVisible = !state_.MonitorVisible;
    state_.ComMonitorSetting = state_.MonitorVisible ? 1 : 0;
    commands_->Menu(Command::mnuMonitor)->setChecked(state_.MonitorVisible);
    ui_->fraSendR->setVisible(state_.MonitorVisible);
}

void frmTerminal::showAbout()
{
    frmAbout about(this);
    about.exec();
}

void frmTerminal::mnuFileExit_Click()
{
    // close() leads on to closeEvent, so an exit that passes here is still put to
    // shutdown_.Close().
    if (shutdown_.Exit()) close();
}

void frmTerminal::closeEvent(QCloseEvent *event)
{
    // An ignored event keeps the window open and the program running. The title bar, the Exit
    // command and a termination signal all arrive here.
    if (shutdown_.Close()) event->accept();
    else event->ignore();
}

void frmTerminal::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // The work area and the monitor are placed by hand and not by a layout, so they would keep
    // their old places if a change of size did not apply the rule again.
    ui_->ApplyResizeRule();
}
