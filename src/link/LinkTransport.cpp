#include "link/LinkTransport.h"

#include "common/EventWait.h"
#include "common/Latin1.h"
#include "common/NumberText.h"
#include "common/OperatorDialogs.h"
#include "common/Timing.h"
#include "link/SerialComponent.h"

namespace {
constexpr char EndOfCommand = 0x1A;
constexpr char CarriageReturn = 0x0D;
// Failed reads in a row during live update before "No connection!" is shown.
constexpr int FailuresBeforeReport = 10;

bool IsWriteCommand(const QString &command)
{
    return command.size() >= 5 && command[4] == u'0';
}
} // namespace

LinkTransport::LinkTransport(SerialComponent &port, OperatorDialogs &dialogs, QObject *parent)
    : QObject(parent), port_(port), dialogs_(dialogs)
{
    Timer3.setInterval(Timing::ReplyTimeoutMs);
    Timer2.setInterval(Timing::StatusClearMs);
    connect(&Timer3, &QTimer::timeout, this, &LinkTransport::replyTimedOut);
    connect(&Timer2, &QTimer::timeout, this, [this] {
        emit PanelText(StatusPanel::Status, StatusPanelText::Caption(StatusPanel::Status));
        Timer2.stop();
    });
    settle_.setSingleShot(true);
    // The time-out and the settle interval are the line's deadlines: a coarse timer
    // may end each a few per cent early, and the line would then be taken for free
    // while a late answer is on its way.
    Timer3.setTimerType(Qt::PreciseTimer);
    settle_.setTimerType(Qt::PreciseTimer);
    connect(&settle_, &QTimer::timeout, this, &LinkTransport::settled);
    connect(&port_, &SerialComponent::OnComm, this, &LinkTransport::onComm);
    // While the line is idle, text nobody waits for (a stream in the terminal) may
    // come in batches; a read, and a line that settles or confirms a reply, take
    // each character as it comes.
    port_.SetReceiveGathering(Timing::ReceiveGatherMs);
}

LinkTransport::State LinkTransport::CurrentState() const
{
    if (state_ == State::Idle && !port_.PortOpen()) return State::Closed;
    return state_;
}

bool LinkTransport::LineFree() const
{
    return state_ == State::Idle && port_.PortOpen();
}

bool LinkTransport::PortOpen() const
{
    return port_.PortOpen();
}

void LinkTransport::SetCountFailures(bool counting)
{
    countFailures_ = counting;
    failureCount_ = 0;
}

bool LinkTransport::SendCommand(const QString &command)
{
    if (state_ != State::Idle || !port_.PortOpen()) return false;
    if (!IsWriteCommand(command)) {
        const qsizetype colon = command.indexOf(u':');
        expectedBytes_ = colon < 0 ? 0 : static_cast<int>(NumberText::HexValue(command.mid(colon + 1, 2)));
        // A read takes each character as it comes; what came before the read is
        // handed over first, as text nobody asked for.
        port_.SetReceiveGathering(0);
        // Each read starts on a clean line, so nothing gathered before it (the rest
        // of a reply that timed out) can count towards its own reply.
        assembler_.Restart();
        // The read is under way before its first character leaves: a device lost
        // while writing ends it like any other.
        state_ = State::AwaitingReply;
        ++readSerial_;
        countsInDoubt_.insert(expectedBytes_);
        writeCharacters(command);
        port_.Output(EndOfCommand);
        // The time-out runs from the transmit-drained event; starting it here too
        // ends the wait when the port never reports the drain.
        if (state_ == State::AwaitingReply) {
            Timer3.setInterval(Timing::ReplyTimeoutMs);
            Timer3.start();
        }
    } else {
        expectedBytes_ = 0;
        writeCharacters(command);
        port_.Output(EndOfCommand);
        port_.Output(CarriageReturn);
    }
    emit StateChanged();
    return true;
}

void LinkTransport::writeCharacters(const QString &text)
{
    for (QChar c : text) port_.Output(static_cast<char>(c.unicode() & 0xFF));
}

