#include "monitor/WindowLoad.h"

#include "program/AppState.h"
#include "program/ProgramSettings.h"
#include "program/ServiceAccessCode.h"
#include "program/StatusPanels.h"
#include "common/Timing.h"
#include "link/Conversation.h"
#include "link/LinkTransport.h"
#include "link/SerialComponent.h"
#include "monitor/DataLogRecorder.h"
#include "monitor/IntervalLists.h"
#include "monitor/LiveUpdate.h"

WindowLoad::WindowLoad(AppState &state, SettingsStore &store, SerialComponent &port, LinkTransport &link,
                       Conversation &conversation, LiveUpdate &live, DataLogRecorder &recorder, StatusPanels &panels,
                       OperatorDialogs &dialogs, QObject *parent)
    : QObject(parent), state_(state), store_(store), port_(port), link_(link), conversation_(conversation),
      live_(live), recorder_(recorder), panels_(panels), dialogs_(dialogs)
{
    startupTimer_.setParent(this);
    startupTimer_.setObjectName(QStringLiteral("TimerM"));
    startupTimer_.setInterval(Timing::StartupDelayMs);
    startupTimer_.setSingleShot(true);
    connect(&startupTimer_, &QTimer::timeout, this, [this] {
        startupTimer_.stop();
        conversation_.Run(Conversation::Origin::Operator, [this] { live_.StartupConnect(); });
    });
}

void WindowLoad::Load(const Window &window)
{
    window.resetFrames();
    window.layOut();
    // The file commands as no log is open yet (their states follow the logs from here on).
    window.enableMenu(Command::mnuOpenLog, true);
    window.enableMenu(Command::mnuFileALogO, true);
    window.enableMenu(Command::mnuOALF, true);
    window.enableMenu(Command::mnuCloseLog, false);
    window.enableMenu(Command::mnuFileALogC, false);
    // The terminal is not shown yet: nothing to close.
    window.enableMenu(Command::mnuStop, false);

    // The device's name and the service access code.
    state_.DeviceName = QStringLiteral("M30  ");
    state_.ServiceAccessCodeHash = ServiceAccessCode::Load(store_);

    // The port's settings; a stored value the port rejects is reported and the port
    // keeps its own.
    ProgramSettings settings(store_, state_);
    settings.ReportUnreadableStore(dialogs_);
    settings.ApplyPortSettings(port_, dialogs_);
    settings.ApplyPortNumberAndHandshaking(port_, dialogs_);

    // Echo, unit counts and the poll and record intervals, the interface the replies
    // are cut for, the monitor frame and the device information flag.
    settings.ReadEcho();
    settings.ReadCountsAndIntervals();
    live_.SetPollInterval(IntervalLists::EntryAt(IntervalLists::UpdateRateList(), state_.UpdateRateIndex));
    recorder_.SetInterval(IntervalLists::EntryAt(IntervalLists::LogIntervalList(), state_.LogIntervalIndex));
    state_.CurrentUnit = 1;
    link_.SetInterfaceRS232(settings.ReadInterface());
    panels_.SetText(StatusPanel::Interface, StatusPanelText::Interface(link_.InterfaceRS232()));
    settings.ReadMonitor();
    window.showMonitor(state_.MonitorVisible());
    settings.ReadDevInfo();

    // The Com and Device panels and the start-up timer; the toolbar's hang-up button
    // is there from the start.
    panels_.SetText(StatusPanel::Comport, StatusPanelText::Of(StatusPanel::Comport, QStringLiteral("Com") + QString::number(port_.CommPort())));
    startupTimer_.start();
    panels_.SetText(StatusPanel::Device, StatusPanelText::Of(StatusPanel::Device, QStringLiteral("M30   ")));
    window.enableButton(ToolButton::HangUpPhone, true);
}
