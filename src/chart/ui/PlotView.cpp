/*
 * Draws curves with ticks, legend and a cursor, and turns mouse, wheel and key input into zooming
 * and panning. SetCurves gives the viewport its extents; the input handlers change the viewport,
 * and changed() then schedules a repaint and tells listeners. No geometry is stored: layout()
 * works it out from the target, the font and the view, so painting, hit tests and pixel
 * conversions agree. Render draws the screen, the image and the PDF page alike.
 */
#include "chart/ui/PlotView.h"

#include "chart/ColumnThinning.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr double WheelStep = 0.8;   // a notch of the wheel narrows the view by a fifth
constexpr double KeyZoom = 0.5;     // + and - halve and double the view
constexpr double KeyPan = 0.1;      // an arrow moves the view a tenth of its width
constexpr int LeastDragPixels = 5;  // a shorter drag is a click
constexpr double YMargin = 0.05;    // room above and below the lines

// The colours of the lines, chosen to stand out from the plot's face and from each
// other on a light face and on a dark one.
const QColor LightLines[] = {QColor(0x1f, 0x5f, 0xbf), QColor(0xc2, 0x41, 0x0c), QColor(0x15, 0x80, 0x3d),
                             QColor(0x7e, 0x22, 0xce)};
const QColor DarkLines[] = {QColor(0x6c, 0xb6, 0xff), QColor(0xff, 0x9f, 0x43), QColor(0x4a, 0xde, 0x80),
                            QColor(0xc0, 0x84, 0xfc)};

// Share 0 gives `a` and 1 gives `b`; transparency isn't carried over.
QColor Blend(const QColor &a, const QColor &b, double share)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * share),
                            float(a.greenF() + (b.greenF() - a.greenF()) * share),
                            float(a.blueF() + (b.blueF() - a.blueF()) * share));
}

struct Colours
{
    QColor face, text, grid, axis, cursor, band;
    // Points into one of the two tables of four above, so it is indexed with c % 4 and a fifth
    // curve repeats the first colour.
    const QColor *lines;
};

// For paper the palette is left aside, so a dark desktop theme still prints black on white. Grid
// and axis are mixed from face and text, and so keep their contrast on either face.
Colours ColoursOf(const QPalette &palette, bool paper)
{
    const QColor face = paper ? QColor(Qt::white) : palette.color(QPalette::Base);
    const QColor text = paper ? QColor(Qt::black) : palette.color(QPalette::Text);
    const bool dark = face.lightness() < 128;
    QColor band = paper ? QColor(0x1f, 0x5f, 0xbf) : palette.color(QPalette::Highlight);
    return {face, text, Blend(face, text, 0.16), Blend(face, text, 0.7), Blend(face, text, 0.85), band,
            dark ? DarkLines : LightLines};
}

Span DataSpanY(const QList<PlotView::Curve> &curves)
{
    double low = 0, high = 0;
    bool any = false;
    for (const PlotView::Curve &curve : curves)
        for (const QList<QPointF> &piece : curve.pieces)
            for (const QPointF &point : piece) {
                low = any ? std::min(low, point.y()) : point.y();
                high = any ? std::max(high, point.y()) : point.y();
                any = true;
            }
    if (!any) return {0, 1};
    // A flat line still needs a height, because the pixel conversions divide by it: points all at
    // 50 get 45 to 55, points all at 0 get -1 to 1.
    if (high - low < 1e-9 * std::max(1.0, std::abs(high))) {
        const double room = std::max(1.0, std::abs(high) * 0.1);
        return {low - room, high + room};
    }
    const double margin = (high - low) * YMargin;
    return {low - margin, high + margin};
}

// Looks only at the two ends of each piece, so points must be in increasing x. A single x value
// gets half a unit on either side to keep the width above 0.
Span DataSpanX(const QList<PlotView::Curve> &curves)
{
    double low = 0, high = 0;
    bool any = false;
    for (const PlotView::Curve &curve : curves)
        for (const QList<QPointF> &piece : curve.pieces) {
            if (piece.isEmpty()) continue;
            low = any ? std::min(low, piece.front().x()) : piece.front().x();
            high = any ? std::max(high, piece.back().x()) : piece.back().x();
            any = true;
        }
    if (!any) return {0, 1};
    return high > low ? Span{low, high} : Span{low - 0.5, high + 0.5};
}

} // namespace

