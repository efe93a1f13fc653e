#include "monitor/LiveUpdate.h"

#include "app/AppState.h"
#include "app/StatusPanels.h"
#include "common/EventWait.h"
#include "common/NumberText.h"
#include "common/OperatorDialogs.h"
#include "common/Timing.h"
#include "device/ConfigDecoding.h"
#include "device/DeviceParameterMap.h"
#include "link/DeviceSync.h"
#include "link/LinkTransport.h"
#include "link/MemoryAccess.h"
#include "link/ReplyWait.h"
#include "link/SerialComponent.h"
#include "monitor/IntervalLists.h"
#include "monitor/Units.h"

LiveUpdate::LiveUpdate(AppState &state, LinkTransport &link, MemoryAccess &memory, DeviceSync &sync,
                       OperatorDialogs &dialogs, StatusPanels &panels, QTimer &pollTimer, QObject *parent)
    : QObject(parent), state_(state), link_(link), memory_(memory), sync_(sync), dialogs_(dialogs),
      panels_(panels), pollTimer_(pollTimer)
{
    Timer8.setInterval(Timing::StatusRefreshMs);
    connect(&Timer8, &QTimer::timeout, this, &LiveUpdate::StatusRefresh);
    connect(&pollTimer_, &QTimer::timeout, this, &LiveUpdate::PollTick);
}

void LiveUpdate::setPanel(QString ReadingPanel::*field, const QString &text)
{
    panel_.*field = text;
    emit PanelChanged();
}

QString LiveUpdate::GetDispFlowEU()
{
    QString reading;
    {
        ReplyWait wait(link_);
        if (!wait.PortReady()) return {};
        const ParameterInfo &point = DeviceParameterMap::Info(Param::DisplayPointCode);
        const QString code = wait.Send(memory_.ReadCommand(point.CountText(), point.AddressText()));
        if (!code.isEmpty())
            state_.Device.DisplayPointCode = static_cast<qint16>(DecodeSingleRead(Param::DisplayPointCode, code));

        const ParameterInfo &digits = DeviceParameterMap::Info(Param::DisplayDigits);
        const QString display = wait.Send(memory_.ReadCommand(digits.CountText(), digits.AddressText()));
        if (display.isEmpty()) {
            dialogs_.Inform(QStringLiteral("Communication ERROR. Can not get\r device F.S. Flow!"));
            reading = QString(12, u' ');
        } else {
            state_.Device.DisplayDigits = DecodeDisplayDigits(display);
            reading = Units::DisplayReadingText(state_.Device.DisplayDigits, state_.Device.DisplayPointCode);
        }
    } // the end of the read lets the poll timer run again
    state_.FlowReading = reading;
    return reading;
}

void LiveUpdate::PollTick()
{
    pollTimer_.stop();
    if (!state_.UpdateActive) return;
    GetDispFlowEU();
    // A port that closed under the poll (the device went away) would only be
    // refused again by each of the remaining reads.
    if (!link_.Port().PortOpen()) return;
    setPanel(&ReadingPanel::reading, state_.FlowReading);
    sync_.ReadEngUnit();
    setPanel(&ReadingPanel::unit, state_.UnitLabel);
    sync_.ReadTotalizer();
    setPanel(&ReadingPanel::total, state_.Device.TotalText);
    if (const auto caption = Units::TotalizerCaption(state_.Device.TotalMultiplierCode, state_.EngUnitName))
        setPanel(&ReadingPanel::totalCaption, *caption);
}

void LiveUpdate::StartStopUpdate()
{
    state_.UpdateActive = !state_.UpdateActive;
    const bool starting = state_.UpdateActive;
    panels_.SetText(QStringLiteral("Update"),
                    QStringLiteral("Update: ") + (starting ? QStringLiteral("Enabled") : QStringLiteral("Disabled")));
    state_.DevInfoFlag = starting ? 1 : 0;
    emit UpdateCheckChanged(starting);

    if (starting) {
        if (!link_.Port().PortOpen()) link_.mnuOpen_Click();
        if (!link_.Port().PortOpen()) return;
    } else if (link_.Port().PortOpen()) {
        // A poll in progress can finish meanwhile.
        if (!EventWait::For(Timing::UntilRoundedDeadlineMs(Timing::SettlePauseMs))) return;
    }
    emit UpdateSwitched(starting);
    if (starting) {
        state_.TimeoutCount = 0;
        state_.TimeoutSeen = false;
        pollTimer_.start();
    }
}

void LiveUpdate::FlowCommand()
{
    setPanel(&ReadingPanel::reading, GetDispFlowEU());
    sync_.ReadEngUnit();
    setPanel(&ReadingPanel::unit, state_.UnitLabel);
    setPanel(&ReadingPanel::totalCaption, state_.EngUnitName);
}

void LiveUpdate::StatusRefresh()
{
    sync_.ShowSampleTimeAndMaxFlow();
    sync_.RefreshUnitNames();
    sync_.ShowEngUnit();
    Timer8.stop();
}

void LiveUpdate::showUpdateRate()
{
    panels_.SetText(QStringLiteral("UpdateRate"), QStringLiteral("Update Rate: ")
                                                      + QString::number(IntervalLists::EntryAt(IntervalLists::UpdateRateList(), state_.UpdateRateIndex))
                                                      + QStringLiteral(" ms"));
}

void LiveUpdate::StartupConnect()
{
    emit ProgressShown(true);
    emit ProgressChanged(1);
    if (!link_.Port().PortOpen()) {
        link_.mnuOpen_Click();
        if (!link_.Port().PortOpen()) return;
        if (!EventWait::For(Timing::UntilRoundedDeadlineMs(Timing::SettlePauseMs))) return;
    }
    state_.UpdateActive = false;
    state_.UnitCount = 0;
    emit ProgressChanged(2);
    panels_.SetText(QStringLiteral("Device"), QStringLiteral("Device: ") + state_.DeviceName);
    panels_.SetText(QStringLiteral("Update"), QStringLiteral("Update: Disabled"));
    showUpdateRate();
    emit ProgressShown(false);
    sync_.SynchronizeDevice();
    setPanel(&ReadingPanel::unit, state_.UnitLabel);
    setPanel(&ReadingPanel::totalCaption, state_.EngUnitName);
    emit ReadingPanelShown();
}
