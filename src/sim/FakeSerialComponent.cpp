/*
 * Runs a simulated serial line on the event loop. Output() collects characters in transmit_, a
 * queued flush() feeds them to the meter as one burst, and the pieces that come back wait in
 * answerQueue_ until answerTimer_ hands them to deliverNext(). The timer is armed for the front
 * piece alone, so the delays add up in order. Handlers of OnComm run inside these steps and may
 * close the port, which empties the buffers and the queue; flush() and deliverNext() therefore
 * test open_ again after emitting.
 */
#include "sim/FakeSerialComponent.h"

#include "link/PortBindings.h"

// ownMeter_ is declared before meter_ in the class and so is already set when meter_ takes its
// pointer; the order of the two members must stay.
FakeSerialComponent::FakeSerialComponent(QObject *parent)
    : SerialComponent(parent), ownMeter_(std::make_unique<MeterModel>()), meter_(ownMeter_.get())
{
    init();
}

FakeSerialComponent::FakeSerialComponent(MeterModel *meter, QObject *parent)
    : SerialComponent(parent), meter_(meter)
{
    init();
}

FakeSerialComponent::~FakeSerialComponent() = default;

void FakeSerialComponent::init()
{
    answerTimer_.setSingleShot(true);
    // A late answer comes when the meter model says, not a few per cent either side:
    // tests put answers close to the link's own deadlines.
    answerTimer_.setTimerType(Qt::PreciseTimer);
    connect(&answerTimer_, &QTimer::timeout, this, &FakeSerialComponent::deliverNext);
    // restart() returns the time since the last tick, so a late tick moves the flow by the time
    // really passed, not by the nominal interval.
    connect(&flowClock_, &QTimer::timeout, this,
            [this] { meter_->Advance(static_cast<int>(flowElapsed_.restart())); });
}

SerialResult FakeSerialComponent::SetPortOpen(bool open)
{
    if (open) {
        ++openAttempts_;
        if (open_) return SerialResult::Failure(SerialSettings::PortAlreadyOpen());
        // An unset refusal_ lets the port open; one that holds an empty text still refuses, with
        // the missing device's description.
        if (refusal_)
            return SerialResult::Failure(refusal_->isEmpty() ? missingDeviceText() : *refusal_);
        open_ = true;
        errorDescription_.clear();
        return SerialResult::Success();
    }
    // Closing discards whatever is still buffered either way.
    open_ = false;
    transmit_.clear();
    received_.clear();
    answerQueue_.clear();
    answerTimer_.stop();
    // A cut-off that was asked for but not reached must not hit the first answer after the port is
    // opened again.
    loseAfter_ = -1;
    return SerialResult::Success();
}

SerialResult FakeSerialComponent::SetCommPort(int port)
{
    if (const SerialResult valid = SerialSettings::CheckPort(port); !valid) return valid;
    if (open_) return SerialResult::Failure(SerialSettings::PortAlreadyOpen());
    port_ = port;
    return SerialResult::Success();
}

SerialResult FakeSerialComponent::SetSettings(const QString &settings)
{
    return SerialSettings::Parse(settings, &line_);
}

SerialResult FakeSerialComponent::SetHandshaking(int code)
{
    if (const SerialResult valid = SerialSettings::CheckHandshaking(code); !valid) return valid;
    handshaking_ = code;
    return SerialResult::Success();
}

void FakeSerialComponent::Output(char character)
{
    if (!open_) return;
    if (OnWrite) OnWrite(character);
    writes_.append(QByteArray(1, character));
    transmit_.append(character);
    scheduleFlush();
}

QByteArray FakeSerialComponent::Input()
{
    QByteArray bytes;
    // The swap hands over the bytes and empties the buffer, so each character is read once.
    bytes.swap(received_);
    return bytes;
}

QByteArray FakeSerialComponent::Written() const
{
    QByteArray all;
    for (const QByteArray &write : writes_) all += write;
    return all;
}

QList<QByteArray> FakeSerialComponent::WrittenCommandBytes() const
{
    QList<QByteArray> commands;
    // "M3002:02015C00", 0x1A, carriage return splits into the command and a lone carriage return,
    // which trims to nothing and is dropped. A last command still without its 0x1A is listed too.
    for (const QByteArray &part : Written().split('\x1A')) {
        const QByteArray command = part.trimmed();
        if (!command.isEmpty()) commands.append(command);
    }
    return commands;
}

