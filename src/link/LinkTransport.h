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
//   carry no tag, and a meter answers its commands in order, so one late answer
//   delays every answer after it. A read that did not get its own reply therefore
//   leaves the line in doubt, and the link uses every sign the line gives:
//   * the line is held (settling) until it has been quiet for
//     Timing::SettleIntervalMs() since its last character;
//   * characters already waiting when a read is about to leave are not its reply;
//   * while in doubt, a reply far later than the turnaround seen since the port
//     opened is an earlier read's late answer, and a reply is taken only once the
//     line has then stayed quiet for the settle interval (confirming): anything
//     more arriving shows the replies are out of step with the commands;
//   * a reply line that comes while no read awaits one puts the line in doubt;
//   a read that finds the line out of step fails, and the line is held as above;
// - after End() nothing more goes on the wire and the port is never opened again.
// Which routine talks to the meter is the Conversation's (one routine at a time, a
// lost port ends it). Status texts, the port's state and the monitor's texts go out
// as signals.

#include "common/StatusPanel.h"
#include "link/ReplyAssembler.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

class Conversation;
class OperatorDialogs;
class SerialComponent;

class LinkTransport : public QObject
{
    Q_OBJECT
public:
    // Settling: a read did not get its own reply, and its reply may still come.
    // Confirming: a read in doubt has a reply that fits; it is taken once the line
    // has stayed quiet for the settle interval.
    enum class State { Closed, Idle, AwaitingReply, Confirming, Settling, Ended };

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
        QString reason; // why the reply was refused, for Failed; empty for a time-out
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
    // A read has failed and no reply since has been confirmed by a quiet line: the
    // next reply is taken only once the line has stayed quiet after it.
    bool InDoubt() const { return doubt_; }

    // The conversation that runs the meter routines on this link (set by it).
    Conversation *Talk() const { return talk_; }

    // The Port Open command: inverts the port's open state and shows it.
    void mnuOpen_Click();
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
    friend class Conversation;
    void settled();
    void quietTimeUp();
    bool readOpen() const { return state_ == State::AwaitingReply || state_ == State::Confirming; }
    void finishRead(Reply::Outcome outcome, const QString &data = {}, const QString &reason = {});
    void readFailed(const QString &reason = {});
    void judgeLine(const QString &line);
    void takeReply(const QString &data);
    void lineOutOfStep();
    int lateReplyLimitMs() const;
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
    Conversation *talk_ = nullptr;
    bool countFailures_ = false;
    bool failureSeen_ = false;
    int failureCount_ = 0;
    QString transmitted_;
    QString received_;
    bool doubt_ = false;
    QString confirming_;          // the data of the reply being confirmed
    qint64 confirmingTurnaroundMs_ = 0;
    QElapsedTimer sent_;          // since the awaited read left
    qint64 slowestTurnaroundMs_ = -1; // of the replies the line vouched for since the port opened
    qint64 refusedTurnaroundMs_ = -1; // a reply refused as late, until the line shows whether it was
    QTimer Timer3; // reply time-out
    QTimer Timer2; // clears the "Status" panel
    QTimer quiet_; // the line's quiet interval: settling, or confirming a reply
};
