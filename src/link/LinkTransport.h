#pragma once
// The only path between the program and the meter: puts one command on the line,
// gathers the characters that come back into one reply, cuts out its data part, gives
// up after the reply time-out, reports the port's line and error events, and opens and
// closes the port on the operator's request.

#include <QObject>
#include <QString>
#include <QTimer>

struct AppState;
class OperatorDialogs;
class SerialComponent;
class StatusPanels;

class LinkTransport : public QObject
{
    Q_OBJECT
public:
    LinkTransport(AppState &state, SerialComponent &port, OperatorDialogs &dialogs,
                  StatusPanels &panels, QTimer &pollTimer, QObject *parent = nullptr);

    // Puts one command on the line: every character in a write of its own, then 0x1A,
    // and a carriage return after write commands. A command whose fifth character is
    // not "0" is a read that expects a reply. Does nothing while the port is closed.
    void SendCommand(const QString &command);

    // Strips one received chunk (the caller's copy is changed) and decides whether it
    // completes the reply being gathered.
    void AssembleReply(QString &chunk);

    // The Port Open command: inverts the port's open state and shows it.
    void mnuOpen_Click();

    // Closes the port because of a serial error or a lost device. Only the port itself:
    // a read in flight ends as failed.
    void ClosePortOnly();

    SerialComponent &Port() { return port_; }
    AppState &State() { return state_; }
    QTimer &PollTimer() { return pollTimer_; } // Timer4, paused around every command

    // Communication monitor texts: the command last sent (lblTr) and the last
    // completed reply (txtRs).
    QString TransmittedText() const { return transmitted_; }
    void SetTransmittedText(const QString &command);
    QString ReceivedText() const { return received_; }

    // Each read command sent gets the next number; ReadFinished names it.
    quint64 LastReadSerial() const { return readSerial_; }

    QTimer Timer3; // reply time-out
    QTimer Timer2; // clears the "Status" panel

signals:
    // AwaitingReply or ReplyReady changed; the reply waits test again.
    void ReplyStateChanged();
    // The read with this number has ended: its data part, empty when it failed.
    // Emitted before the ReplyStateChanged of the same change, so a waiting routine
    // keeps its own reply even when another read follows before it resumes.
    void ReadFinished(quint64 serial, const QString &replyText);
    void TransmittedTextChanged(const QString &text);
    void ReceivedTextChanged(const QString &text);
    // Received characters, unstripped, while live update is off (the terminal pane).
    void TerminalTextReceived(const QString &chunk);
    // The port was opened or closed by the Port Open command or lost with its device:
    // indicator, menu check and connect-time clock follow.
    void PortSwitched(bool open);

private:
    void onComm(int event);
    void receivePath();
    void replyTimedOut();
    void endReadAsFailed();
    void writeCharacters(const QString &text);
    void showEventMessage(const QString &eventText, const QString &errorText);
    void setReceivedText(const QString &text);

    AppState &state_;
    SerialComponent &port_;
    OperatorDialogs &dialogs_;
    StatusPanels &panels_;
    QTimer &pollTimer_;
    QString transmitted_;
    QString received_;
    quint64 readSerial_ = 0;
};
