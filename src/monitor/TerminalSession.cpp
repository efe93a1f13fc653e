#include "monitor/TerminalSession.h"

#include "program/AppState.h"
#include "common/EventWait.h"
#include "common/Latin1.h"
#include "common/OperatorDialogs.h"
#include "common/Timing.h"
#include "link/Conversation.h"
#include "link/LinkTransport.h"
#include "link/TransmitDrain.h"
#include "monitor/WindowCaption.h"


namespace {
// Deliveries in a row that had to wait for their frame's end: text keeps coming,
// it is a stream.
constexpr int StreamFrames = 2;
} // namespace

TerminalSession::TerminalSession(AppState &state, LinkTransport &link, Conversation &talk,
                                 OperatorDialogs &dialogs, QObject *parent)
    : QObject(parent), state_(state), link_(link), talk_(talk), dialogs_(dialogs)
{
    connect(&link_, &LinkTransport::Received, this, &TerminalSession::received);
    connect(&link_, &LinkTransport::TransmittedTextChanged, this, [this](const QString &command) {
        if (!state_.UpdateActive) emit TrafficSent(command);
    });
    // Keys typed while a routine talked to the meter go out once it has ended.
    connect(&talk_, &Conversation::RoutineEnded, this, &TerminalSession::sendHeldKeys);
    connect(&link_, &LinkTransport::StateChanged, this, &TerminalSession::sendHeldKeys);
    connect(&link_, &LinkTransport::PortSwitched, this, [this](bool open) {
        if (!open) heldKeys_.clear(); // they were for the line that has gone
    });
    frame_.setSingleShot(true);
    connect(&frame_, &QTimer::timeout, this, [this] { deliver(true); });
}

void TerminalSession::received(const QString &chunk)
{
    // While Update polls, the pane (and so the log) shows nothing of the traffic.
    if (state_.UpdateActive) return;
    pace(chunk);
    emit TrafficReceived(chunk);
}

void TerminalSession::pace(const QString &chunk)
{
    // A chunk costs no more than keeping it until its frame is delivered.
    pending_.append(chunk);
    if (frame_.isActive()) return;
    const qint64 since = sinceDelivery_.isValid() ? sinceDelivery_.elapsed() : frameMs_;
    if (since >= frameMs_) deliver(false);
    else frame_.start(int(frameMs_ - since));
}

void TerminalSession::Deliver()
{
    if (!pending_.isEmpty()) deliver(false);
}

void TerminalSession::deliver(bool endOfFrame)
{
    frame_.stop();
    fullFrames_ = endOfFrame ? fullFrames_ + 1 : 0;
    frameMs_ = fullFrames_ >= StreamFrames ? Timing::TerminalStreamFrameMs : Timing::TerminalFrameMs;
    if (pending_.isEmpty()) return;
    sinceDelivery_.start();
    const QList<QString> chunks = std::exchange(pending_, {});
    QList<TerminalText::Filtered> filtered;
    filtered.reserve(chunks.size());
    QString text;
    for (const QString &chunk : chunks) {
        filtered.append(TerminalText::Filter(chunk));
        text += filtered.back().text;
    }
    emit Show(filtered);
    if (log_ && !text.isEmpty()) writeLog(Latin1::ToBytes(text));
}

void TerminalSession::writeLog(const QByteArray &bytes)
{
    logQueue_ += bytes;
    // Text delivered while the operator answers a failed write waits behind it, so
    // the log keeps the order of the pane.
    if (writingLog_) return;
    writingLog_ = true;
    while (log_ && !logQueue_.isEmpty()) {
        const qint64 written = log_->Write(logQueue_);
        if (written > 0) logQueue_.remove(0, written);
        if (logQueue_.isEmpty()) break;
        const OperatorDialogs::Answer answer = dialogs_.Ask(
            {log_->ErrorText(), OperatorDialogs::ApplicationTitle(), OperatorDialogs::Icon::Critical,
             OperatorDialogs::Buttons::RetryCancel, OperatorDialogs::Answer::Cancel});
        if (answer != OperatorDialogs::Answer::Retry) CloseLogFile();
    }
    writingLog_ = false;
}

bool TerminalSession::lineFree() const
{
    return link_.LineFree() && !talk_.InRoutine();
}

bool TerminalSession::KeyTyped(char character)
{
    if (!link_.PortOpen() || link_.CurrentState() == LinkTransport::State::Ended) return false;
    heldKeys_.append(character);
    sendHeldKeys();
    return !state_.EchoEnabled;
}

bool TerminalSession::SendLine(const QByteArray &bytes)
{
    if (!link_.PortOpen() || link_.CurrentState() == LinkTransport::State::Ended) return false;
    heldKeys_.append(bytes);
    sendHeldKeys();
    return true;
}

void TerminalSession::sendHeldKeys()
{
    if (heldKeys_.isEmpty() || !lineFree() || !link_.PortOpen()) return;
    const QByteArray keys = std::exchange(heldKeys_, {});
    link_.SendKeys(keys);
    emit KeysSent(keys);
}

void TerminalSession::TerminalOpen()
{
    if (!link_.Open()) return;
    shown_ = true;
    emit ViewChanged(true);
    if (state_.MonitorVisible()) emit MonitorFrameShown(false);
}

void TerminalSession::TerminalClose()
{
    if (link_.PortOpen()) {
        if (link_.DrainTransmit(Timing::TerminalDrainMs) != TransmitDrain::Outcome::Go) return;
        // Port Open's own close: indicator, menu check, "Settings" panel and clock.
        link_.Close();
        if (link_.PortOpen()) return; // the port refused to close; its reason was shown
        emit PortClosed();
    }
    shown_ = false;
    emit ViewChanged(false);
    if (state_.MonitorVisible()) emit MonitorFrameShown(true);
}

void TerminalSession::OpenLogFile()
{
    if (log_) return;
    std::unique_ptr<LogFile> log = LogFile::ChooseAndOpen(
        dialogs_, QStringLiteral("Open Communications Log File"),
        QStringLiteral("Log Files (*.TLG)|*.tlg|All Files (*.*)|*.*"), QStringLiteral("My_TLog1.tlg"),
        LogFile::Durability::Written);
    if (!log) return;
    // Text received before the log was opened is shown, not logged.
    Deliver();
    log_ = std::move(log);
    logQueue_.clear();
    emit CaptionChanged(WindowCaption::WithFile(log_->Path()));
    emit LogStateChanged();
}

void TerminalSession::CloseLogFile()
{
    const bool wasOpen = log_ != nullptr;
    // Text received while the log was open is in it before it closes.
    if (log_ && !writingLog_) Deliver();
    log_.reset();
    logQueue_.clear();
    if (wasOpen) emit CaptionChanged(WindowCaption::Plain());
    emit LogStateChanged();
}