// The places of one drawing in the target's coordinates; valid only for the target, font and view
// it was worked out from.
struct PlotView::Layout
{
    QRectF plot;
    QRectF title;
    QList<AxisTicks::Tick> xTicks, yTicks;
    double legendTop = 0;
};

PlotView::PlotView(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves would arrive only while a button is held and the cursor line
    // couldn't follow the pointer.
    setMouseTracking(true);
    // Tells Qt not to clear the background first, so Render has to fill the whole target itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(360, 240);
    xTicks_ = AxisTicks::Numbers;
    setToolTip(QStringLiteral("Wheel or + and -: zoom in time. Drag: zoom to a rectangle.\n"
                              "Shift+drag, right drag or the arrows: pan. Home: show all."));
}

void PlotView::SetTitle(const QString &title)
{
    title_ = title;
    update();
}

void PlotView::SetAxisTitles(const QString &x, const QString &y)
{
    xTitle_ = x;
    yTitle_ = y;
    update();
}

void PlotView::SetXTicks(TickMaker ticks)
{
    xTicks_ = std::move(ticks);
    update();
}

// A cursor already on the plot keeps its old text until it is next set.
void PlotView::SetCursorReader(CursorReader reader)
{
    reader_ = std::move(reader);
}

// `dataX` can make the x axis wider than the points, and without it their own extent counts. With
// keepView the zoom is held; otherwise the view starts afresh, with a least width of 4 units of x,
// or the whole extent if that is smaller.
void PlotView::SetCurves(const QList<Curve> &curves, std::optional<Span> dataX, bool keepView)
{
    curves_ = curves;
    const Span x = dataX.value_or(DataSpanX(curves_));
    const Span y = DataSpanY(curves_);
    if (keepView) viewport_.UpdateData(x, y);
    else viewport_.SetData(x, y, std::min(x.Width(), 4.0));
    // Read again at the same x, since the new curves may hold other values there.
    if (cursor_) SetCursorAt(cursor_->x);
    changed(false);
}

// ViewMovedByOperator goes out for zooming and panning, also when other code calls those methods.
// New curves and a reset send ViewChanged without it.
void PlotView::changed(bool byOperator)
{
    update();
    emit ViewChanged();
    if (byOperator) emit ViewMovedByOperator();
}

void PlotView::ZoomX(double factor, std::optional<double> anchor)
{
    const Span &x = viewport_.X();
    // With no anchor the middle of the view stays in place.
    viewport_.ZoomX(factor, anchor.value_or((x.low + x.high) / 2));
    changed(true);
}

void PlotView::ZoomTo(const Span &x, const Span &y)
{
    viewport_.ZoomTo(x, y);
    changed(true);
}

void PlotView::Pan(double dx, double dy)
{
    viewport_.Pan(dx, dy);
    changed(true);
}

void PlotView::ResetView()
{
    viewport_.Reset();
    changed(false);
    emit ViewReset();
}

