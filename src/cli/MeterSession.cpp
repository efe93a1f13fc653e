#include "cli/MeterSession.h"

#include "monitor/PollWatch.h"

#include "cli/CliDialogs.h"
#include "common/Timing.h"
#include "device/Units.h"
#include "link/PortBindings.h"

#include <memory>

namespace {

// --device names the device for every port number; else the stored bindings do,
// read afresh at each open and never written.
QtSerialComponent::DeviceResolver Resolver(const QString &device)
{
    if (!device.isEmpty()) return [device](int) { return device; };
    std::shared_ptr<QSettings> store = PortBindings::OpenUserStore();
    return [store](int port) {
        store->sync();
        return PortBindings(*store).DevicePath(port);
    };
}

} // namespace

MeterSession::MeterSession(const CliOptions &options, CliDialogs &dialogs)
    : options_(options), dialogs_(dialogs), resolver_(Resolver(options.device)), port_(resolver_), meter_(port_, dialogs, state_),
      live_(state_, meter_.Link(), meter_.Talk(), meter_.Memory(), meter_.Sync(), meter_.Dialogs())
{
    dialogs_.Follow(meter_.Talk());
    QObject::connect(&meter_.Link(), &LinkTransport::StatusShown, &dialogs_, &CliDialogs::Note);
}

MeterSession::~MeterSession()
{
    meter_.Link().ClosePortOnly();
    meter_.Link().End();
    meter_.Dialogs().End();
}

bool MeterSession::Configure()
{
    if (options_.timeoutMs) {
        // A script that asks for a short time-out gets a line that settles as quickly:
        // the read of an unused count after a failure keeps late answers out, so the
        // settle interval only spares the line, and a silent meter still gives one
        // row per interval when the time-out fits in it.
        Timing::ReplyTimeoutMs = *options_.timeoutMs;
        Timing::LineSettleMs = *options_.timeoutMs;
    }
    meter_.Link().SetInterfaceRS232(!options_.rs485);
    for (const SerialResult &result : {port_.SetCommPort(options_.com), port_.SetSettings(options_.settings)}) {
        if (!result) {
            meter_.Dialogs().ReportError(result.description);
            return false;
        }
    }
    return true;
}

bool MeterSession::Step(const std::function<void()> &routine)
{
    const int before = dialogs_.Shown();
    bool portKept = false;
    meter_.Talk().Run(Conversation::Origin::Operator, [&] {
        routine();
        portKept = !meter_.Talk().RoutineGivenUp() && meter_.Link().PortOpen();
    });
    return portKept && dialogs_.Shown() == before;
}

bool MeterSession::Synchronize()
{
    return Step([this] { meter_.Sync().SynchronizeDevice(); }) && meter_.Sync().ConfigKnown();
}

PollRecord MeterSession::Poll()
{
    // Why the last refused read of this call failed, as its reply says: the
    // synchronisation's, when no poll could start.
    QString refusal;
    const QObject scope;
    QObject::connect(&meter_.Link(), &LinkTransport::ReadFinished, &scope,
                     [&refusal](quint64, const LinkTransport::Reply &reply) {
                         if (reply.outcome == LinkTransport::Reply::Outcome::Failed && !reply.reason.isEmpty())
                             refusal = reply.reason;
                     });
    // The window's own poll, seen by the window's own watch: a record holds only what
    // this poll read, and a failed read ends the poll.
    std::optional<PollRecord> polled;
    PollWatch watch(meter_.Link(), live_);
    QObject::connect(&watch, &PollWatch::Polled, [&polled](const PollRecord &record) { polled = record; });
    if (meter_.Sync().ConfigKnown() || Synchronize()) live_.Poll();
    if (polled) return *polled;
    // The configuration could not be read, or the link has ended: nothing was polled.
    PollRecord record;
    record.time = QDateTime::currentDateTime();
    record.status = refusal.isEmpty() ? PollRecord::Status::NoReply : PollRecord::Status::Refused;
    record.reason = refusal;
    return record;
}