LinkTransport::Reply LinkTransport::Exchange(const QString &command)
{
    // A command begun while a read awaits its reply or the line settles waits its
    // turn first: whether the line is in doubt is known only once that read has ended.
    if (!waitForFreeLine()) return {};
    // Characters already waiting have come before this command leaves: whatever they
    // are, they are not its reply.
    receivePath();
    const bool read = !IsWriteCommand(command);
    if (read && doubt_) {
        // The line must show it is in step before a read may trust its reply.
        const QString marker = markerCommand();
        if (marker.isEmpty()) return {Reply::Outcome::Failed, {}, OutOfStepText()};
        marking_ = true;
        lateDropped_ = false;
        const Reply marked = exchangeOne(marker);
        marking_ = false;
        if (marked.outcome != Reply::Outcome::Data) return marked;
    }
    return exchangeOne(command);
}

QString LinkTransport::markerCommand() const
{
    // An odd count that no read since the line was last in step has used, nor one
    // whose reply in the other interface's form (four characters more or fewer) has
    // the same length; read at an address every meter answers for.
    for (int count = 3; count < 0x80; count += 2) {
        if (!countsInDoubt_.contains(count) && !countsInDoubt_.contains(count - 2)
            && !countsInDoubt_.contains(count + 2))
            return ReadPrefix() + NumberText::HexCount(count) + QStringLiteral("010000");
    }
    return {};
}

bool LinkTransport::waitForFreeLine()
{
    const auto busy = [this] { return state_ == State::AwaitingReply || state_ == State::Settling; };
    if (busy() && !EventWait::Until(this, &LinkTransport::StateChanged, [&] { return !busy(); })) return false;
    return state_ == State::Idle && port_.PortOpen();
}

LinkTransport::Reply LinkTransport::exchangeOne(const QString &command)
{
    if (!waitForFreeLine()) return {};

    const bool read = !IsWriteCommand(command);
    const quint64 serial = readSerial_ + 1;
    bool ended = false;
    Reply reply;
    QMetaObject::Connection taken;
    if (read) {
        taken = connect(this, &LinkTransport::ReadFinished, this, [&](quint64 finished, const Reply &end) {
            if (finished != serial) return;
            ended = true;
            reply = end;
        });
    }
    if (!SendCommand(command)) {
        disconnect(taken);
        return {};
    }
    transmitted_ = command;
    emit TransmittedTextChanged(command);
    if (!read) return {Reply::Outcome::Data, {}};

    const bool waited = EventWait::Until(this, &LinkTransport::StateChanged, [&] { return ended; });
    disconnect(taken);
    return waited ? reply : Reply{};
}

void LinkTransport::finishRead(Reply::Outcome outcome, const QString &data, const QString &reason)
{
    if (state_ != State::AwaitingReply) return;
    Timer3.stop();
    // Replies carry no tag: the reply of a read that failed may still be on its way
    // and would look like a later read's own. The line settles first, and stays in
    // doubt until a marker has shown it in step.
    if (outcome == Reply::Outcome::Failed && port_.PortOpen()) {
        doubt_ = true;
        state_ = State::Settling;
        settle_.start(Timing::SettleIntervalMs());
    } else {
        state_ = State::Idle;
        port_.SetReceiveGathering(Timing::ReceiveGatherMs);
    }
    emit ReadFinished(readSerial_, Reply{outcome, data, reason});
    emit StateChanged();
}

void LinkTransport::settled()
{
    settle_.stop();
    if (state_ != State::Settling) return;
    state_ = State::Idle;
    port_.SetReceiveGathering(Timing::ReceiveGatherMs);
    emit StateChanged();
}

void LinkTransport::startAfresh()
{
    // A port just opened (or closed) starts on a clean line: nothing earlier can
    // arrive as a reply.
    doubt_ = false;
    countsInDoubt_.clear();
}