// The order matters: the plot's height fixes the number of y ticks, their widest label fixes the
// left edge, and the width that remains fixes the number of x ticks.
PlotView::Layout PlotView::layout(const QRect &target, const QFontMetrics &metrics) const
{
    Layout l;
    const int line = metrics.height();
    const double top = target.top() + (title_.isEmpty() ? line / 2 : line * 2);
    l.title = QRectF(target.left(), target.top() + line / 2, target.width(), line);
    const double legendHeight = curves_.isEmpty() ? 0 : line + 6;
    const double bottomRoom = 6 + line + 4 + (xTitle_.isEmpty() ? 0 : line + 4) + legendHeight;
    // At least 40 pixels even in a tiny target, so nothing later divides by a height of 0.
    const double plotHeight = std::max(40.0, target.bottom() - top - bottomRoom);
    // One tick for each 2.2 text lines: 300 pixels with 15 pixel text ask for at most 9.
    l.yTicks = AxisTicks::Numbers(viewport_.Y(), std::max(2, int(plotHeight / (line * 2.2))));
    int labelWidth = 0;
    for (const AxisTicks::Tick &tick : l.yTicks) labelWidth = std::max(labelWidth, metrics.horizontalAdvance(tick.label));
    const double left = target.left() + 8 + (yTitle_.isEmpty() ? 0 : line + 6) + labelWidth + 6;
    // Leaves room for half a clock label, as a tick at the right edge has its text centred on it.
    const double right = target.right() - metrics.horizontalAdvance(QStringLiteral("00:00:00")) / 2 - 4;
    l.plot = QRectF(left, top, std::max(40.0, right - left), plotHeight);
    const int xLabel = metrics.horizontalAdvance(QStringLiteral("00 d 00:00")) + 24;
    l.xTicks = xTicks_(viewport_.X(), std::max(2, int(l.plot.width() / xLabel)));
    l.legendTop = l.plot.bottom() + 6 + line + 4 + (xTitle_.isEmpty() ? 0 : line + 4);
    return l;
}

// Lays everything out again on each call, ticks included, so a caller that needs the area several
// times should keep the result.
QRectF PlotView::PlotArea() const
{
    return layout(rect(), fontMetrics()).plot;
}

// Pixels count downwards and values upwards, hence the subtraction from the bottom. With the plot
// from 100 to 500 and a view of 0 to 10, x = 5 lands on 300.
QPointF PlotView::ToPixel(const QPointF &value) const
{
    const QRectF plot = PlotArea();
    const Span &x = viewport_.X();
    const Span &y = viewport_.Y();
    return {plot.left() + (value.x() - x.low) / x.Width() * plot.width(),
            plot.bottom() - (value.y() - y.low) / y.Width() * plot.height()};
}

// The inverse of ToPixel. A pixel outside the plot isn't limited and gives a value beyond the
// view.
QPointF PlotView::ToValue(const QPointF &pixel) const
{
    const QRectF plot = PlotArea();
    const Span &x = viewport_.X();
    const Span &y = viewport_.Y();
    return {x.low + (pixel.x() - plot.left()) / plot.width() * x.Width(),
            y.low + (plot.bottom() - pixel.y()) / plot.height() * y.Width()};
}

void PlotView::SetCursorAt(std::optional<double> x)
{
    // The reader decides what the cursor shows and at which x; without a reader, or when it
    // returns nothing, there is no cursor.
    cursor_ = x && reader_ ? reader_(*x) : std::nullopt;
    update();
    emit CursorMoved();
}

void PlotView::moveCursorTo(const QPointF &pixel)
{
    const QRectF plot = PlotArea();
    if (plot.contains(pixel)) SetCursorAt(ToValue(pixel).x());
    else if (cursor_) SetCursorAt(std::nullopt);
}

