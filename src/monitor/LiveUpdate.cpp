/*
 * Reads the meter's display, unit and totalizer in a repeating poll and keeps the reading panel in
 * step, marking values that are no longer live. A timer tick leads through Poll into the
 * conversation, which runs poll as a routine; the conversation's own signals then stop and restart
 * the timer. Reads store their results in the shared AppState, from which the panel is filled. The
 * Flow command and the start-up connection fill the same panel, but outside the timed loop. Losing
 * the port switches Update off and marks the whole panel as not live.
 */
#include "monitor/LiveUpdate.h"

#include "program/AppState.h"
#include "common/EventWait.h"
#include "common/OperatorDialogs.h"
#include "common/Timing.h"
#include "device/ConfigDecoding.h"
#include "device/DeviceParameterMap.h"
#include "device/Units.h"
#include "link/Conversation.h"
#include "link/DeviceSync.h"
#include "link/LinkTransport.h"
#include "link/MemoryAccess.h"
#include "link/ReplyWait.h"
#include "monitor/IntervalLists.h"

#include <QScopeGuard>

LiveUpdate::LiveUpdate(AppState &state, LinkTransport &link, Conversation &conversation, MemoryAccess &memory,
                       DeviceSync &sync, OperatorDialogs &dialogs, QObject *parent)
    : QObject(parent), state_(state), link_(link), conversation_(conversation), memory_(memory), sync_(sync),
      dialogs_(dialogs)
{
    pollTimer_.setInterval(Timing::PollDesignMs);
    Timer8.setInterval(Timing::StatusRefreshMs);
    // Timer8 is left repeating here; StatusRefresh stops it itself, which makes it a one-shot.
    connect(&Timer8, &QTimer::timeout, this, &LiveUpdate::StatusRefresh);
    connect(&pollTimer_, &QTimer::timeout, this, &LiveUpdate::PollTick);
    // The poll waits while any routine talks to the meter and runs a whole interval
    // after the conversation is free again.
    connect(&conversation_, &Conversation::RoutineStarted, this, [this] {
        if (state_.UpdateActive) pollTimer_.stop();
    });
    // The interval is a pause between polls and not a fixed period: at 1000 ms, a poll that takes
    // 400 ms makes the next one start about 1400 ms after it. A timer already running is not
    // restarted, as that would push the poll back.
    connect(&conversation_, &Conversation::Free, this, [this] {
        if (state_.UpdateActive && !pollTimer_.isActive()) pollTimer_.start();
    });
    connect(&link_, &LinkTransport::PortLost, this, &LiveUpdate::stopForLostPort);
    connect(&link_, &LinkTransport::ReadFinished, this, [this](quint64, const LinkTransport::Reply &reply) {
        // Reads of other routines pass through the same signal; polling_ keeps their failures from
        // being charged to a poll.
        if (polling_ && reply.outcome != LinkTransport::Reply::Outcome::Data) pollReadFailed_ = true;
    });
}

void LiveUpdate::setPanel(QString ReadingPanel::*field, const QString &text)
{
    panel_.*field = text;
    // The time belongs to the reading alone, so a new unit, total or caption leaves it unchanged.
    if (field == &ReadingPanel::reading) panel_.readAt = QDateTime::currentDateTime();
    emit PanelChanged();
}

void LiveUpdate::showRead(QString ReadingPanel::*field, bool ReadingPanel::*live, const QString &text)
{
    // The flags are set before setPanel because that emits PanelChanged, and listeners should find
    // the value and its state together.
    panel_.*live = true;
    panel_.portLost = false;
    setPanel(field, text);
}

QString LiveUpdate::GetDispFlowEU()
{
    return readDisplay(DeviceSync::AfterFailedRead::ReadOn);
}

