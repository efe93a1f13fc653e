/*
 * Computes waits, ending whole-second intervals on a whole second of the system clock.
 */
#include "common/Timing.h"

#include <QDateTime>

namespace Timing {

int UntilRoundedDeadlineMs(int nominalMs)
{
    if (nominalMs <= 0 || nominalMs % 1000 != 0) return qMax(0, nominalMs);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qint64 target = now + nominalMs;
    qint64 rounded = (target / 1000) * 1000;
    // At 10.600 s, 1000 ms aims at 11.600, rounds to 12.000 and waits 1400 ms.
    if (target % 1000 >= 500) rounded += 1000;
    return static_cast<int>(qMax<qint64>(0, rounded - now));
}

} // namespace Timing
