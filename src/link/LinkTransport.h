#pragma once
// The only path between the program and the meter: puts one command on the line,
// cuts the characters that come back into reply lines, takes the one its read asked
// for, gives up after the reply time-out, reports the port's line and error events,
// and opens and closes the port on the operator's request.
//
// The wire side of the conversation rule lives here. The link keeps its own state
// (closed, idle, awaiting a reply, settling, ended) and nobody else changes it:
// - a command is never sent while a read awaits its reply;
// - every wait ends: reply taken, reply rejected, time-out, port closed, device lost,
//   or the program ending;
// - each read gets its own reply or a failure, never another read's data. Replies
//   carry no tag, but a meter answers its commands in order (one late answer delays
//   every answer after it) and a reply's length is its read's count. So:
//   * a read that did not get its own reply leaves the line in doubt, and the line
//     is held (settling) until it has been quiet for Timing::SettleIntervalMs()
//     since its last character;
//   * characters already waiting when a read is about to leave are not its reply;
//   * a reply line that comes while no read awaits one puts the line in doubt;
//   * before the first read on a line in doubt, the link sends a read of its own
//     whose count no read since the line was last in step has used (the marker).
//     Every reply before the marker's is an earlier read's late answer and is
//     dropped ("The replies are out of step with the commands"); the marker's own
//     reply shows the line in step again, and the read goes out. A marker without
//     its reply fails the read, as a read without its own would;
// - after End() nothing more goes on the wire and the port is never opened again.
// Which routine talks to the meter is the Conversation's (one routine at a time, a
// lost port ends it). Status texts, the port's state and the monitor's texts go out
// as signals.

#include "common/StatusPanel.h"
#include "link/ReplyAssembler.h"
#include "link/TransmitDrain.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

class OperatorDialogs;
class SerialComponent;

class LinkTransport : public QObject
{
    Q_OBJECT
public:
    // Settling: a read did not get its own reply, and its reply may still come.
    enum class State { Closed, Idle, AwaitingReply, Settling, Ended };

    // How one exchange ended.
    struct Reply
    {
        enum class Outcome {
            Data,   // the read's own reply (or a write command that left)
            Failed, // time-out or a reply that is not the one asked for
            Gone,   // the port is closed or lost, or the program is ending
        };
        Outcome outcome = Outcome::Gone;
        QString data;   // the data part, for Data
        // Why the read failed, for Failed: the reply it refused, or the replies out of
        // step; empty for a time-out on a line in step. What a record of the read
        // says, whatever the "Status" panel shows meanwhile.
        QString reason;
    };

    // The Status text of a read that found the replies out of step with the commands.
    static QString OutOfStepText() { return QStringLiteral("The replies are out of step with the commands"); }

    LinkTransport(SerialComponent &port, OperatorDialogs &dialogs, QObject *parent = nullptr);

    static QString ReadPrefix() { return QStringLiteral("M3002:"); }
    static QString WritePrefix() { return QStringLiteral("M3000:"); }

    State CurrentState() const;
    bool PortOpen() const;

    // The interface the replies are cut for (RS-232 or RS-485). It is kept here only:
    // the settings, the port dialog and the panel read and set it through the link.
    void SetInterfaceRS232(bool rs232) { assembler_.SetInterfaceRS232(rs232); }
    bool InterfaceRS232() const { return assembler_.InterfaceRS232(); }

    // While live update runs, reads that fail are counted and only every tenth in a
    // row is reported; a reply taken starts the count again. Switching resets it.
    void SetCountFailures(bool counting);
    int FailureCount() const { return failureCount_; }

    // Puts one command on the line: every character in a write of its own, then 0x1A,
    // and a carriage return after write commands. A command whose fifth character is
    // not "0" is a read that expects a reply. Sends nothing and returns false while the
    // port is closed, a read awaits its reply, the line settles or the link has ended.
    bool SendCommand(const QString &command);

