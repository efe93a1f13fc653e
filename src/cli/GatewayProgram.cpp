/*
 * Polls one meter on a timer and hands each result to the MQTT publisher. Start opens the queue,
 * configures the line and wires the publisher, then makes the first tick; each tick arms the next
 * one before it polls, and poll turns the outcome into a meter state and a published record. A
 * poll that makes the configuration known goes through synchronised first, which publishes it and,
 * after a loss, compares it with known_. Once running, a signal and a fatal broker failure both
 * end in finish, whose ending_ flag stops later ticks and the rest of a poll under way.
 */
#include "cli/GatewayProgram.h"

#include "cli/CliDialogs.h"
#include "cli/ConfigReport.h"
#include "cli/MeterSession.h"
#include "configfile/ConfigTable.h"
#include "device/DeviceParameterMap.h"
#include "device/Units.h"
#include "gateway/BrokerLink.h"
#include "gateway/PollSchedule.h"
#include "gateway/Publisher.h"
#include "gateway/ReadingQueue.h"
#include "monitor/ReconnectWatcher.h"

#include <QDateTime>
#include <QFileInfo>
#include <QJsonDocument>

namespace {

CliOptions LineOptions(const GatewaySettings &settings)
{
    CliOptions options;
    options.device = settings.device;
    options.com = settings.com;
    options.settings = settings.lineSettings;
    options.rs485 = settings.rs485;
    options.timeoutMs = settings.timeoutMs;
    return options;
}

} // namespace

// MeterSession keeps references to the options and the dialogs, so line_ and dialogs_ are members
// declared ahead of session_: they are built before it and outlive it.
GatewayProgram::GatewayProgram(const GatewaySettings &settings, std::FILE *err, QObject *parent)
    : QObject(parent), settings_(settings), line_(LineOptions(settings)), err_(err),
      dialogs_(std::make_unique<CliDialogs>(err, QStringLiteral("kavrin-gateway"))), session_(std::make_unique<MeterSession>(line_, *dialogs_))
{
    dialogs_->TellRepeatsOnce();
    // Single shot, because tick works out each wait anew from the clock. Precise, because a coarse
    // timer may be off by 5 percent, which is 3 seconds on a one-minute interval.
    ticks_.setSingleShot(true);
    ticks_.setTimerType(Qt::PreciseTimer);
    connect(&ticks_, &QTimer::timeout, this, &GatewayProgram::tick);
}

// Defined here, where the classes the header only forward declares are complete, as the unique_ptr
// members need.
GatewayProgram::~GatewayProgram() = default;

void GatewayProgram::tell(const QString &text)
{
    std::fputs((QStringLiteral("kavrin-gateway: ") + text + u'\n').toLocal8Bit().constData(), err_);
    std::fflush(err_);
}

// Also fails, with status Usage, when the session refuses the line settings. A false return emits
// no Finished, so the caller must end the event loop itself.
bool GatewayProgram::Start()
{
    queue_ = std::make_unique<ReadingQueue>(settings_.stateFolder, settings_.queueBytes);
    QString error;
    if (!queue_->Open(&error)) {
        tell(error);
        status_ = GatewayStatus::StateFailed;
        return false;
    }
    connect(queue_.get(), &ReadingQueue::WriteFailed, this, [this](const QString &reason) {
        tell(QStringLiteral("the queue in %1 cannot be written (%2): readings go out live, and while the broker "
                            "is away they wait in memory only")
                 .arg(settings_.stateFolder, reason));
    });
    if (!session_->Configure()) {
        status_ = GatewayStatus::Usage;
        return false;
    }
    broker_ = std::make_unique<BrokerLink>(settings_.broker);
    publisher_ = std::make_unique<Publisher>(*queue_, *broker_, settings_.prefix);
    connect(publisher_.get(), &Publisher::Connected, this, [this] {
        const qsizetype waiting = queue_->Waiting().size();
        tell(QStringLiteral("connected to %1%2")
                 .arg(broker_->Address(),
                      waiting ? QStringLiteral("; sending the %1 waiting reading(s)").arg(waiting) : QString()));
    });
    connect(publisher_.get(), &Publisher::Disconnected, this, [this](const QString &detail) {
        tell(QStringLiteral("the broker at %1 is away (%2); readings wait in %3")
                 .arg(broker_->Address(), detail, settings_.stateFolder));
    });
    connect(publisher_.get(), &Publisher::Fatal, this, [this](BrokerLink::Failure failure, const QString &detail) {
        const QString address = broker_->Address();
        switch (failure) {
        case BrokerLink::Failure::LoginRefused:
            tell(QStringLiteral("the broker at %1 refused the login of \"%2\": %3")
                     .arg(address, settings_.broker.username, detail));
            return finish(GatewayStatus::LoginRefused);
        case BrokerLink::Failure::CertificateRefused:
            tell(QStringLiteral("the TLS handshake with %1 failed, a certificate was not accepted (check cafile, "
                                "certfile and keyfile): %2")
                     .arg(address, detail));
            return finish(GatewayStatus::Certificate);
        case BrokerLink::Failure::UnknownHost:
            tell(QStringLiteral("unknown host \"%1\": %2").arg(settings_.broker.host, detail));
            return finish(GatewayStatus::UnknownHost);
        default: tell(detail); return finish(GatewayStatus::Usage);
        }
    });
    tell(QStringLiteral("polling %1 every %2 ms, publishing to %3 under %4 (%5 reading(s) waiting, next number %6)")
             .arg(session_->DevicePath())
             .arg(settings_.intervalMs)
             .arg(broker_->Address(), settings_.prefix)
             .arg(queue_->Waiting().size())
             .arg(queue_->LastSequence() + 1));
    publisher_->Start();
    // The first poll runs inside this call without waiting for an interval to pass, so Start
    // returns only after it has ended.
    tick();
    return true;
}

