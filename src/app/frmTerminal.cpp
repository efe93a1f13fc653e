#include "app/frmTerminal.h"

#include "app/ProgramSettings.h"
#include "app/ServiceAccessCode.h"
#include "app/SettingsStore.h"
#include "app/UnitSlotFile.h"
#include "app/frmAbout.h"
#include "app/frmTerminalUi.h"
#include "common/EventWait.h"
#include "common/Timing.h"
#include "link/SerialComponent.h"
#include "monitor/CommandSet.h"
#include "monitor/IntervalLists.h"
#include "monitor/TerminalPane.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QGroupBox>

namespace {
const QString DesignCaption = QStringLiteral("KAVRIN Terminal");
} // namespace

OperatorDialogs::Answer frmTerminal::EndingAwareDialogs::Ask(const Message &message)
{
    if (EventWait::Aborted()) return message.defaultAnswer;
    return inner_.Ask(message);
}

frmTerminal::frmTerminal(SerialComponent &port, OperatorDialogs &dialogs, SettingsStore &store, QWidget *parent)
    : QMainWindow(parent), dialogs_(dialogs), store_(store), port_(port),
      link_(state_, port_, dialogs_, panels_, Timer4), memory_(link_, dialogs_),
      sync_(state_, link_, memory_, dialogs_, panels_),
      live_(state_, link_, memory_, sync_, dialogs_, panels_, Timer4), clock_(panels_),
      unitSlotPath_(UnitSlotFile::DefaultPath())
{
    setWindowTitle(DesignCaption);
    Timer4.setInterval(Timing::PollDesignMs);
    Timer5.setInterval(Timing::RecorderDesignMs);
    TimerM.setInterval(Timing::StartupDelayMs);
    commands_ = std::make_unique<CommandSet>(this);
    ui_ = std::make_unique<frmTerminalUi>(this, &panels_);
    terminal_ = std::make_unique<TerminalPane>(ui_->txtTerm);
    wireLink();
    wireLiveUpdate();
    wireCommands();
    load();
}

frmTerminal::~frmTerminal()
{
    // Routines still waiting for the meter unwind without touching this window.
    EventWait::AbortAll();
}

void frmTerminal::load()
{
    // 1-3: panels, terminal pane and the gathering state.
    ui_->FraMemWrite->hide();
    ui_->fraStart->show();
    ui_->fraRescale->hide();
    terminal_->Clear();
    state_.ReplyCharCount = 0;
    state_.ReplyColonSeen = false;

    // 4-6: prefixes, device, access code; the port shown as closed.
    state_.ReadPrefix = QStringLiteral("M3002:");
    state_.WritePrefix = QStringLiteral("M3000:");
    state_.DeviceName = QStringLiteral("M30  ");
    state_.ServiceAccessCodeHash = ServiceAccessCode::Load(store_);
    ui_->ShowConnected(false);

    // 7-8: sizes from the screen.
    ui_->ApplyLoadLayout(screen());

    // 9: the file commands and their remembered states.
    setEnabled(QStringLiteral("mnuOpenLog"), true);
    setEnabled(QStringLiteral("mnuFileALogO"), true);
    setEnabled(QStringLiteral("mnuOALF"), true);
    setEnabled(QStringLiteral("mnuCloseLog"), false);
    setEnabled(QStringLiteral("mnuFileALogC"), false);
    state_.MenuStateOpenLog = true;
    state_.MenuStateCloseLog = false;
    state_.MenuStateDataLogOpen = true;
    state_.MenuStateDataLogClose = false;
    state_.MenuStateDownloadLog = true;

    // 10-11: the port's settings; a stored value the port rejects ends the load here.
    ProgramSettings settings(store_, state_);
    if (!settings.ApplyPortSettings(port_, dialogs_)) return;
    if (!settings.ApplyPortNumberAndHandshaking(port_, dialogs_)) return;

    // 12-18.
    settings.ReadEcho();
    settings.ReadCountsAndIntervals();
    Timer4.setInterval(IntervalLists::EntryAt(IntervalLists::UpdateRateList(), state_.UpdateRateIndex));
    Timer5.setInterval(IntervalLists::EntryAt(IntervalLists::LogIntervalList(), state_.LogIntervalIndex));
    state_.CurrentUnit = 1;
    settings.ReadInterface();
    panels_.SetText(QStringLiteral("Interface"),
                    QStringLiteral("Interface: ") + (state_.InterfaceRS232 ? QStringLiteral("RS232") : QStringLiteral("RS485")));
    settings.ReadMonitor();
    commands_->Menu(QStringLiteral("mnuMonitor"))->setChecked(state_.MonitorVisible);
    ui_->fraSendR->setVisible(state_.MonitorVisible);
    settings.ReadDevInfo();

    // 19-23.
    setEnabled(QStringLiteral("mnuStop"), false);
    panels_.SetText(QStringLiteral("Comport"),
                    QStringLiteral("COM Port: Com") + store_.Read(QStringLiteral("CommPort")));
    TimerM.setSingleShot(true);
    TimerM.start();
    panels_.SetText(QStringLiteral("Device"), QStringLiteral("Device: M30   "));
    commands_->Button(QStringLiteral("HangUpPhone"))->setEnabled(true);
}

