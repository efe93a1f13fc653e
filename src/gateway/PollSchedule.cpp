/*
 * Finds poll times by integer division; the interval must not be zero.
 */
#include "gateway/PollSchedule.h"

qint64 PollSchedule::NextTick(qint64 nowMs, qint64 intervalMs)
{
    // At 2000 with interval 1000 this gives 3000.
    return (nowMs / intervalMs + 1) * intervalMs;
}