    // Waits until the line is free (no read awaits its reply, the line has settled),
    // sends the command and shows it in the monitor; a read then waits for its own
    // reply.
    Reply Exchange(const QString &command);
    // No read awaits its reply and the line is not settling: a command may leave.
    bool LineFree() const;
    // A read has failed, or a reply came unasked, and no marker has shown the line
    // in step since: the next read is preceded by a marker.
    bool InDoubt() const { return doubt_; }

    // Opens the port when it is closed and shows it so; a refusal is reported. True
    // when the port is open afterwards. Never once the link has ended.
    bool Open();
    // Closes the port when it is open, as Port Open's own close (indicator, menu
    // check, "Settings" panel and clock follow); a read in flight ends as gone.
    void Close();
    // The Port Open command: inverts the port's open state and shows it.
    void mnuOpen_Click();
    // Keys typed in the terminal pane, byte for byte, when the port is open and the
    // link has not ended; the caller keeps them back while the line is not free.
    void SendKeys(const QByteArray &keys);
    // Before the port closes on purpose: lets what the port still holds go out,
    // asking the operator at each deadline (TransmitDrain).
    TransmitDrain::Outcome DrainTransmit(int deadlineMs);
    // Closes the port (serial error Cancel, the window's close). A read in flight
    // ends as gone.
    void ClosePortOnly();
    // The window's close is accepted: every wait ends and the link stays silent.
    void End();

    // Communication monitor texts: the command last sent (lblTr) and the last
    // completed reply line (txtRs).
    QString TransmittedText() const { return transmitted_; }
    QString ReceivedText() const { return received_; }

    // A short result in the "Status" panel: "Status: " and the text, cleared after
    // the status interval.
    void ShowStatus(const QString &text);

signals:
    void StateChanged();
    void PanelText(StatusPanel panel, const QString &text);
    // The text the "Status" panel has just been given after its caption (a short
    // result, a line event or error), for a reader with no panel of its own.
    void StatusShown(const QString &text);
    // The port was opened or closed (by the operator, an error's Cancel, a lost
    // device): indicator, menu check and connect-time clock follow.
    void PortSwitched(bool open);
    // The port closed without the operator's Port Open command.
    void PortLost();
    void TransmittedTextChanged(const QString &text);
    void ReceivedTextChanged(const QString &text);
    // Every received chunk as it came, unstripped (the terminal pane).
    void Received(const QString &chunk);
    // The read with this number has ended; each wait takes the end of its own read.
    void ReadFinished(quint64 serial, const LinkTransport::Reply &reply);

private:
    void settled();
    Reply exchangeOne(const QString &command);
    QString markerCommand() const;
    // Waits while a read awaits its reply or the line settles; true when the line is
    // then free (idle, the port open).
    bool waitForFreeLine();
    void finishRead(Reply::Outcome outcome, const QString &data = {}, const QString &reason = {});
    // A time-out: "No connection!", at every tenth in a row while counting. It has no
    // reason of its own, but a marker's says the replies were out of step.
    void readFailed();
    void judgeLine(const QString &line);
    void startAfresh();
    void onComm(int event);
    void receivePath();
    void replyTimedOut();
    void portClosed(bool lost);
    void writeCharacters(const QString &text);
    void showEventMessage(const QString &eventText, const QString &errorText);
    void setReceivedText(const QString &text);

    SerialComponent &port_;
    OperatorDialogs &dialogs_;
    ReplyAssembler assembler_;
    State state_ = State::Idle; // Idle stands for Closed while the port is closed
    int expectedBytes_ = 0;
    quint64 readSerial_ = 0;    // number of the last read sent
    bool countFailures_ = false;
    bool failureSeen_ = false;
    int failureCount_ = 0;
    QString transmitted_;
    QString received_;
    bool doubt_ = false;
    bool marking_ = false;       // the read awaiting its reply is a marker
    bool lateDropped_ = false;   // the marker has dropped an earlier read's answer
    QSet<int> countsInDoubt_;    // counts read since the line was last in step
    QTimer Timer3; // reply time-out
    QTimer Timer2; // clears the "Status" panel
    QTimer settle_; // a suspect line's quiet interval
};
