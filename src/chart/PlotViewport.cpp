/*
 * Holds the data's extent and the view on it, and passes changed views through one clamp that
 * keeps them inside the data.
 */
#include "chart/PlotViewport.h"

#include <algorithm>

// Keeps the width where it fits and slides the view back: 8 to 12 on data 0 to 10 becomes 6 to 10.
Span PlotViewport::clamped(Span view, const Span &data)
{
    const double width = std::min(view.Width(), data.Width());
    const double low = std::clamp(view.low, data.low, data.high - width);
    return {low, low + width};
}

void PlotViewport::SetData(Span x, Span y, double minWidthX)
{
    minWidthX_ = minWidthX;
    dataX_ = x;
    dataY_ = y;
    Reset();
}

void PlotViewport::UpdateData(Span x, Span y)
{
    dataX_ = x;
    dataY_ = y;
    x_ = clamped(x_, dataX_);
    y_ = yChosen_ ? clamped(y_, dataY_) : dataY_;
}

void PlotViewport::Reset()
{
    x_ = dataX_;
    y_ = dataY_;
    yChosen_ = false;
}

void PlotViewport::ZoomX(double factor, double anchor)
{
    if (factor <= 0) return;
    // Capped at the data's width, or the clamp below could get a lower bound above its upper one.
    const double least = std::min(minWidthX_, dataX_.Width());
    const double width = std::clamp(x_.Width() * factor, least, dataX_.Width());
    // View 0 to 100, anchor 25, factor 0.5: the share is 0.25 and the new view 12.5 to 62.5.
    const double share = x_.Width() > 0 ? (anchor - x_.low) / x_.Width() : 0.5;
    const double low = anchor - share * width;
    x_ = clamped({low, low + width}, dataX_);
}

void PlotViewport::ZoomTo(Span x, Span y)
{
    if (x.high < x.low) std::swap(x.low, x.high);
    if (y.high < y.low) std::swap(y.low, y.high);
    const double least = std::min(minWidthX_, dataX_.Width());
    if (x.Width() < least) {
        const double middle = (x.low + x.high) / 2;
        x = {middle - least / 2, middle + least / 2};
    }
    x_ = clamped(x, dataX_);
    // The full extent doesn't count as a choice, so y goes on following the data.
    if (y.Width() > 0 && y != dataY_) {
        y_ = clamped(y, dataY_);
        yChosen_ = true;
    }
}

void PlotViewport::Pan(double dx, double dy)
{
    x_ = clamped({x_.low + dx, x_.high + dx}, dataX_);
    y_ = clamped({y_.low + dy, y_.high + dy}, dataY_);
}