void PlotView::Render(QPainter &painter, const QRect &target, bool paper) const
{
    const Colours colours = ColoursOf(palette(), paper);
    painter.save();
    painter.setFont(font());
    const QFontMetrics metrics = painter.fontMetrics();
    const Layout l = layout(target, metrics);
    const QRectF plot = l.plot;
    const Span &xs = viewport_.X();
    const Span &ys = viewport_.Y();
    // The same sums as ToPixel, but on this target's layout: ToPixel measures the widget and would
    // be wrong on a PDF page.
    const auto px = [&](double x) { return plot.left() + (x - xs.low) / xs.Width() * plot.width(); };
    const auto py = [&](double y) { return plot.bottom() - (y - ys.low) / ys.Width() * plot.height(); };

    painter.fillRect(target, colours.face);
    painter.setPen(colours.text);
    if (!title_.isEmpty()) {
        QFont bold = font();
        bold.setBold(true);
        painter.setFont(bold);
        painter.drawText(l.title, Qt::AlignHCenter | Qt::AlignVCenter, title_);
        painter.setFont(font());
    }

    // Grid and tick labels.
    const int line = metrics.height();
    for (const AxisTicks::Tick &tick : l.yTicks) {
        const double y = py(tick.value);
        // Half a pixel of tolerance keeps a tick that rounding puts just past the edge.
        if (y < plot.top() - 0.5 || y > plot.bottom() + 0.5) continue;
        painter.setPen(colours.grid);
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(colours.text);
        painter.drawText(QRectF(target.left(), y - line / 2.0, plot.left() - 6 - target.left(), line),
                         Qt::AlignRight | Qt::AlignVCenter, tick.label);
    }
    for (const AxisTicks::Tick &tick : l.xTicks) {
        const double x = px(tick.value);
        if (x < plot.left() - 0.5 || x > plot.right() + 0.5) continue;
        painter.setPen(colours.grid);
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        painter.setPen(colours.text);
        const int width = metrics.horizontalAdvance(tick.label) + 4;
        painter.drawText(QRectF(x - width / 2.0, plot.bottom() + 4, width, line), Qt::AlignCenter, tick.label);
    }
    painter.setPen(colours.axis);
    painter.drawRect(plot);

    // Axis titles.
    painter.setPen(colours.text);
    if (!xTitle_.isEmpty())
        painter.drawText(QRectF(plot.left(), plot.bottom() + 6 + line, plot.width(), line + 4), Qt::AlignCenter, xTitle_);
    if (!yTitle_.isEmpty()) {
        painter.save();
        // The origin moves to the middle of the plot's height before the turn, so a rectangle
        // centred on it runs upwards along the axis.
        painter.translate(target.left() + 6, plot.center().y());
        painter.rotate(-90);
        // A short plot shows as much of its title as fits, and says it is cut.
        painter.drawText(QRectF(-plot.height() / 2, 0, plot.height(), line), Qt::AlignCenter,
                         metrics.elidedText(yTitle_, Qt::ElideRight, int(plot.height())));
        painter.restore();
    }

    // The lines, clipped to the plot, with only the points their pixels need.
    painter.save();
    // Thinned also returns the neighbours outside the view so that lines reach the edge; the clip
    // cuts off the rest. The extra pixel keeps lines that run along the border whole.
    painter.setClipRect(plot.adjusted(-1, -1, 1, 1));
    qsizetype drawn = 0;
    const int columns = std::max(1, int(plot.width()));
    for (int c = 0; c < curves_.size(); ++c) {
        // A cosmetic pen one pixel wide takes the rasteriser's fast path: a wider
        // one strokes every segment as a polygon, many times slower on a whole log.
        QPen pen(colours.lines[c % 4], 1);
        pen.setCosmetic(true);
        painter.setPen(pen);
        painter.setBrush(colours.lines[c % 4]);
        for (const QList<QPointF> &piece : curves_[c].pieces) {
            const QList<QPointF> points = ColumnThinning::Thinned(piece, xs, columns);
            drawn += points.size();
            // One point makes no line segment, so it is drawn as a dot; the brush set above fills
            // it.
            if (points.size() == 1) {
                painter.drawEllipse(QPointF(px(points[0].x()), py(points[0].y())), 2.5, 2.5);
                continue;
            }
            QPolygonF polygon;
            polygon.reserve(points.size());
            for (const QPointF &point : points) polygon.append(QPointF(px(point.x()), py(point.y())));
            painter.drawPolyline(polygon);
        }
    }
    // Counts the points left after thinning, over all curves, in the latest drawing.
    pointsDrawn_ = drawn;
    painter.setBrush(Qt::NoBrush);

    // The cursor line and its readout.
    if (cursor_ && xs.Contains(cursor_->x)) {
        const double x = px(cursor_->x);
        painter.setPen(QPen(colours.cursor, 1, Qt::DashLine));
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        // The large rectangle only gives the text room to be measured, several lines included. The
        // margins of 5 and 3 are taken off again when the text is drawn.
        const QRect box = metrics.boundingRect(QRect(0, 0, 1000, 1000), Qt::AlignLeft, cursor_->text).adjusted(-5, -3, 5, 3);
        double left = x + 8;
        // Moves to the cursor's left when it would cross the right edge: at x 450, a box 80 wide
        // in a plot ending at 500 starts at 362.
        if (left + box.width() > plot.right()) left = x - 8 - box.width();
        const QRectF where(left, plot.top() + 6, box.width(), box.height());
        painter.setPen(colours.axis);
        painter.setBrush(colours.face);
        painter.drawRect(where);
        painter.setPen(colours.text);
        painter.drawText(where.adjusted(5, 3, -5, -3), Qt::AlignLeft | Qt::AlignTop, cursor_->text);
    }
    // The rectangle being dragged.
    if (drag_ == Drag::Rectangle) {
        QColor fill = colours.band;
        fill.setAlpha(50);
        painter.setPen(QPen(colours.band, 1));
        painter.setBrush(fill);
        painter.drawRect(QRectF(dragFrom_, dragAt_).normalized());
    }
    // Ends the clipping, without which the axis label and the legend below the plot would not
    // appear.
    painter.restore();

    // The cursor's place on the x axis, over the tick labels.
    if (cursor_ && xs.Contains(cursor_->x) && !cursor_->axisText.isEmpty()) {
        const double x = px(cursor_->x);
        const int width = metrics.horizontalAdvance(cursor_->axisText) + 10;
        // Held inside the target, so near the edges the label stops being centred on the cursor.
        const QRectF where(std::clamp(x - width / 2.0, double(target.left()), double(target.right() - width)),
                           plot.bottom() + 3, width, line + 2);
        painter.setPen(colours.axis);
        painter.setBrush(colours.face);
        painter.drawRect(where);
        painter.setPen(colours.text);
        painter.drawText(where, Qt::AlignCenter, cursor_->axisText);
        painter.setBrush(Qt::NoBrush);
    }

    // The legend: a stroke of each line's colour and its name.
    double left = plot.left();
    for (int c = 0; c < curves_.size(); ++c) {
        const double middle = l.legendTop + line / 2.0 + 2;
        painter.setPen(QPen(colours.lines[c % 4], 3));
        painter.drawLine(QPointF(left, middle), QPointF(left + 22, middle));
        painter.setPen(colours.text);
        const int width = metrics.horizontalAdvance(curves_[c].name);
        painter.drawText(QRectF(left + 28, l.legendTop + 2, width + 4, line), Qt::AlignLeft | Qt::AlignVCenter,
                         curves_[c].name);
        left += 28 + width + 24;
    }
    painter.restore();
}