void frmTerminal::wireLink()
{
    connect(&link_, &LinkTransport::PortSwitched, this, &frmTerminal::showPortState);
    connect(&link_, &LinkTransport::TransmittedTextChanged, ui_->lblTr, &QLabel::setText);
    connect(&link_, &LinkTransport::ReceivedTextChanged, ui_->txtRs, &QLineEdit::setText);
    connect(&link_, &LinkTransport::TerminalTextReceived, this,
            [this](const QString &chunk) { terminal_->ShowReceivedText(chunk); });
    connect(ui_.get(), &frmTerminalUi::IndicatorClicked, &link_, &LinkTransport::mnuOpen_Click);
    connect(&TimerM, &QTimer::timeout, this, [this] {
        TimerM.stop();
        live_.StartupConnect();
    });
}

void frmTerminal::showPortState(bool open)
{
    commands_->Menu(QStringLiteral("mnuOpen"))->setChecked(open);
    commands_->Button(QStringLiteral("TransmitTextFile"))->setEnabled(open);
    commands_->Button(QStringLiteral("DialPhoneNumber"))->setEnabled(true);
    ui_->ShowConnected(open);
    if (open) clock_.StartConnectClock();
    else clock_.StopConnectClock();
}

void frmTerminal::wireLiveUpdate()
{
    auto showProgress = [this](bool visible) {
        ui_->fraStart->setVisible(visible);
        ui_->PrgBar1->setVisible(visible);
    };
    connect(&sync_, &DeviceSync::ProgressShown, this, showProgress);
    connect(&live_, &LiveUpdate::ProgressShown, this, showProgress);
    connect(&sync_, &DeviceSync::ProgressChanged, ui_->PrgBar1, &QProgressBar::setValue);
    connect(&live_, &LiveUpdate::ProgressChanged, ui_->PrgBar1, &QProgressBar::setValue);
    connect(&live_, &LiveUpdate::ReadingPanelShown, ui_->fraMD, &QWidget::show);
    connect(&live_, &LiveUpdate::PanelChanged, this, [this] {
        const LiveUpdate::ReadingPanel &panel = live_.Panel();
        ui_->lblMDRe->setText(panel.reading);
        ui_->lblMDEU->setText(panel.unit);
        ui_->Label7->setText(panel.total);
        ui_->Label12->setText(panel.totalCaption);
    });
    connect(&live_, &LiveUpdate::UpdateCheckChanged, commands_->Menu(QStringLiteral("mnuAutoS")), &QAction::setChecked);
    connect(&live_, &LiveUpdate::UpdateSwitched, this, &frmTerminal::applyUpdateState);
}

void frmTerminal::applyUpdateState(bool active)
{
    // Commands that must not run while Update polls the meter.
    for (const char *name : {"mnuOpen", "mnuMSComm", "mnuProperties", "mnuDeviceSinhronize", "mnuOptionsBackDoor",
                             "mnuOptionsMemExport", "mnuOptionsMemImport", "mnuOptionsCalibrate", "mnuOptionsView",
                             "mnuOptionRescale", "mnuDProperties"})
        setEnabled(QLatin1String(name), !active);
    for (const char *key : {"DialPhoneNumber", "HangUpPhone", "Properties"})
        commands_->Button(QLatin1String(key))->setEnabled(!active);
    ui_->Frame1->setEnabled(!active);

    // The file commands: off during Update, then back to their remembered states.
    setEnabled(QStringLiteral("mnuOpenLog"), !active && state_.MenuStateOpenLog);
    setEnabled(QStringLiteral("mnuCloseLog"), !active && state_.MenuStateCloseLog);
    setEnabled(QStringLiteral("mnuFileALogO"), !active && state_.MenuStateDataLogOpen);
    setEnabled(QStringLiteral("mnuFileALogC"), !active && state_.MenuStateDataLogClose);
    setEnabled(QStringLiteral("mnuOALF"), !active && state_.MenuStateDownloadLog);
    commands_->Button(QStringLiteral("OpenLogFile"))->setEnabled(!active && state_.MenuStateOpenLog);
    commands_->Button(QStringLiteral("CloseLogFile"))->setEnabled(!active && state_.MenuStateCloseLog);
    commands_->Button(QStringLiteral("ALogO"))->setEnabled(!active && state_.MenuStateDataLogOpen);
    commands_->Button(QStringLiteral("ALogC"))->setEnabled(!active && state_.MenuStateDataLogClose);
}

void frmTerminal::setEnabled(const QString &name, bool enabled)
{
    if (QAction *action = commands_->Menu(name)) action->setEnabled(enabled);
}

