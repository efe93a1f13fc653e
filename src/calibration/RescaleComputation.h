#pragma once
// The arithmetic of a full-scale rescale: the factor changes in the proportion of the
// maximum flow, so the meter's pulses per litre stay the same, and the new full-scale
// frequency has to lie between the meter's frequency cut-offs. Double precision, the
// division first, every rounding to the nearest integer with a half to the even one.

#include <QString>
#include <QtGlobal>
#include <optional>

namespace RescaleComputation {

struct Inputs
{
    double newMaximum = 0; // litres per second, as typed
    double oldMaximum = 0; // as shown (one decimal in TenthsMode)
    double oldFactor = 0;
    bool tenthsMode = false;
    qint32 highCutoff = 0; // Hz
    qint32 lowCutoff = 0;  // Hz
};

struct Outcome
{
    // The new factor, once it could be computed and fits a signed 32-bit value: the
    // panel shows it, also when a later check refuses it.
    std::optional<qint32> newFactor;
    qint32 newFrequency = 0;  // Hz
    qint32 newMaxCount = 0;   // in the unit of MaxFlow (tenths in TenthsMode)
    // Why the rescale stops here, the panel staying open; empty when it may go on.
    QString refusal;

    bool Accepted() const { return refusal.isEmpty(); }
};

Outcome Compute(const Inputs &inputs);

} // namespace RescaleComputation