QString LiveUpdate::readDisplay(DeviceSync::AfterFailedRead afterFailure)
{
    ReplyWait wait(conversation_);
    if (!wait.PortReady()) return {};
    const ParameterInfo &point = DeviceParameterMap::Info(Param::DisplayPointCode);
    const std::optional<QString> code = wait.Read(memory_.ReadCommand(point.CountText(), point.AddressText()));
    // No value at all ends the reading in both modes. An empty reply is a failed read: End gives
    // up here, while ReadOn goes on to the digits with the point code that state_.Device already
    // holds.
    if (!code || (code->isEmpty() && afterFailure == DeviceSync::AfterFailedRead::End)) return {};
    if (!code->isEmpty())
        state_.Device.DisplayPointCode = static_cast<qint16>(DecodeSingleRead(Param::DisplayPointCode, *code));

    const ParameterInfo &digits = DeviceParameterMap::Info(Param::DisplayDigits);
    const std::optional<QString> display = wait.Read(memory_.ReadCommand(digits.CountText(), digits.AddressText()));
    if (!display) return {};
    QString reading;
    if (display->isEmpty()) {
        dialogs_.Inform(QStringLiteral("Communication ERROR. Can not get\r device F.S. Flow!"));
        // The blanks are also stored as FlowReading below, so the previous reading does not pass
        // for a new one.
        reading = QString(12, u' ');
    } else {
        state_.Device.DisplayDigits = DecodeDisplayDigits(*display);
        reading = Units::DisplayReadingText(state_.Device.DisplayDigits, state_.Device.DisplayPointCode);
    }
    state_.FlowReading = reading;
    return reading;
}

void LiveUpdate::PollTick()
{
    // The timer is not restarted here: the conversation's Free signal does that, after this poll
    // or after the routine that caused it to be skipped.
    pollTimer_.stop();
    if (!state_.UpdateActive) return;
    // Skipped while another routine or a box holds the conversation; the timer
    // starts again once it is free.
    Poll();
}

void LiveUpdate::Poll()
{
    conversation_.Run(Conversation::Origin::Program, [this] { poll(); });
}

bool LiveUpdate::configurationRead()
{
    // ConfigKnown is asked again after the synchronisation, since that may fail; a routine given
    // up counts as failure even when the configuration is known.
    if (!sync_.ConfigKnown()) sync_.SynchronizeDevice();
    return sync_.ConfigKnown() && !conversation_.RoutineGivenUp();
}

QString LiveUpdate::knownUnitLabel() const
{
    return sync_.ConfigKnown() ? state_.UnitLabel : QString();
}

bool LiveUpdate::pollBroken() const
{
    return pollReadFailed_ || conversation_.RoutineGivenUp();
}

// Each value is shown as soon as it is read, so a poll that breaks off still leaves its earlier
// values on the panel.
void LiveUpdate::poll()
{
    emit PollStarted();
    polling_ = true;
    pollReadFailed_ = false;
    // What this poll has read; the rest is shown as not live when it ends.
    bool readingRead = false, unitRead = false, totalRead = false;
    // Runs on each way out. If the reading came but the unit failed, readingLive stays true while
    // unitLive and totalLive become false; the old unit and total remain visible as the last ones
    // read.
    const auto ended = qScopeGuard([&] {
        polling_ = false;
        if (!(readingRead && unitRead && totalRead)) {
            panel_.readingLive = panel_.readingLive && readingRead;
            panel_.unitLive = panel_.unitLive && unitRead;
            panel_.totalLive = panel_.totalLive && totalRead;
            emit PanelChanged();
        }
        emit PollEnded();
    });
    // Readings are shown in the meter's unit, so the poll starts from its
    // configuration. When the meter does not answer even that, the rest of the poll
    // would only fail the same way.
    if (!configurationRead()) return;
    // Once a read has failed (or the port went) the poll ends there: each read
    // after it could only wait out its own time-out and the line's settling, and a
    // deaf meter would cost the whole poll's reads every interval. A poll that
    // Update was stopped under finishes (it was under way).
    readDisplay(DeviceSync::AfterFailedRead::End);
    if (pollBroken()) return;
    showRead(&ReadingPanel::reading, &ReadingPanel::readingLive, state_.FlowReading);
    readingRead = true;
    sync_.ReadEngUnit();
    if (pollBroken()) return;
    showRead(&ReadingPanel::unit, &ReadingPanel::unitLive, knownUnitLabel());
    unitRead = true;
    sync_.ReadTotalizer(DeviceSync::AfterFailedRead::End);
    if (pollBroken()) return;
    showRead(&ReadingPanel::total, &ReadingPanel::totalLive, state_.Device.TotalText);
    totalRead = true;
    // Without a caption for this multiplier and unit, the one on the panel stays.
    if (const auto caption = Units::TotalizerCaption(state_.Device.TotalMultiplierCode, state_.EngUnitName))
        setPanel(&ReadingPanel::totalCaption, *caption);
    // Reached when all three reads succeeded, and emitted before the guard's PollEnded, so
    // listeners get the two in that order.
    emit PollFinished(state_.FlowReading, state_.UnitLabel);
}

