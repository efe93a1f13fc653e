#pragma once
// The points a line chart needs to look exactly as if it drew them all: only those
// in view (with the one either side, so the line runs on to the edge), and where a
// pixel column holds more than four, its first, lowest, highest and last in order.
// No spike disappears at any zoom, and a whole log costs no more to draw than the
// pixels it covers.

#include "chart/PlotViewport.h"

#include <QList>
#include <QPointF>

namespace ColumnThinning {

// `points` in increasing x; the view `x` drawn `columns` pixels wide.
QList<QPointF> Thinned(const QList<QPointF> &points, const Span &x, int columns);

} // namespace ColumnThinning
