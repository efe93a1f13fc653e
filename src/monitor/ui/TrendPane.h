#pragma once
// The live trend's view: a chart of the reading against time for the chosen window
// (1, 10 or 60 minutes, the newest point at the right edge), the unit on the value
// axis, one series per trace of the trend buffer. A failed read breaks a unit's line
// (its pieces keep one colour and one legend entry); a unit change starts a new line,
// named with its unit and start in the legend, and a note under the chart. The pane
// lives in a dock the operator shows or hides; a hidden pane keeps taking points and
// redraws only when shown.

#include "monitor/TrendBuffer.h"

#include <QColor>
#include <QDockWidget>
#include <QList>

class QComboBox;
class QLabel;
class QChart;
class QChartView;
class QDateTimeAxis;
class QLineSeries;
class QValueAxis;
struct PollRecord;

class TrendPane : public QDockWidget
{
    Q_OBJECT
public:
    explicit TrendPane(QWidget *parent = nullptr);

    // A poll's point (its reading, or a gap when it has none).
    void Add(const PollRecord &record);
    const TrendBuffer &Buffer() const { return buffer_; }
    void SetWindowMinutes(int minutes);
    // Draws the buffer now (shown panes redraw after each point by themselves).
    void Redraw();
    QChart *Chart() const { return chart_; }
    // The lines drawn, as many as the buffer has traces.
    int TracesDrawn() const { return drawn_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLineSeries *series(int index);

    TrendBuffer buffer_;
    QChart *chart_;
    QChartView *view_;
    QDateTimeAxis *timeAxis_;
    QValueAxis *valueAxis_;
    QComboBox *window_;
    QLabel *note_;
    QList<QLineSeries *> series_; // kept for reuse: a gap costs no new series each poll
    QList<QColor> colours_;       // the theme's colours, one a series, in order
    int drawn_ = 0;
};
