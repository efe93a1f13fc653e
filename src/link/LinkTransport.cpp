#include "link/LinkTransport.h"

#include "app/AppState.h"
#include "app/StatusPanels.h"
#include "common/Latin1.h"
#include "common/NumberText.h"
#include "common/OperatorDialogs.h"
#include "common/Timing.h"
#include "link/SerialComponent.h"

namespace {
constexpr char EndOfCommand = 0x1A;
constexpr char CarriageReturn = 0x0D;

bool IsWriteCommand(const QString &command)
{
    return command.size() >= 5 && command[4] == u'0';
}
} // namespace

LinkTransport::LinkTransport(AppState &state, SerialComponent &port, OperatorDialogs &dialogs,
                             StatusPanels &panels, QTimer &pollTimer, QObject *parent)
    : QObject(parent), state_(state), port_(port), dialogs_(dialogs), panels_(panels),
      pollTimer_(pollTimer)
{
    Timer3.setInterval(Timing::ReplyTimeoutMs);
    Timer2.setInterval(Timing::StatusClearMs);
    connect(&Timer3, &QTimer::timeout, this, &LinkTransport::replyTimedOut);
    connect(&Timer2, &QTimer::timeout, this, [this] {
        panels_.SetText(QStringLiteral("Status"), QStringLiteral("Status: "));
        Timer2.stop();
    });
    connect(&port_, &SerialComponent::OnComm, this, &LinkTransport::onComm);
}

void LinkTransport::SendCommand(const QString &command)
{
    if (!port_.PortOpen()) return;
    if (!IsWriteCommand(command)) {
        const int colon = command.indexOf(u':');
        state_.ExpectedLength = colon < 0 ? 0 : static_cast<qint16>(NumberText::HexValue(command.mid(colon + 1, 2)));
        // Each read starts with an empty gathering state, so characters of an earlier
        // reply that timed out cannot be counted into this one, and with no reply
        // text, so a read that never gets an answer cannot return an older one.
        state_.ReplyBuffer.clear();
        state_.ReplyCharCount = 0;
        state_.ReplyColonSeen = false;
        state_.ReplyText.clear();
        writeCharacters(command);
        port_.Output(EndOfCommand);
        state_.AwaitingReply = true;
        ++readSerial_;
        // The time-out runs from the transmit-drained event; starting it here too
        // guarantees an end to the wait when the port never reports the drain.
        Timer3.setInterval(Timing::ReplyTimeoutMs);
        Timer3.start();
    } else {
        state_.ExpectedLength = 0;
        writeCharacters(command);
        port_.Output(EndOfCommand);
        port_.Output(CarriageReturn);
        state_.AwaitingReply = false;
    }
    emit ReplyStateChanged();
}

void LinkTransport::writeCharacters(const QString &text)
{
    for (QChar c : text) port_.Output(static_cast<char>(c.unicode() & 0xFF));
}

void LinkTransport::AssembleReply(QString &chunk)
{
    state_.ReplyComplete = false;
    if (state_.InterfaceRS232) chunk.remove(u'>');
    chunk.remove(u'\n');
    const qsizetype before = chunk.size();
    chunk.remove(u':');
    if (chunk.size() != before) state_.ReplyColonSeen = true;
    state_.ReplyCharCount += static_cast<qint32>(chunk.size());
    state_.ReplyBuffer += chunk;
    // On RS-485 the four leading characters come before the data, so the reply is
    // complete only once the whole data part has followed them.
    const int leading = state_.InterfaceRS232 ? 0 : 4;
    if (state_.ReplyColonSeen && state_.ReplyCharCount >= 2 * state_.ExpectedLength + leading) {
        setReceivedText(state_.ReplyBuffer);
        state_.ReplyBuffer.clear();
        state_.ReplyCharCount = 0;
        state_.ReplyColonSeen = false;
        state_.ReplyComplete = true;
    }
}

void LinkTransport::receivePath()
{
    const QString received = Latin1::ToText(port_.Input());
    if (received.isEmpty()) return;
    QString chunk = received;
    AssembleReply(chunk);
    if (!state_.UpdateActive) emit TerminalTextReceived(received);
    if (state_.AwaitingReply && state_.ReplyComplete) {
        if (state_.TimeoutSeen) state_.TimeoutCount = 0;
        Timer3.stop();
        state_.ReplyText = state_.InterfaceRS232 ? received_ : received_.mid(4);
        state_.AwaitingReply = false;
        state_.ReplyReady = true;
        emit ReadFinished(readSerial_, state_.ReplyText);
        emit ReplyStateChanged();
    }
}

void LinkTransport::replyTimedOut()
{
    Timer3.stop();
    if (!state_.AwaitingReply) return;
    bool report = true;
    if (state_.UpdateActive) {
        state_.TimeoutSeen = true;
        report = ++state_.TimeoutCount >= 10;
        if (report) state_.TimeoutCount = 0;
    }
    if (report) {
        dialogs_.Ask({QStringLiteral("No connection!"), QStringLiteral("Communication Error"),
                      OperatorDialogs::Icon::Information, OperatorDialogs::Buttons::Ok,
                      OperatorDialogs::Answer::Ok});
    }
    endReadAsFailed();
}

void LinkTransport::endReadAsFailed()
{
    Timer3.stop();
    if (!state_.AwaitingReply) return;
    state_.AwaitingReply = false;
    state_.ReplyReady = true;
    state_.ReplyText.clear();
    emit ReadFinished(readSerial_, QString());
    emit ReplyStateChanged();
}

void LinkTransport::onComm(int event)
{
    QString eventText;
    QString errorText;
    switch (event) {
    case CommEvent::Send:
        // A drain that comes after the reply has completed changes nothing.
        if (state_.ExpectedLength >= 1 && state_.AwaitingReply) {
            Timer3.setInterval(Timing::ReplyTimeoutMs);
            Timer3.start();
            state_.ReplyReady = false;
            state_.ReplyText.clear();
            emit ReplyStateChanged();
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
        // The component has closed the port already: end the read in flight and
        // show the port as closed, then report the loss like any line error.
        endReadAsFailed();
        panels_.SetText(QStringLiteral("Settings"), QStringLiteral("Settings: "));
        emit PortSwitched(false);
        errorText = port_.ErrorDescription();
        if (errorText.isEmpty()) errorText = QStringLiteral("Unknown error or event");
        break;
    default: errorText = QStringLiteral("Unknown error or event"); break;
    }
    showEventMessage(eventText, errorText);
}

void LinkTransport::showEventMessage(const QString &eventText, const QString &errorText)
{
    if (!eventText.isEmpty()) {
        panels_.SetText(QStringLiteral("Status"), QStringLiteral("Status: ") + eventText);
        Timer2.start();
    } else if (!errorText.isEmpty()) {
        panels_.SetText(QStringLiteral("Status"), QStringLiteral("Status: ") + errorText);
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
    }
    endReadAsFailed();
}

void LinkTransport::mnuOpen_Click()
{
    const SerialResult result = port_.SetPortOpen(!port_.PortOpen());
    if (!result) dialogs_.ReportError(result.description);
    const bool open = port_.PortOpen();
    if (!open) endReadAsFailed();
    panels_.SetText(QStringLiteral("Settings"),
                    QStringLiteral("Settings: ") + (open ? port_.Settings() : QString()));
    emit PortSwitched(open);
}

void LinkTransport::SetTransmittedText(const QString &command)
{
    transmitted_ = command;
    emit TransmittedTextChanged(command);
}

void LinkTransport::setReceivedText(const QString &text)
{
    received_ = text;
    emit ReceivedTextChanged(text);
}
