#pragma once
// A line chart a technician works with: the wheel zooms on time around the pointer, a
// dragged rectangle zooms to what it holds, Shift+drag (or the right or middle button)
// pans, Home shows everything again, and +, -, the arrows do the same from the keys.
// A cursor line follows the pointer with a readout the owner writes. Axes carry
// ticks at round values and titles; a legend names each line. It draws only the
// points its pixels need, so a whole log zooms and pans at frame rate. Colours come
// from the window's palette, so it reads on light and dark desktops alike.

#include "chart/AxisTicks.h"
#include "chart/PlotViewport.h"

#include <QList>
#include <QPointF>
#include <QWidget>
#include <functional>
#include <optional>

class PlotView : public QWidget
{
    Q_OBJECT
public:
    // One line: its name in the legend and its pieces (a gap between two pieces is
    // drawn as nothing). A piece of one point shows as a dot.
    struct Curve
    {
        QString name;
        QList<QList<QPointF>> pieces;
    };
    using TickMaker = std::function<QList<AxisTicks::Tick>(const Span &span, int most)>;
    // What the cursor reads at an x: the x it snaps to (a sample's own), the text
    // beside the line and the text under the x axis.
    struct Readout
    {
        double x = 0;
        QString text;
        QString axisText;
    };
    using CursorReader = std::function<std::optional<Readout>(double x)>;

    explicit PlotView(QWidget *parent = nullptr);
    QSize sizeHint() const override { return {640, 320}; }

    void SetTitle(const QString &title);
    const QString &Title() const { return title_; }
    const QString &XTitle() const { return xTitle_; }
    const QString &YTitle() const { return yTitle_; }
    void SetAxisTitles(const QString &x, const QString &y);
    void SetXTicks(TickMaker ticks);
    void SetCursorReader(CursorReader reader);
    // The lines and the data's extent on x (the lines' own when not given). With
    // `keepView` the view stays on the same stretch of x (a held live chart);
    // otherwise it shows everything.
    void SetCurves(const QList<Curve> &curves, std::optional<Span> dataX = std::nullopt, bool keepView = false);
    const QList<Curve> &Curves() const { return curves_; }

    const PlotViewport &Viewport() const { return viewport_; }
    // Operator actions, also for code and tests; each emits ViewChanged.
    void ZoomX(double factor, std::optional<double> anchor = std::nullopt);
    void ZoomTo(const Span &x, const Span &y);
    void Pan(double dx, double dy);
    void ResetView();

    // Where a value is drawn on the widget, and the value at a widget position.
    QRectF PlotArea() const;
    QPointF ToPixel(const QPointF &value) const;
    QPointF ToValue(const QPointF &pixel) const;
    // The cursor shown (none when the pointer is off the plot).
    const std::optional<Readout> &Cursor() const { return cursor_; }
    void SetCursorAt(std::optional<double> x);

    // The chart as drawn, into any painter: `paper` draws dark on white whatever the
    // desktop (for PDF and printing).
    void Render(QPainter &painter, const QRect &target, bool paper = false) const;
    QImage Image() const;
    // Points drawn by the last painting (after thinning), for tests and benchmarks.
    qsizetype PointsDrawn() const { return pointsDrawn_; }

signals:
    void ViewChanged();
    // The operator zoomed or panned; and the view shown whole again (Home).
    void ViewMovedByOperator();
    void ViewReset();
    void CursorMoved();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    struct Layout;
    Layout layout(const QRect &target, const QFontMetrics &metrics) const;
    void changed(bool byOperator);
    void moveCursorTo(const QPointF &pixel);

    QString title_, xTitle_, yTitle_;
    TickMaker xTicks_;
    CursorReader reader_;
    QList<Curve> curves_;
    PlotViewport viewport_;
    std::optional<Readout> cursor_;
    enum class Drag { None, Rectangle, Pan } drag_ = Drag::None;
    QPointF dragFrom_, dragAt_;
    mutable qsizetype pointsDrawn_ = 0;
};
