#pragma once
// The rows of kavrin-cli watch keep to absolute ticks: row k is due k intervals after
// the first, whatever each poll took, so the interval holds on average instead of
// growing by every poll's own time. A poll that ends after the next tick skips the
// ticks it missed: the next row waits for the tick after, and rows never bunch up.

#include <QtGlobal>

namespace WatchTicks {

// The wait from `elapsedMs` (since the first row's tick) to the first tick after it.
inline qint64 WaitMs(qint64 elapsedMs, qint64 intervalMs)
{
    if (intervalMs <= 0) return 0;
    if (elapsedMs < 0) return -elapsedMs;
    return (elapsedMs / intervalMs + 1) * intervalMs - elapsedMs;
}

} // namespace WatchTicks