// Keeps the flag, the status panel, the check mark and the link's failure counting in step. It
// stops the timer but does not start it, and leaves UpdateSwitched to its callers.
void LiveUpdate::setUpdate(bool active)
{
    state_.UpdateActive = active;
    state_.DevInfoFlag = active ? 1 : 0;
    emit PanelText(StatusPanel::Update,
                   StatusPanelText::Of(StatusPanel::Update, active ? QStringLiteral("Enabled") : QStringLiteral("Disabled")));
    emit UpdateCheckChanged(active);
    link_.SetCountFailures(active);
    if (!active) pollTimer_.stop();
}

void LiveUpdate::StartStopUpdate()
{
    const bool starting = !state_.UpdateActive;
    setUpdate(starting);
    if (starting) {
        // On a refused open UpdateSwitched is not emitted in either direction, so the window's
        // commands stay as they were.
        if (!link_.Open()) {
            // Nothing can be polled: Update does not stay on.
            setUpdate(false);
            return;
        }
    } else if (link_.PortOpen()) {
        // Stopping lets the line settle before the commands are released; a wait that returns
        // false ends here without UpdateSwitched.
        if (!EventWait::For(Timing::UntilRoundedDeadlineMs(Timing::SettlePauseMs))) return;
    }
    emit UpdateSwitched(starting);
    if (starting) pollTimer_.start();
}

void LiveUpdate::StopForExit()
{
    if (!state_.UpdateActive) return;
    state_.UpdateActive = false;
    // The value that setUpdate(true) gives; going through setUpdate(false) would leave 0 and lose
    // the record that Update ran.
    state_.DevInfoFlag = 1;
}

void LiveUpdate::stopForLostPort()
{
    // A loss while Update is off changes nothing on the panel.
    if (!state_.UpdateActive) return;
    setUpdate(false);
    emit UpdateSwitched(false);
    panel_.readingLive = panel_.unitLive = panel_.totalLive = false;
    panel_.portLost = true;
    emit PanelChanged();
}

void LiveUpdate::FlowCommand()
{
    if (!configurationRead()) return;
    // Reads on after a failed point code, unlike the poll, so an unreadable display is shown as
    // twelve blanks.
    const QString reading = GetDispFlowEU();
    if (conversation_.RoutineGivenUp()) return;
    showRead(&ReadingPanel::reading, &ReadingPanel::readingLive, reading);
    sync_.ReadEngUnit();
    if (conversation_.RoutineGivenUp()) return;
    showRead(&ReadingPanel::unit, &ReadingPanel::unitLive, state_.UnitLabel);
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
    // Shows milliseconds from the clamped index: 10 gives "15000", and an index past the end gives
    // "30000".
    emit PanelText(StatusPanel::UpdateRate,
                   StatusPanelText::Of(StatusPanel::UpdateRate,
                                       QString::number(IntervalLists::EntryAt(IntervalLists::UpdateRateList(), state_.UpdateRateIndex))));
}

void LiveUpdate::StartupConnect()
{
    emit ProgressShown(true);
    // The progress box goes with the routine, however it ends (a refused open too).
    const auto hideProgress = qScopeGuard([this] { emit ProgressShown(false); });
    emit ProgressChanged(1);
    if (!link_.PortOpen()) {
        // A refused open, or a wait that returns false below, leaves before ReadingPanelShown.
        if (!link_.Open()) return;
        if (!EventWait::For(Timing::UntilRoundedDeadlineMs(Timing::SettlePauseMs))) return;
    }
    state_.UpdateActive = false;
    state_.UnitCount = 0;
    emit ProgressChanged(2);
    emit PanelText(StatusPanel::Device, StatusPanelText::Of(StatusPanel::Device, state_.DeviceName));
    emit PanelText(StatusPanel::Update, StatusPanelText::Of(StatusPanel::Update, QStringLiteral("Disabled")));
    showUpdateRate();
    // Hidden before the synchronisation starts; the guard emits the same signal once more at the
    // end, so receivers must accept it twice.
    emit ProgressShown(false);
    sync_.SynchronizeDevice();
    // Uses setPanel and not showRead, so the live flags keep their values. Both texts are blank
    // when the synchronisation failed, so that no unit is shown that the meter did not give.
    setPanel(&ReadingPanel::unit, knownUnitLabel());
    setPanel(&ReadingPanel::totalCaption, sync_.ConfigKnown() ? state_.EngUnitName : QString());
    emit ReadingPanelShown();
}