void frmTerminal::on(const QString &menuName, std::function<void()> routine)
{
    QAction *action = commands_->Menu(menuName);
    Q_ASSERT(action);
    routines_.insert(action, routine);
    connect(action, &QAction::triggered, this, [this, action] { routines_.value(action)(); });
}

void frmTerminal::wireCommands()
{
    on(QStringLiteral("mnuFileExit"), [this] { mnuFileExit_Click(); });
    on(QStringLiteral("mnuCommandsFlow"), [this] { live_.FlowCommand(); });
    on(QStringLiteral("mnuAutoS"), [this] { live_.StartStopUpdate(); });
    on(QStringLiteral("mnuOpen"), [this] { link_.mnuOpen_Click(); });
    on(QStringLiteral("mnuMonitor"), [this] { toggleMonitor(); });
    on(QStringLiteral("mnuDeviceSinhronize"), [this] { sync_.SynchronizeDevice(); });
    on(QStringLiteral("mnuHelpA"), [this] { showAbout(); });
    on(QStringLiteral("mnuOALF"), [this] {
        // The download dialog opens on Yes once the flow log download is built.
        confirmThen(QStringLiteral("  Do you want to Save Flow Memory Log into the File?  "), [] {});
    });
    on(QStringLiteral("mnuOptionsMemExport"), [this] {
        confirmThen(QStringLiteral("  Do you want to Save Configuration Table into the File?  "),
                    [this] { sync_.SynchronizeDevice(); });
    });
    on(QStringLiteral("mnuOptionsMemImport"), [this] {
        confirmThen(QStringLiteral("WARNING: Proceeding with this may cause loosing of the Calibration Data!\r"
                                   "   Do you want to Import Configuration Table into the Unit?   "),
                    [this] { sync_.SynchronizeDevice(); });
    });
    connect(commands_.get(), &CommandSet::ButtonClicked, this, &frmTerminal::RunButton);
}

void frmTerminal::RunMenu(const QString &name)
{
    QAction *action = commands_->Menu(name);
    if (action && routines_.contains(action)) routines_.value(action)();
}

void frmTerminal::RunButton(const QString &key)
{
    QAction *action = commands_->MenuForButton(key);
    if (action && routines_.contains(action)) routines_.value(action)();
}

void frmTerminal::confirmThen(const QString &question, const std::function<void()> &then)
{
    if (dialogs_.Confirm(question)) then();
}

void frmTerminal::toggleMonitor()
{
    state_.MonitorVisible = !state_.MonitorVisible;
    state_.ComMonitorSetting = state_.MonitorVisible ? 1 : 0;
    commands_->Menu(QStringLiteral("mnuMonitor"))->setChecked(state_.MonitorVisible);
    ui_->fraSendR->setVisible(state_.MonitorVisible);
}

void frmTerminal::showAbout()
{
    frmAbout about(this);
    about.exec();
}

QString frmTerminal::WriteRamData(const QString &count, const QString &address, const QString &data)
{
    return memory_.WriteRamData(count, address, data);
}

void frmTerminal::mnuFileExit_Click()
{
    if (state_.UpdateActive) {
        state_.UpdateActive = false;
        state_.DevInfoFlag = 1;
    }
    if (port_.PortOpen()) {
        // A poll or a reply in progress can finish meanwhile.
        if (!EventWait::For(Timing::UntilRoundedDeadlineMs(Timing::SettlePauseMs))) return;
        link_.mnuOpen_Click();
        if (port_.PortOpen()) return;
    }
    if (state_.UnitCount > 0) UnitSlotFile::Write(unitSlotPath_, state_.UnitCount);
    ProgramSettings(store_, state_).SaveAtClose();
    close();
}

bool frmTerminal::drainBeforeClose()
{
    for (;;) {
        const bool drained = EventWait::UntilOrTimeout(
            &port_, &SerialComponent::OnComm, [this] { return port_.OutBufferCount() == 0; },
            Timing::UntilRoundedDeadlineMs(Timing::CloseDrainMs));
        if (drained || EventWait::Aborted()) return true;
        const OperatorDialogs::Answer answer = dialogs_.Ask({QStringLiteral("Data cannot be sent"), OperatorDialogs::ApplicationTitle(),
                                            OperatorDialogs::Icon::Question, OperatorDialogs::Buttons::AbortRetryIgnore,
                                            OperatorDialogs::Answer::Abort});
        if (answer == OperatorDialogs::Answer::Abort) return false;
        if (answer == OperatorDialogs::Answer::Ignore) return true;
    }
}

void frmTerminal::closeEvent(QCloseEvent *event)
{
    if (ended_) {
        event->accept();
        return;
    }
    if (port_.PortOpen()) {
        if (!drainBeforeClose()) {
            event->ignore();
            return;
        }
        link_.ClosePortOnly();
    }
    ProgramSettings(store_, state_).SaveAtClose();
    ended_ = true;
    EventWait::AbortAll();
    event->accept();
}

void frmTerminal::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    ui_->ApplyResizeRule();
}
