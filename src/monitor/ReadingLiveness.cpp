/*
 * Holds one reason for how current the shown values are and signals when it changes. Poll, Update,
 * port and terminal events arrive separately; apart from a first failed poll, the bad ones go
 * through becomeStale, which weighs them against the reason held. Only a poll with every reply
 * leads back to Live, whatever the reason was before.
 */
#include "monitor/ReadingLiveness.h"

QString ReadingLiveness::Note(Reason reason)
{
    switch (reason) {
    case Reason::NotYetPolled: return QStringLiteral("Not live yet: start Update (Ctrl+U) to read the meter.");
    case Reason::Live: return {};
    case Reason::UpdateStopped: return QStringLiteral("Not live: Update stopped");
    case Reason::PortClosed: return QStringLiteral("Not live: the port is closed");
    case Reason::PortLost: return QStringLiteral("Not live: the port was lost. These are the last values read.");
    case Reason::PollFailed: return QStringLiteral("Not live: the last poll failed");
    case Reason::TerminalShown: return QStringLiteral("Not live: the terminal had the line");
    }
    return {};
}

void ReadingLiveness::PollEnded(bool everyReplyCame)
{
    if (everyReplyCame) set(Reason::Live);
    else if (reason_ == Reason::NotYetPolled) set(Reason::PollFailed); // Update runs: the hint is done
    else becomeStale(Reason::PollFailed);
}

void ReadingLiveness::UpdateSwitched(bool active)
{
    if (!active) becomeStale(Reason::UpdateStopped);
}

void ReadingLiveness::PortSwitched(bool open)
{
    if (!open) becomeStale(Reason::PortClosed);
}

void ReadingLiveness::PortLost()
{
    becomeStale(Reason::PortLost);
}

void ReadingLiveness::TerminalShown(bool shown)
{
    if (shown) becomeStale(Reason::TerminalShown);
}

void ReadingLiveness::becomeStale(Reason reason)
{
    // Nothing read yet is not stale: the hint to start stays.
    if (reason_ == Reason::NotYetPolled) return;
    // Depends on the order of the enum: after PortLost, a following UpdateStopped ranks lower and
    // changes nothing, while PollFailed gives way to PortClosed.
    if (reason_ == Reason::Live || reason > reason_) set(reason);
}

void ReadingLiveness::set(Reason reason)
{
    if (reason_ == reason) return;
    reason_ = reason;
    emit Changed();
}
