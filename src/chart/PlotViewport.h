#pragma once
// What part of a chart's data is in view, and how zooming and panning move it. The
// view never leaves the data's extent and never grows past it; a zoom keeps the
// point under the pointer where it is, as a technician expects of a plotter.

#include <QtGlobal>

// A closed range of values on one axis.
struct Span
{
    double low = 0;
    double high = 1;
    double Width() const { return high - low; }
    bool Contains(double value) const { return value >= low && value <= high; }
    bool operator==(const Span &) const = default;
};

class PlotViewport
{
public:
    // The data's extent; the view shows it whole. `minWidthX` is the narrowest view
    // on the x axis (a few samples: a narrower one shows nothing more).
    void SetData(Span x, Span y, double minWidthX);
    // The data's extent changed (new points) while the view is held: its x stays
    // where it is (within the new extent); its y follows the data unless the
    // operator chose it with a rectangle.
    void UpdateData(Span x, Span y);
    void Reset();

    const Span &X() const { return x_; }
    const Span &Y() const { return y_; }
    const Span &DataX() const { return dataX_; }
    const Span &DataY() const { return dataY_; }
    bool Zoomed() const { return x_ != dataX_ || y_ != dataY_; }

    // Narrower (factor below 1) or wider on the x axis, `anchor` staying in place.
    void ZoomX(double factor, double anchor);
    // The view of a dragged rectangle; a rectangle narrower than the least width
    // widens to it around its middle.
    void ZoomTo(Span x, Span y);
    // Moves the view by the given amounts of data, stopping at the data's edges.
    void Pan(double dx, double dy);

private:
    static Span clamped(Span view, const Span &data);

    Span dataX_, dataY_;
    Span x_, y_;
    double minWidthX_ = 0;
    bool yChosen_ = false;
};
