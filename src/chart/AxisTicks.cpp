/*
 * Picks a round step for a span, then lists the multiples of that step inside it with their
 * labels. The three axis kinds differ in how they choose the step, whether they shift it to local
 * time and how they write a value; they share the one loop that places the ticks.
 */
#include "chart/AxisTicks.h"

#include <QDateTime>

#include <cmath>

namespace AxisTicks {

namespace {

// The steps of a time axis, in seconds.
constexpr double TimeSteps[] = {1,    2,    5,     10,    15,    30,    60,     120,    300,    600,
                                900,  1800, 3600,  7200,  10800, 21600, 43200,  86400,  172800, 604800,
                                1209600, 2592000};

// Takes the first of 1, 2, 5 or 10 times a power of ten that is no smaller than the width shared
// among most - 1 gaps. Width 7 with most 6 gives 1.4, so the step is 2. The width must be above 0
// for the logarithm.
double roundStep(double width, int most)
{
    const double rough = width / std::max(1, most - 1);
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (double factor : {1.0, 2.0, 5.0, 10.0})
        if (factor * power >= rough) return factor * power;
    // Covers a rough step that rounding in the logarithm leaves just above ten times the power.
    return 10 * power;
}

// An hour with most 7 allows 6 gaps: 300 s would need 12, 600 s needs 6, so the ticks stand 10
// minutes apart.
double timeStep(double seconds, int most)
{
    for (double step : TimeSteps)
        if (seconds / step <= std::max(1, most - 1)) return step;
    // Beyond a month a step: round numbers of days.
    return 86400 * roundStep(seconds / 86400, most);
}

// The multiples of `step` from `first` inside the span, shifted by `offset`.
template <typename Label>
QList<Tick> multiples(const Span &span, double step, double offset, int most, Label label)
{
    QList<Tick> ticks;
    // Written as a negation so that a step that is not a number is turned away too.
    if (!(step > 0) || !std::isfinite(span.low) || !std::isfinite(span.high)) return ticks;
    // The first multiple at or above the low end: low 12 with step 5 gives k = 3, value 15. The
    // small allowance keeps a multiple that rounding puts just below the low end.
    double k = std::ceil((span.low + offset) / step - 1e-9);
    // Each value is worked out from k, so rounding errors don't add up along the axis. The count
    // test ends the loop even where the step is too small to change the value.
    for (double value = k * step - offset; value <= span.high + 1e-9 * step && ticks.size() <= most; value = ++k * step - offset)
        ticks.append({value, label(value, step)});
    return ticks;
}

QString twoDigits(qint64 value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

} // namespace

QList<Tick> Numbers(const Span &span, int most)
{
    // No width means no step to find, so the one value gets a single tick.
    if (!(span.Width() > 0)) return {{span.low, QString::number(span.low, 'g', 6)}};
    const double step = roundStep(span.Width(), most);
    // Step 0.2 gives floor(-0.7) = -1 and one decimal; step 50 gives none. The small term keeps
    // 0.01 at two decimals if its logarithm comes out just under -2.
    const int decimals = std::max(0, int(-std::floor(std::log10(step) + 1e-9)));
    return multiples(span, step, 0, most, [decimals](double value, double step) {
        // -0 reads as 0.
        const double shown = std::abs(value) < step * 1e-6 ? 0.0 : value;
        return QString::number(shown, 'f', decimals);
    });
}

QList<Tick> ClockTimes(const Span &span, int most)
{
    // The span is in milliseconds but the step table is in seconds, hence both conversions. With
    // local time two hours ahead of UTC, a 6 h step falls at 22:00 and 04:00 UTC, which reads
    // 00:00 and 06:00.
    const double stepMs = timeStep(span.Width() / 1000.0, most) * 1000.0;
    // Round in local time: an hour's step falls on the hour of the clock on the wall.
    const double offsetMs =
        QDateTime::fromMSecsSinceEpoch(qint64(span.low)).offsetFromUtc() * 1000.0;
    const QString format = stepMs < 60000 ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm");
    return multiples(span, stepMs, offsetMs, most, [format](double value, double) {
        return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(value))).toString(format);
    });
}

QString ElapsedText(double seconds)
{
    // Rounded before it is split, so 59.6 s reads 00:01:00 and not 60 seconds.
    const qint64 whole = std::llround(seconds);
    const qint64 days = whole / 86400;
    const qint64 rest = whole % 86400;
    QString text = twoDigits(rest / 3600) + u':' + twoDigits(rest / 60 % 60) + u':' + twoDigits(rest % 60);
    return days > 0 ? QString::number(days) + QStringLiteral(" d ") + text : text;
}

QList<Tick> Elapsed(const Span &span, int most)
{
    const double step = timeStep(span.Width(), most);
    return multiples(span, step, 0, most, [](double value, double step) {
        const qint64 whole = std::llround(value);
        const qint64 days = whole / 86400;
        const qint64 rest = whole % 86400;
        // Steps this long are whole days counted from 0, so the clock part would read 00:00 on
        // each tick.
        if (step >= 86400) return QString::number(days) + QStringLiteral(" d");
        QString clock = twoDigits(rest / 3600) + u':' + twoDigits(rest / 60 % 60);
        if (step < 60) clock += u':' + twoDigits(rest % 60);
        return days > 0 ? QString::number(days) + QStringLiteral(" d ") + clock : clock;
    });
}

} // namespace AxisTicks
