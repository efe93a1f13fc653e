/*
 * Keeps a list of the nested loops now running, so that AbortAll can quit them all, while aborted_
 * turns later waits away before they enter a loop.
 */
#include "common/EventWait.h"

#include <QCoreApplication>
#include <QList>

namespace {
QList<QEventLoop *> &runningLoops()
{
    static QList<QEventLoop *> loops;
    return loops;
}
} // namespace

bool EventWait::runLoop(QEventLoop &loop)
{
    if (aborted_) return false;
    runningLoops().append(&loop);
    loop.exec();
    // The loop is a local of the caller, so its pointer must leave the list before this returns.
    runningLoops().removeOne(&loop);
    return !aborted_;
}

bool EventWait::For(int ms)
{
    if (aborted_) return false;
    QEventLoop loop;
    QTimer::singleShot(qMax(0, ms), &loop, &QEventLoop::quit);
    return runLoop(loop);
}

void EventWait::AbortAll()
{
    aborted_ = true;
    for (QEventLoop *loop : runningLoops()) loop->quit();
}
