#pragma once
// Meter routines one at a time, and the one owner of what a routine is. A routine
// runs at once when no other routine talks to the meter and no box waits for the
// operator. Otherwise an operator's command waits its turn and runs as soon as the
// conversation is free, in the order asked; a routine the program starts on its own
// (the poll tick) is skipped and comes again at its next tick. Nothing runs once the
// link has ended.
//
// Routines never nest inside each other's waits this way: a waiting routine keeps
// the conversation, and so does every message box it shows. A ReplyWait made inside
// a routine joins it; one made outside any routine (an operator's action in a dialog
// that is open between routines) is an operator routine of its own.
//
// A lost port (device gone, or closed by the operator or an error's Cancel) ends the
// routine under way: its remaining reads end at once, without reopening the port.
// A lost device also drops the commands queued behind that routine, and from then on
// no routine of the program's own opens the port: it stays closed until the operator
// opens it or gives a new command, which tries the port as every reader does.

#include <QList>
#include <QObject>
#include <functional>

class GuardedDialogs;
class LinkTransport;
class ReplyWait;

class Conversation : public QObject
{
    Q_OBJECT
public:
    enum class Origin { Operator, Program };

    Conversation(LinkTransport &link, GuardedDialogs &dialogs, QObject *parent = nullptr);

    // The link whose routines this conversation runs.
    LinkTransport &Link() const { return link_; }

    // Runs the routine now, or as said above. True when it ran now.
    bool Run(Origin origin, const std::function<void()> &routine);

    // Inside a routine: runs its modal dialog. While the dialog is open, each meter
    // access an operator's action in it makes is a new operator command: it tries the
    // port as every reader does, even after the routine has lost it, and reports
    // what failed.
    void WaitForOperator(const std::function<void()> &modal);

    // A routine is under way or a box is open.
    bool Busy() const;
    // A routine is under way.
    bool InRoutine() const { return depth_ > 0; }
    // A box is in front of the operator right now.
    bool BoxShown() const;
    // The routine under way has lost its port: its remaining steps end quietly.
    bool RoutineGivenUp() const { return InRoutine() && givenUp_; }
    // Operator routines waiting their turn.
    qsizetype Waiting() const { return waiting_.size(); }

signals:
    // No routine runs and no box is open any more: the program's own routines may
    // start again.
    void Free();
    void RoutineStarted();
    void RoutineEnded();

private:
    friend class ReplyWait;
    // The routine's bracket; nested brackets belong to the routine under way.
    void begin(Origin origin);
    void end();
    // Opens the port for the routine when it is closed and the routine may (the
    // operator sees a refusal). False when the port stays closed, or was lost or
    // closed during this routine.
    bool portReady();
    void portSwitched(bool open);
    void deviceLost();
    void checkFree();
    void runWaiting();

    LinkTransport &link_;
    GuardedDialogs &dialogs_;
    QList<std::function<void()>> waiting_;
    bool runScheduled_ = false;
    int depth_ = 0;
    int operatorDepth_ = -1; // the bracket depth of a routine waiting in its dialog
    Origin origin_ = Origin::Operator;
    bool givenUp_ = false;
    // A device was lost and neither the operator's Port Open nor a new operator
    // command has come since: nothing opens the port on its own.
    bool lost_ = false;
};
