#pragma once
// When the gateway polls: on absolute ticks, whole multiples of the interval on the
// system clock, so a slow poll or a busy moment never makes the schedule drift, and
// two gateways with the same interval poll in the same second. A poll that runs past
// a tick skips it rather than crowding two polls together.

#include <QtGlobal>

namespace PollSchedule {

// The first tick strictly after `nowMs` (milliseconds since the epoch).
qint64 NextTick(qint64 nowMs, qint64 intervalMs);

} // namespace PollSchedule