void GatewayProgram::Interrupt()
{
    if (ending_) return;
    // publisher_ is still null when the signal comes before Start has built it.
    if (publisher_) publisher_->Stop();
    finish(GatewayStatus::Success);
}

// The first status given stands: a signal that follows a refused login still leaves LoginRefused.
void GatewayProgram::finish(int status)
{
    if (ending_) return;
    ending_ = true;
    status_ = status;
    ticks_.stop();
    // A poll under way ends at once.
    session_->Link().End();
    // Queued, so receivers do not run inside the publisher signal or the slot that called finish.
    QMetaObject::invokeMethod(this, &GatewayProgram::Finished, Qt::QueuedConnection);
}

void GatewayProgram::tick()
{
    if (ending_) return;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Armed before the poll, so a slow poll does not shift the ticks. If the next tick is 12000
    // and now is 11400, the timer runs 600 ms; only this difference is narrowed to int, as the
    // epoch time itself would not fit.
    ticks_.start(int(PollSchedule::NextTick(now, settings_.intervalMs) - now));
    // A poll still running (its reads wait for the meter) takes this tick's place.
    if (!polling_ && queue_) poll();
}

void GatewayProgram::poll()
{
    polling_ = true;
    // Taken before the poll, because the session synchronises by itself when the configuration is
    // unknown; the change from unknown to known is what calls synchronised below.
    const bool knownBefore = session_->Sync().ConfigKnown();
    PollRecord record;
    if (!session_->Link().PortOpen() && !QFileInfo::exists(session_->DevicePath())) {
        // Nothing to open: the poll is a reading that did not come.
        record.time = QDateTime::currentDateTime();
        record.status = PollRecord::Status::NoReply;
    } else {
        record = session_->Poll();
    }
    polling_ = false;
    // Interrupt or a fatal broker failure may have called finish while the poll waited; nothing is
    // published after that.
    if (ending_) return;
    if (!knownBefore && session_->Sync().ConfigKnown()) synchronised(lost_);
    // The state first: a reading read afresh comes after the "online" it belongs to.
    const QString path = session_->DevicePath();
    if (!session_->Link().PortOpen()) {
        // Only a device whose configuration was once read counts as lost; one absent since the
        // start has nothing to be compared with. The flag holds over further failed polls until
        // synchronised clears it.
        lost_ = lost_ || known_.has_value();
        setMeterState(GatewayMessages::State::DeviceLost, path + QStringLiteral(" is gone; waiting for it to come back"));
    } else if (record.status != PollRecord::Status::Ok) {
        // The port is open here, so a refused reply counts as silence just as a missing one does.
        setMeterState(GatewayMessages::State::MeterSilent, QStringLiteral("the meter on %1 does not answer").arg(path));
    } else {
        // differentMeter_ is not cleared again, so the state stays DifferentMeter for the rest of
        // the run.
        setMeterState(differentMeter_ ? GatewayMessages::State::DifferentMeter : GatewayMessages::State::Online,
                      QStringLiteral("the meter on %1 answers").arg(path));
    }
    publisher_->Publish(record);
}

void GatewayProgram::synchronised(bool afterLoss)
{
    const AppState &state = session_->State();
    const QByteArray config = ConfigReport::Json(ConfigReport::Rows(ConfigTable::Build(state), TenthsMode(state.Device)));
    // One line on the wire: a retained message is read by programs.
    publisher_->SetConfig(QJsonDocument::fromJson(config).toJson(QJsonDocument::Compact));
    // The unit captions come from the configuration just read, so discovery has to wait for it; a
    // totalizer without a caption gets an empty unit.
    if (settings_.discovery)
        publisher_->SetDiscovery(GatewayMessages::Discovery(
            settings_.discoveryPrefix, settings_.prefix, settings_.name, state.UnitLabel,
            Units::TotalizerCaption(state.Device.TotalMultiplierCode, state.EngUnitName).value_or(QString())));
    if (afterLoss && known_) {
        const QStringList differing = ReconnectWatcher::DifferingParameters(*known_, state.Device);
        if (differing.isEmpty()) {
            tell(QStringLiteral("%1 is back: the same meter").arg(session_->DevicePath()));
        } else {
            differentMeter_ = true;
            tell(QStringLiteral("%1 is back with a different meter (%2 differ)")
                     .arg(session_->DevicePath(), differing.join(QStringLiteral(", "))));
        }
    }
    // Replaced only after the comparison, so the next loss is measured against the meter connected
    // now.
    known_ = state.Device;
    lost_ = false;
}

// The publisher gets the state at every call, but the note is told only when its text changes:
// fifty silent polls in a row give one line. Online and DifferentMeter share a note, and
// synchronised tells that difference.
void GatewayProgram::setMeterState(GatewayMessages::State state, const QString &note)
{
    publisher_->SetState(state);
    if (note == note_) return;
    note_ = note;
    tell(note);
}
