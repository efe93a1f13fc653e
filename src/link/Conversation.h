#pragma once
// Meter routines one at a time. A routine runs at once when no other routine talks to
// the meter and no box waits for the operator. Otherwise an operator's command waits
// its turn and runs as soon as the conversation is free, in the order asked; a
// routine the program starts on its own (the poll tick) is skipped and comes again at
// its next tick. Nothing runs once the link has ended.
//
// Routines never nest inside each other's waits this way: a waiting routine keeps
// the conversation, and so does every message box it shows.

#include <QList>
#include <QObject>
#include <functional>

class GuardedDialogs;
class LinkTransport;

class Conversation : public QObject
{
    Q_OBJECT
public:
    enum class Origin { Operator, Program };

    Conversation(LinkTransport &link, GuardedDialogs &dialogs, QObject *parent = nullptr);

    // Runs the routine now, or as said above. True when it ran now.
    bool Run(Origin origin, const std::function<void()> &routine);

    // A routine is under way or a box is open.
    bool Busy() const;
    // Operator routines waiting their turn.
    qsizetype Waiting() const { return waiting_.size(); }

signals:
    // No routine runs and no box is open any more: the program's own routines may
    // start again.
    void Free();

private:
    void checkFree();
    void runWaiting();

    LinkTransport &link_;
    GuardedDialogs &dialogs_;
    QList<std::function<void()>> waiting_;
    bool runScheduled_ = false;
};
