#pragma once
// Waits that keep the window alive: each runs a nested event loop, so timer ticks,
// serial events and menu commands go on while a routine waits for the meter.

#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <functional>

class EventWait
{
public:
    // Processes events until ready() holds; ready() is tested again whenever `sender`
    // emits `signal`. Returns false when the wait was cut short: the program is
    // shutting down (AbortAll) or the sender was destroyed.
    template <typename Sender, typename Signal>
    static bool Until(const Sender *sender, Signal signal, const std::function<bool()> &ready);

    // As Until, but gives up after timeoutMs. Returns whether ready() held in the end.
    template <typename Sender, typename Signal>
    static bool UntilOrTimeout(const Sender *sender, Signal signal, const std::function<bool()> &ready,
                               int timeoutMs);

    // Processes events for the given time. Returns false when cut short by AbortAll.
    static bool For(int ms);

    // Ends every running wait and makes later waits return at once (program exit).
    static void AbortAll();
    static bool Aborted() { return aborted_; }
    // Lets waits run again after AbortAll (tests that shut a window down and go on).
    static void Reset() { aborted_ = false; }

private:
    static bool runLoop(QEventLoop &loop);
    inline static bool aborted_ = false;
};

template <typename Sender, typename Signal>
bool EventWait::Until(const Sender *sender, Signal signal, const std::function<bool()> &ready)
{
    if (aborted_) return false;
    if (ready()) return true;
    QEventLoop loop;
    bool senderGone = false;
    QObject::connect(sender, signal, &loop, [&] {
        if (ready()) loop.quit();
    });
    QObject::connect(sender, &QObject::destroyed, &loop, [&] {
        senderGone = true;
        loop.quit();
    });
    if (!runLoop(loop)) return false;
    return !senderGone;
}

template <typename Sender, typename Signal>
bool EventWait::UntilOrTimeout(const Sender *sender, Signal signal, const std::function<bool()> &ready,
                               int timeoutMs)
{
    if (aborted_) return false;
    if (ready()) return true;
    QEventLoop loop;
    QObject::connect(sender, signal, &loop, [&] {
        if (ready()) loop.quit();
    });
    bool senderGone = false;
    QObject::connect(sender, &QObject::destroyed, &loop, [&] {
        senderGone = true;
        loop.quit();
    });
    QTimer::singleShot(qMax(0, timeoutMs), &loop, &QEventLoop::quit);
    if (!runLoop(loop)) return false;
    return !senderGone && ready();
}
