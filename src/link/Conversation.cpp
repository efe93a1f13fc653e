#include "link/Conversation.h"

#include "common/GuardedDialogs.h"
#include "link/LinkTransport.h"

#include <QTimer>

Conversation::Conversation(LinkTransport &link, GuardedDialogs &dialogs, QObject *parent)
    : QObject(parent), link_(link), dialogs_(dialogs)
{
    connect(&link_, &LinkTransport::RoutineEnded, this, &Conversation::checkFree);
    connect(&dialogs_, &GuardedDialogs::BoxesClosed, this, &Conversation::checkFree);
}

bool Conversation::Busy() const
{
    return link_.InRoutine() || dialogs_.BoxOpen();
}

bool Conversation::Run(Origin origin, const std::function<void()> &routine)
{
    if (link_.CurrentState() == LinkTransport::State::Ended) return false;
    if (Busy()) {
        if (origin == Origin::Operator) waiting_.append(routine);
        return false;
    }
    link_.BeginRoutine();
    routine();
    link_.EndRoutine();
    return true;
}

void Conversation::checkFree()
{
    if (Busy()) return;
    if (link_.CurrentState() == LinkTransport::State::Ended) {
        waiting_.clear();
        return;
    }
    if (!waiting_.isEmpty()) {
        // The waiting command runs from the event loop, after the routine that
        // kept it waiting has returned.
        if (!runScheduled_) {
            runScheduled_ = true;
            QTimer::singleShot(0, this, &Conversation::runWaiting);
        }
        return;
    }
    emit Free();
}

void Conversation::runWaiting()
{
    runScheduled_ = false;
    if (waiting_.isEmpty()) {
        checkFree();
        return;
    }
    if (Busy()) return; // checkFree runs again when the conversation is free
    const std::function<void()> next = waiting_.takeFirst();
    Run(Origin::Operator, next);
}
