#pragma once
// Minimum, maximum and mean of the points of a line inside a range of x, the figures a
// technician reads off the part of a chart in view.

#include "chart/PlotViewport.h"

#include <QList>
#include <QPointF>

struct SeriesStatistics
{
    qsizetype count = 0;
    double min = 0;
    double max = 0;
    double mean = 0;
    double sum = 0;

    // The points with x inside `x` (its ends included); `points` in increasing x.
    static SeriesStatistics Of(const QList<QPointF> &points, const Span &x);
    // Several lines taken as one (the pieces of a line broken by gaps).
    static SeriesStatistics Of(const QList<QList<QPointF>> &pieces, const Span &x);
};