void LinkTransport::readFailed()
{
    bool report = true;
    if (countFailures_) {
        report = ++failureCount_ >= FailuresBeforeReport;
        if (report) failureCount_ = 0;
    }
    // The read ends before the box is shown: a reply that comes while the operator
    // reads the message is no longer taken as this read's data. A marker that has
    // dropped earlier reads' answers and then waited in vain found the replies out of
    // step: that is why its read failed.
    finishRead(Reply::Outcome::Failed, {}, marking_ && lateDropped_ ? OutOfStepText() : QString());
    if (report) {
        dialogs_.Ask({QStringLiteral("No connection!"), QStringLiteral("Communication Error"),
                      OperatorDialogs::Icon::Information, OperatorDialogs::Buttons::Ok,
                      OperatorDialogs::Answer::Ok});
    }
}

void LinkTransport::receivePath()
{
    const QString received = Latin1::ToText(port_.Input());
    if (received.isEmpty()) return;
    const QList<QString> lines = assembler_.Feed(received);
    emit Received(received);
    for (const QString &line : lines) {
        setReceivedText(line);
        if (state_ == State::AwaitingReply) judgeLine(line);
        // Nobody asked for this reply (a late one while the line settles is shown,
        // and dropped): the line is in doubt.
        else if (state_ == State::Idle) doubt_ = true;
    }
    if (state_ == State::Idle && assembler_.LineBegun()) doubt_ = true;
    // A line still settling has not been quiet: its interval starts again.
    if (state_ == State::Settling) settle_.start(Timing::SettleIntervalMs());
}

void LinkTransport::judgeLine(const QString &line)
{
    const ReplyAssembler::Verdict verdict = ReplyAssembler::Judge(line, expectedBytes_, InterfaceRS232());
    if (marking_ && !verdict.taken && !ReplyAssembler::FitsCount(line, expectedBytes_)) {
        // An earlier read's late answer, before the marker's own: dropped. The
        // marker's reply waits behind it, so its time-out starts again.
        if (!lateDropped_) ShowStatus(OutOfStepText());
        lateDropped_ = true;
        Timer3.start(Timing::ReplyTimeoutMs);
        return;
    }
    if (!verdict.taken) {
        // A wrong reply is no lost connection: the Status panel names it, and the
        // reader's own failure message is the one box the operator gets.
        ShowStatus(verdict.reason);
        finishRead(Reply::Outcome::Failed, {}, verdict.reason);
        return;
    }
    // A read's own reply on a line in step, or the marker's: every earlier answer has
    // come, and the line is in step.
    doubt_ = false;
    countsInDoubt_.clear();
    failureCount_ = 0;
    finishRead(Reply::Outcome::Data, verdict.data);
}

void LinkTransport::replyTimedOut()
{
    Timer3.stop();
    if (state_ == State::AwaitingReply) readFailed();
}

void LinkTransport::portClosed(bool lost)
{
    finishRead(Reply::Outcome::Gone);
    settled();
    startAfresh();
    emit PanelText(StatusPanel::Settings, StatusPanelText::Caption(StatusPanel::Settings));
    emit PortSwitched(false);
    if (lost) emit PortLost();
}

void LinkTransport::onComm(int event)
{
    if (state_ == State::Ended) return;
    QString eventText;
    QString errorText;
    switch (event) {
    case CommEvent::Send:
        // The time-out runs from the moment the command has left; a drain after the
        // reply was taken changes nothing.
        if (state_ == State::AwaitingReply && expectedBytes_ >= 1) {
            Timer3.setInterval(Timing::ReplyTimeoutMs);
            Timer3.start();
        }
        break;
    case CommEvent::Receive: receivePath(); break;
    case CommEvent::CTS: eventText = QStringLiteral("Change in CTS Detected"); break;
    case CommEvent::DSR: eventText = QStringLiteral("Change in DSR Detected"); break;
    case CommEvent::CD: eventText = QStringLiteral("Change in CD Detected"); break;
    case CommEvent::EOFReceived: eventText = QStringLiteral("End of File Detected"); break;
    case CommEvent::Break:
    case CommEvent::Frame: break;
    case CommEvent::CTSTimeout: errorText = QStringLiteral("CTS Timeout"); break;
    case CommEvent::DSRTimeout: errorText = QStringLiteral("DSR Timeout"); break;
    case CommEvent::Overrun: errorText = QStringLiteral("Overrun Error"); break;
    case CommEvent::CDTimeout: errorText = QStringLiteral("Carrier Detect Timeout"); break;
    case CommEvent::RxOver: errorText = QStringLiteral("Receive Buffer Overflow"); break;
    case CommEvent::RxParity: errorText = QStringLiteral("Parity Error"); break;
    case CommEvent::TxFull: errorText = QStringLiteral("Transmit Buffer Full"); break;
    case CommEvent::DCB: errorText = QStringLiteral("Error retrieving DCB"); break;
    case CommEvent::DeviceLost:
        // The component has closed the port already: the read in flight ends, the
        // port shows as closed, and the loss is reported like a line error.
        portClosed(true);
        errorText = port_.ErrorDescription();
        if (errorText.isEmpty()) errorText = QStringLiteral("Unknown error or event");
        break;
    default: errorText = QStringLiteral("Unknown error or event"); break;
    }
    showEventMessage(eventText, errorText);
}