QImage PlotView::Image() const
{
    // Sized in device pixels: a 400 by 300 widget at ratio 2 gives 800 by 600. Setting the ratio
    // before painting lets Render go on using widget coordinates.
    QImage image(size() * devicePixelRatio(), QImage::Format_RGB32);
    image.setDevicePixelRatio(devicePixelRatio());
    QPainter painter(&image);
    Render(painter, rect());
    return image;
}

void PlotView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    Render(painter, rect());
    // Drawn here and not in Render, so the focus frame doesn't get into images or PDF pages.
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void PlotView::mousePressEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    // Presses on the margins, and other buttons further down, go to the base class and start no
    // drag.
    if (!PlotArea().contains(at)) return QWidget::mousePressEvent(event);
    const bool pan = event->button() == Qt::RightButton || event->button() == Qt::MiddleButton
                     || (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ShiftModifier));
    if (pan) drag_ = Drag::Pan;
    else if (event->button() == Qt::LeftButton) drag_ = Drag::Rectangle;
    else return QWidget::mousePressEvent(event);
    // Both ends start at the same place, so a click without a move leaves a band of no size.
    dragFrom_ = dragAt_ = at;
    event->accept();
}

void PlotView::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    if (drag_ == Drag::Pan) {
        const QRectF plot = PlotArea();
        // The curves follow the pointer, so the view moves the other way: 40 pixels to the right
        // on a 400 pixel plot showing 0 to 100 moves it by -10. The sign of dy differs because
        // pixels count downwards.
        const double dx = -(at.x() - dragAt_.x()) / plot.width() * viewport_.X().Width();
        const double dy = (at.y() - dragAt_.y()) / plot.height() * viewport_.Y().Width();
        // Moved along each time, so the next event pans by its own distance and not by the whole
        // drag again.
        dragAt_ = at;
        Pan(dx, dy);
    } else if (drag_ == Drag::Rectangle) {
        const QRectF plot = PlotArea();
        // Held to the plot, so a drag that ends outside it selects up to the edge.
        dragAt_ = QPointF(std::clamp(at.x(), plot.left(), plot.right()), std::clamp(at.y(), plot.top(), plot.bottom()));
        update();
    }
    // Comes after the pan, so the cursor is read from the view as it now stands.
    moveCursorTo(at);
}

