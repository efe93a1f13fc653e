#pragma once
// Where an axis puts its ticks and what they read: at round numbers (1, 2 or 5 times
// a power of ten), at round clock times (every 10 s, 1 min, 10 min, 1 h ...) and at
// round lengths of time since a start. A chart that ticks at 02:56, 02:58, 03:01 makes
// the reader do sums; these never do.

#include "chart/PlotViewport.h"

#include <QList>
#include <QString>

namespace AxisTicks {

struct Tick
{
    double value = 0;
    QString label;
    bool operator==(const Tick &) const = default;
};

// Round numbers inside `span`, at most `most` of them (and at least two when the span
// is wider than nothing); labels carry as many decimals as the step needs.
QList<Tick> Numbers(const Span &span, int most);

// Round local clock times inside `span` (milliseconds since the epoch), at most `most`
// of them: "HH:mm:ss" below a minute's step, "HH:mm" from there on.
QList<Tick> ClockTimes(const Span &span, int most);

// Round lengths of time inside `span` (seconds since a start): "hh:mm" or
// "hh:mm:ss" within the first day, "2 d 06:00" after it, "3 d" for whole days.
QList<Tick> Elapsed(const Span &span, int most);

// A length of time as the elapsed axis writes it, to the second ("1 d 05:30:00").
QString ElapsedText(double seconds);

} // namespace AxisTicks
