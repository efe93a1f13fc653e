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
    startupTimer_.setInterval(Timing::StartupDelayMs);
    startupTimer_.setSingleShot(true);
    connect(&startupTimer_, &QTimer::timeout, this, [this] {
        startupTimer_.stop();
        conversation_.Run(Conversation::Origin::Operator, [this] { live_.StartupConnect(); });
    });
}

void WindowLoad::Load()
{
    // 4-5: device, access code (the window shows the port closed).
    state_.DeviceName = QStringLiteral("M30  ");
    state_.ServiceAccessCodeHash = ServiceAccessCode::Load(store_);

    // 9: the remembered states of the file commands (the window enables them).
    state_.MenuStateOpenLog = true;
    state_.MenuStateCloseLog = false;
    state_.MenuStateDataLogOpen = true;
    state_.MenuStateDataLogClose = false;
    state_.MenuStateDownloadLog = true;

    // 10-11: the port's settings; a stored value the port rejects is reported and
    // the port keeps its own.
    ProgramSettings settings(store_, state_);
    settings.ReportUnreadableStore(dialogs_);
    settings.ApplyPortSettings(port_, dialogs_);
    settings.ApplyPortNumberAndHandshaking(port_, dialogs_);

    // 12-18.
    settings.ReadEcho();
    settings.ReadCountsAndIntervals();
    live_.SetPollInterval(IntervalLists::EntryAt(IntervalLists::UpdateRateList(), state_.UpdateRateIndex));
    recorder_.SetInterval(IntervalLists::EntryAt(IntervalLists::LogIntervalList(), state_.LogIntervalIndex));
    state_.CurrentUnit = 1;
    link_.SetInterfaceRS232(settings.ReadInterface());
    panels_.SetText(StatusPanel::Interface,
                    QStringLiteral("Interface: ") + (link_.InterfaceRS232() ? QStringLiteral("RS232") : QStringLiteral("RS485")));
    settings.ReadMonitor();
    emit MonitorShown(state_.MonitorVisible);
    settings.ReadDevInfo();

    // 20-22 (the window disables mnuStop and enables the hang-up button).
    panels_.SetText(StatusPanel::Comport, QStringLiteral("COM Port: Com") + QString::number(port_.CommPort()));
    startupTimer_.start();
    panels_.SetText(StatusPanel::Device, QStringLiteral("Device: M30   "));
}