void PlotView::mouseReleaseEvent(QMouseEvent *event)
{
    // Cleared before anything else, so that the repaint that follows no longer draws the band.
    const Drag was = std::exchange(drag_, Drag::None);
    if (was == Drag::Rectangle) {
        const QRectF band = QRectF(dragFrom_, dragAt_).normalized();
        if (band.width() >= LeastDragPixels) {
            // Both corners are converted before ZoomTo, which changes the view that ToValue
            // measures by. Bottom left holds the low values and top right the high ones, whichever
            // way the drag went.
            const QPointF a = ToValue(band.bottomLeft());
            const QPointF b = ToValue(band.topRight());
            // A flat band zooms on time alone.
            const Span y = band.height() >= LeastDragPixels ? Span{a.y(), b.y()} : viewport_.Y();
            ZoomTo({a.x(), b.x()}, y);
        } else {
            // Too narrow to zoom, but the band already drawn still has to be wiped off.
            update();
        }
    }
    event->accept();
}

void PlotView::wheelEvent(QWheelEvent *event)
{
    const int notches = event->angleDelta().y();
    // No vertical turn, as with a sideways scroll, is left to the base class.
    if (notches == 0) return QWidget::wheelEvent(event);
    const QPointF at = event->position();
    const std::optional<double> anchor = PlotArea().contains(at) ? std::optional(ToValue(at).x()) : std::nullopt;
    // Qt reports 120 for a usual notch. One notch forward gives 0.8, one back 1.25, and a half
    // notch of 60 about 0.89, so fine wheels zoom smoothly.
    ZoomX(std::pow(WheelStep, notches / 120.0), anchor);
    moveCursorTo(at);
    event->accept();
}

void PlotView::keyPressEvent(QKeyEvent *event)
{
    const double width = viewport_.X().Width();
    const double height = viewport_.Y().Width();
    switch (event->key()) {
    case Qt::Key_Plus:
    // The equals and underscore keys are taken as well, since they share a key with plus and minus
    // on many keyboards and Shift then makes no difference.
    case Qt::Key_Equal: ZoomX(KeyZoom); break;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: ZoomX(1 / KeyZoom); break;
    case Qt::Key_Left: Pan(-KeyPan * width, 0); break;
    case Qt::Key_Right: Pan(KeyPan * width, 0); break;
    case Qt::Key_Up: Pan(0, KeyPan * height); break;
    case Qt::Key_Down: Pan(0, -KeyPan * height); break;
    case Qt::Key_Home: ResetView(); break;
    // Returns before the accept below, so keys the plot doesn't use can go on to the parent.
    default: return QWidget::keyPressEvent(event);
    }
    // The cursor keeps its x value, not its pixel; if that is now out of view, Render leaves it
    // out.
    if (cursor_) SetCursorAt(cursor_->x);
    event->accept();
}

void PlotView::leaveEvent(QEvent *event)
{
    // During a drag the cursor is kept, as the button still holds the mouse.
    if (drag_ == Drag::None && cursor_) SetCursorAt(std::nullopt);
    QWidget::leaveEvent(event);
}
