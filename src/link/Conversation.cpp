#include "link/Conversation.h"

#include "common/GuardedDialogs.h"
#include "link/LinkTransport.h"

#include <QTimer>
#include <utility>

Conversation::Conversation(LinkTransport &link, GuardedDialogs &dialogs, QObject *parent)
    : QObject(parent), link_(link), dialogs_(dialogs)
{
    connect(&link_, &LinkTransport::PortSwitched, this, &Conversation::portSwitched);
    connect(&link_, &LinkTransport::PortLost, this, &Conversation::deviceLost);
    connect(&dialogs_, &GuardedDialogs::BoxesClosed, this, &Conversation::checkFree);
}

bool Conversation::Busy() const
{
    return InRoutine() || dialogs_.BoxOpen();
}

bool Conversation::BoxShown() const
{
    return dialogs_.BoxShown();
}

bool Conversation::Run(Origin origin, const std::function<void()> &routine)
{
    if (link_.CurrentState() == LinkTransport::State::Ended) return false;
    if (Busy()) {
        if (origin == Origin::Operator) waiting_.append(routine);
        return false;
    }
    begin(origin);
    routine();
    end();
    return true;
}

void Conversation::WaitForOperator(const std::function<void()> &modal)
{
    const int outer = std::exchange(operatorDepth_, depth_);
    modal();
    operatorDepth_ = outer;
}

void Conversation::begin(Origin origin)
{
    if (depth_ == operatorDepth_) givenUp_ = false; // an operator's action in the routine's dialog
    if (depth_++ > 0) return;
    origin_ = origin;
    givenUp_ = false;
    emit RoutineStarted();
}

void Conversation::end()
{
    if (depth_ == 0 || --depth_ > 0) return;
    emit RoutineEnded();
    checkFree();
}

bool Conversation::portReady()
{
    if (link_.CurrentState() == LinkTransport::State::Ended || givenUp_) return false;
    if (!link_.PortOpen()) {
        // After a lost device only the operator opens the port again.
        if (!lost_ || origin_ == Origin::Operator) link_.Open();
        if (!link_.PortOpen()) {
            if (InRoutine()) givenUp_ = true;
            return false;
        }
    }
    return true;
}

void Conversation::portSwitched(bool open)
{
    if (open) lost_ = false;
    else if (InRoutine()) givenUp_ = true;
}

void Conversation::deviceLost()
{
    if (InRoutine()) givenUp_ = true;
    // What was asked for before the loss was meant for the line that has gone.
    waiting_.clear();
    lost_ = true;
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
