/*
 * Works out what a new maximum flow does to the meter's settings, without talking to the meter.
 * Compute first refuses maxima that cannot form a ratio, then derives the factor, from it the
 * frequency, and separately the flow count. FitsInt32 guards both values that come from typed
 * input. The first failing check fills the refusal; with old factor 250000, old maximum 100 and
 * new maximum 120 the factor becomes 300000 and the frequency 300 Hz.
 */
#include "calibration/RescaleComputation.h"

#include "common/NumberText.h"

#include <cmath>
#include <limits>

namespace RescaleComputation {

namespace {

std::optional<qint32> FitsInt32(double value)
{
    if (!std::isfinite(value)) return std::nullopt;
    // Beyond the 64-bit range the rounding saturates; the 32-bit test below still holds.
    const qint64 rounded = NumberText::RoundHalfEven(value);
    // The limits apply after rounding: 2147483647.4 still fits, 2147483647.6 does not.
    if (rounded > std::numeric_limits<qint32>::max() || rounded < std::numeric_limits<qint32>::min())
        return std::nullopt;
    return static_cast<qint32>(rounded);
}

QString TryAgain(const QString &first)
{
    return first + QStringLiteral(" Can not calculate\r new Scaling Factor! Try again.");
}

} // namespace

Outcome Compute(const Inputs &in)
{
    Outcome out;
    // Written as a negation so that NaN is refused too; a test for <= 0 would let it through.
    if (!(in.newMaximum > 0)) {
        out.refusal = TryAgain(QStringLiteral("New Maximum Flow value has to be more than zero!"));
        return out;
    }
    if (!(in.oldMaximum > 0)) {
        out.refusal = TryAgain(QStringLiteral("Old Maximum Flow value has to be more than zero!"));
        return out;
    }

    // A huge new maximum against a tiny old one gives numbers the meter cannot hold.
    out.newFactor = FitsInt32(in.oldFactor * (in.newMaximum / in.oldMaximum));
    if (!out.newFactor) {
        out.refusal = QStringLiteral("New Scaling Factor is out of the range of the device!\r"
                                     " Change New Flow Rate value and try again.");
        return out;
    }
    // Taken from the rounded factor, so 250500 gives 250.5 and, by half to even, 250 Hz. A 32-bit
    // factor divided by 1000 cannot overflow the cast.
    out.newFrequency = static_cast<qint32>(NumberText::RoundHalfEven(*out.newFactor / 1000.0));
    // A maximum of 12.5 becomes 125 in tenths mode and 12 otherwise.
    const std::optional<qint32> count = FitsInt32(in.tenthsMode ? in.newMaximum * 10 : in.newMaximum);
    if (!count) {
        out.refusal = QStringLiteral("New Maximum Flow value is out of the range of the device!\r"
                                     " Decrease New Flow Rate value and try again.");
        return out;
    }
    out.newMaxCount = *count;

    // Both cut-offs are themselves allowed. A refusal here leaves the computed values in the
    // outcome.
    if (out.newFrequency > in.highCutoff) {
        out.refusal = QStringLiteral("New value of the Frequency: %1 is more than High Frequency Cut off: %2 Hz\r"
                                     " Decrease New Flow Rate value and try again.")
                          .arg(out.newFrequency)
                          .arg(in.highCutoff);
    } else if (out.newFrequency < in.lowCutoff) {
        out.refusal = QStringLiteral("New value of the Frequency: %1 is less than Low Frequency Cut off: %2 Hz\r"
                                     " Increase New Flow Rate value and try again.")
                          .arg(out.newFrequency)
                          .arg(in.lowCutoff);
    }
    return out;
}

} // namespace RescaleComputation