QStringList FakeSerialComponent::WrittenCommands() const
{
    QStringList commands;
    for (const QByteArray &command : WrittenCommandBytes()) commands.append(QString::fromLatin1(command));
    return commands;
}

void FakeSerialComponent::RefuseOpen(const QString &description) { refusal_ = description; }

QString FakeSerialComponent::missingDeviceText() const
{
    return QStringLiteral("Com%1 (%2): No such file or directory")
        .arg(port_)
        .arg(PortBindings::DefaultPath(port_));
}

void FakeSerialComponent::LoseDeviceMidReply(int characters) { loseAfter_ = qMax(0, characters); }

void FakeSerialComponent::LoseDevice(const QString &description)
{
    QTimer::singleShot(0, this, [this, description] {
        if (!open_) return;
        // Closing comes first, so that the handler of DeviceLost finds the port closed and the
        // description already set.
        SetPortOpen(false);
        errorDescription_ = description.isEmpty()
            ? QStringLiteral("Com%1 (fake meter): Input/output error").arg(port_)
            : description;
        emit OnComm(CommEvent::DeviceLost);
    });
}

bool FakeSerialComponent::ReplyOnItsWay() const
{
    for (const MeterModel::Piece &piece : answerQueue_)
        for (char c : piece.bytes)
            if (c != '\r' && c != '\n') return true;
    return false;
}

void FakeSerialComponent::HoldTransmit(bool hold)
{
    holdTransmit_ = hold;
    if (!hold && !transmit_.isEmpty()) scheduleFlush();
}

void FakeSerialComponent::InjectEvent(int code)
{
    QTimer::singleShot(0, this, [this, code] {
        if (open_) emit OnComm(code);
    });
}

void FakeSerialComponent::InjectText(const QByteArray &text)
{
    QTimer::singleShot(0, this, [this, text] {
        if (open_) receive(text);
    });
}

void FakeSerialComponent::StartFlowClock(int intervalMs)
{
    flowElapsed_.start();
    flowClock_.start(intervalMs);
}

void FakeSerialComponent::scheduleFlush()
{
    // One Send event per burst of writes: everything written before the event loop
    // runs again leaves together.
    if (flushQueued_ || holdTransmit_) return;
    flushQueued_ = true;
    QTimer::singleShot(0, this, &FakeSerialComponent::flush);
}

void FakeSerialComponent::flush()
{
    // Cleared before the event is raised, so that characters written by a handler of Send can
    // queue a flush of their own.
    flushQueued_ = false;
    if (!open_ || holdTransmit_ || transmit_.isEmpty()) return;
    QByteArray bytes;
    bytes.swap(transmit_);
    const QList<MeterModel::Piece> pieces = meter_->Feed(bytes);
    emit OnComm(CommEvent::Send);
    // If a handler closed the port, the answers are dropped here; queued, they would turn up after
    // the next opening.
    if (!open_ || pieces.isEmpty()) return;
    const bool idle = answerQueue_.isEmpty();
    answerQueue_ += pieces;
    // With pieces already waiting the timer runs for the front one, and starting it again would
    // put that piece off.
    if (idle) answerTimer_.start(answerQueue_.front().delayMs);
}

void FakeSerialComponent::AnswerNow()
{
    if (open_ && !answerQueue_.isEmpty()) answerTimer_.start(0);
}

void FakeSerialComponent::deliverNext()
{
    if (!open_ || answerQueue_.isEmpty()) return;
    const MeterModel::Piece piece = answerQueue_.takeFirst();
    // With 3 characters left and pieces of 2, the first piece passes and leaves 1, then the second
    // is cut to 1. An answer shorter than the count still ends in the loss, after its last piece.
    if (loseAfter_ >= 0 && (loseAfter_ < piece.bytes.size() || answerQueue_.isEmpty())) {
        const QByteArray part = piece.bytes.left(loseAfter_);
        loseAfter_ = -1;
        if (!part.isEmpty()) receive(part);
        LoseDevice();
        return;
    }
    if (loseAfter_ >= 0) loseAfter_ -= static_cast<int>(piece.bytes.size());
    receive(piece.bytes);
    // A handler of Receive may have called AnswerNow(); its timer is left running rather than
    // replaced by the piece's longer delay.
    if (open_ && !answerQueue_.isEmpty() && !answerTimer_.isActive())
        answerTimer_.start(answerQueue_.front().delayMs);
}

void FakeSerialComponent::receive(const QByteArray &bytes)
{
    // The bytes are stored before the event, so a handler that calls Input() gets them.
    received_ += bytes;
    emit OnComm(CommEvent::Receive);
}
