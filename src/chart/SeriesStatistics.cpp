/*
 * Gathers count, extremes and mean in one pass over the points in a range, jumping to the first by
 * binary search.
 */
#include "chart/SeriesStatistics.h"

#include <algorithm>

SeriesStatistics SeriesStatistics::Of(const QList<QPointF> &points, const Span &x)
{
    return Of(QList<QList<QPointF>>{points}, x);
}

SeriesStatistics SeriesStatistics::Of(const QList<QList<QPointF>> &pieces, const Span &x)
{
    SeriesStatistics s;
    const auto byX = [](const QPointF &point, double value) { return point.x() < value; };
    for (const QList<QPointF> &points : pieces) {
        auto it = std::lower_bound(points.cbegin(), points.cend(), x.low, byX);
        for (; it != points.cend() && it->x() <= x.high; ++it) {
            const double y = it->y();
            // The first point replaces the starting 0, which would otherwise pass for a value.
            s.min = s.count == 0 ? y : std::min(s.min, y);
            s.max = s.count == 0 ? y : std::max(s.max, y);
            s.sum += y;
            ++s.count;
        }
    }
    // Pooled over the pieces, so longer ones weigh more; without points the mean stays 0.
    if (s.count > 0) s.mean = s.sum / double(s.count);
    return s;
}