void LinkTransport::ShowStatus(const QString &text)
{
    emit PanelText(StatusPanel::Status, StatusPanelText::Of(StatusPanel::Status, text));
    emit StatusShown(text);
    Timer2.start();
}

void LinkTransport::showEventMessage(const QString &eventText, const QString &errorText)
{
    if (!eventText.isEmpty()) {
        ShowStatus(eventText);
    } else if (!errorText.isEmpty()) {
        emit PanelText(StatusPanel::Status, StatusPanelText::Of(StatusPanel::Status, errorText));
        emit StatusShown(errorText);
        dialogs_.Beep();
        const auto answer = dialogs_.Ask({errorText, QStringLiteral("Click Cancel to quit, OK to ignore."),
                                          OperatorDialogs::Icon::None, OperatorDialogs::Buttons::OkCancel,
                                          OperatorDialogs::Answer::Ok});
        if (answer == OperatorDialogs::Answer::Cancel) ClosePortOnly();
        Timer2.start();
    }
}

void LinkTransport::ClosePortOnly()
{
    if (port_.PortOpen()) {
        const SerialResult result = port_.SetPortOpen(false);
        if (!result) dialogs_.ReportError(result.description);
        // The port really is closed now: the window shows it so.
        if (!port_.PortOpen() && state_ != State::Ended) portClosed(true);
    }
    finishRead(Reply::Outcome::Gone);
    settled();
}

bool LinkTransport::Open()
{
    if (!port_.PortOpen()) mnuOpen_Click();
    return port_.PortOpen();
}

void LinkTransport::Close()
{
    if (port_.PortOpen()) mnuOpen_Click();
}

void LinkTransport::SendKeys(const QByteArray &keys)
{
    if (state_ == State::Ended || !port_.PortOpen()) return;
    for (char c : keys) port_.Output(c);
}

TransmitDrain::Outcome LinkTransport::DrainTransmit(int deadlineMs)
{
    return TransmitDrain::Drain(port_, dialogs_, deadlineMs);
}

void LinkTransport::mnuOpen_Click()
{
    if (state_ == State::Ended) return;
    const bool wasOpen = port_.PortOpen();
    const SerialResult result = port_.SetPortOpen(!wasOpen);
    if (!result) dialogs_.ReportError(result.description);
    const bool open = port_.PortOpen();
    if (!open) {
        finishRead(Reply::Outcome::Gone);
        settled();
    }
    if (open != wasOpen) startAfresh();
    emit PanelText(StatusPanel::Settings, StatusPanelText::Of(StatusPanel::Settings, open ? port_.Settings() : QString()));
    emit PortSwitched(open);
}

void LinkTransport::End()
{
    if (state_ == State::Ended) return;
    finishRead(Reply::Outcome::Gone);
    Timer3.stop();
    Timer2.stop();
    settle_.stop();
    state_ = State::Ended;
    emit StateChanged();
}

void LinkTransport::setReceivedText(const QString &text)
{
    received_ = text;
    emit ReceivedTextChanged(text);
}
