/*
 * Cuts a line down to the points in view and, when they are many, to at most four per pixel
 * column, walking the points once from left to right. Both binary searches and the column runs
 * rely on points in increasing x.
 */
#include "chart/ColumnThinning.h"

#include <algorithm>
#include <cmath>

namespace ColumnThinning {

QList<QPointF> Thinned(const QList<QPointF> &points, const Span &x, int columns)
{
    const auto byX = [](const QPointF &point, double value) { return point.x() < value; };
    auto from = std::lower_bound(points.cbegin(), points.cend(), x.low, byX);
    if (from != points.cbegin()) --from;
    auto to = std::lower_bound(from, points.cend(), x.high, byX);
    if (to != points.cend()) ++to;
    const qsizetype first = from - points.cbegin();
    const qsizetype count = to - from;
    if (columns <= 0 || !(x.Width() > 0) || count <= 4 * qsizetype(columns)) return points.mid(first, count);

    const double width = x.Width() / columns;
    // Floor puts the neighbour left of the view in a negative column; cutting towards zero could
    // merge it into column 0.
    const auto column = [&](qsizetype i) { return qint64(std::floor((points[i].x() - x.low) / width)); };
    QList<QPointF> kept;
    // Two columns more than the view has, for the neighbours outside it.
    kept.reserve(4 * (columns + 2));
    const qsizetype end = first + count;
    qsizetype start = first;
    while (start < end) {
        const qint64 here = column(start);
        qsizetype last = start, low = start, high = start;
        while (last + 1 < end && column(last + 1) == here) {
            ++last;
            if (points[last].y() < points[low].y()) low = last;
            if (points[last].y() > points[high].y()) high = last;
        }
        // In x order, each point once.
        const qsizetype picks[4] = {start, std::min(low, high), std::max(low, high), last};
        // The four picks are in ascending order, so comparing with the previous one is enough to
        // drop repeats: a column with one point keeps it once.
        qsizetype previous = -1;
        for (qsizetype pick : picks) {
            if (pick == previous) continue;
            kept.append(points[pick]);
            previous = pick;
        }
        start = last + 1;
    }
    return kept;
}

} // namespace ColumnThinning
