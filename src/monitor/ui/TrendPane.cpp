#include "monitor/ui/TrendPane.h"

#include "monitor/PollRecord.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QValueAxis>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

TrendPane::TrendPane(QWidget *parent) : QDockWidget(QStringLiteral("Trend"), parent)
{
    setObjectName(QStringLiteral("dockTrend"));
    auto *body = new QWidget(this);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(4, 4, 4, 4);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Window:"), body));
    window_ = new QComboBox(body);
    window_->setObjectName(QStringLiteral("cboTrendWindow"));
    for (int minutes : TrendBuffer::WindowChoices()) window_->addItem(QStringLiteral("%1 min").arg(minutes), minutes);
    row->addWidget(window_);
    row->addStretch();
    column->addLayout(row);

    chart_ = new QChart;
    // The chart follows the window's palette (a dark desktop too).
    chart_->setTheme(palette().color(QPalette::Window).lightness() < 128 ? QChart::ChartThemeDark
                                                                         : QChart::ChartThemeLight);
    chart_->setAnimationOptions(QChart::NoAnimation);
    chart_->legend()->setAlignment(Qt::AlignBottom);
    timeAxis_ = new QDateTimeAxis(chart_);
    timeAxis_->setTickCount(5);
    valueAxis_ = new QValueAxis(chart_);
    chart_->addAxis(timeAxis_, Qt::AlignBottom);
    chart_->addAxis(valueAxis_, Qt::AlignLeft);
    view_ = new QChartView(chart_, body);
    view_->setRenderHint(QPainter::Antialiasing, false);
    // Short enough to leave the window's reading, monitor and bars whole on a laptop
    // screen: where room is short the pane yields, not they.
    view_->setMinimumSize(480, 160);
    column->addWidget(view_, 1);
    note_ = new QLabel(body);
    note_->setObjectName(QStringLiteral("lblTrendNote"));
    note_->setWordWrap(true);
    column->addWidget(note_);
    setWidget(body);

    connect(window_, &QComboBox::currentIndexChanged, this,
            [this](int index) { SetWindowMinutes(window_->itemData(index).toInt()); });
    SetWindowMinutes(TrendBuffer::DefaultWindowMinutes);
}

void TrendPane::SetWindowMinutes(int minutes)
{
    buffer_.SetWindowMinutes(minutes);
    // Seconds matter only on the shortest window.
    timeAxis_->setFormat(minutes > 1 ? QStringLiteral("HH:mm") : QStringLiteral("HH:mm:ss"));
    const int index = window_->findData(minutes);
    if (index >= 0 && index != window_->currentIndex()) window_->setCurrentIndex(index);
    Redraw();
}

void TrendPane::Add(const PollRecord &record)
{
    buffer_.Add(record.time.toMSecsSinceEpoch(), record.ReadingValue(), record.unit.simplified());
    if (isVisible()) Redraw();
}

void TrendPane::showEvent(QShowEvent *event)
{
    QDockWidget::showEvent(event);
    Redraw();
}

QLineSeries *TrendPane::series(int index)
{
    while (series_.size() <= index) {
        auto *line = new QLineSeries(chart_);
        chart_->addSeries(line);
        line->attachAxis(timeAxis_);
        line->attachAxis(valueAxis_);
        series_.append(line);
        colours_.append(line->color()); // the theme's colour for the next unit's line
    }
    return series_[index];
}

void TrendPane::Redraw()
{
    const QList<TrendBuffer::Trace> traces = buffer_.Traces();
    const qint64 newest = buffer_.NewestMs().value_or(QDateTime::currentMSecsSinceEpoch());
    timeAxis_->setRange(QDateTime::fromMSecsSinceEpoch(newest - buffer_.WindowMs()),
                        QDateTime::fromMSecsSinceEpoch(newest));

    double low = 0, high = 1;
    bool any = false;
    QString notes;
    // The pieces of one unit's line (broken only by gaps) share its colour and its
    // one place in the legend; the next unit's line takes the theme's next colour.
    int unitLine = -1;
    QList<bool> inLegend;
    for (int i = 0; i < traces.size(); ++i) {
        const TrendBuffer::Trace &trace = traces[i];
        QLineSeries *line = series(i);
        const bool unitStart = i == 0 || trace.unitChanged;
        if (unitStart) ++unitLine;
        inLegend.append(unitStart);
        line->replace(TrendBuffer::Thinned(trace.points, double(newest - buffer_.WindowMs()), double(newest),
                                           int(chart_->plotArea().width())));
        line->setColor(colours_[unitLine]);
        // A reading alone between gaps has no segment to draw: its point shows.
        line->setPointsVisible(trace.points.size() == 1);
        const QString from = QDateTime::fromMSecsSinceEpoch(qint64(trace.points.front().x())).toString(QStringLiteral("HH:mm:ss"));
        line->setName(trace.unit + QStringLiteral(" from ") + from);
        line->setVisible(true);
        if (trace.unitChanged) notes += QStringLiteral("Unit changed to %1 at %2. ").arg(trace.unit, from);
        for (const QPointF &point : trace.points) {
            low = any ? std::min(low, point.y()) : point.y();
            high = any ? std::max(high, point.y()) : point.y();
            any = true;
        }
    }
    for (int i = int(traces.size()); i < series_.size(); ++i) {
        series_[i]->clear();
        series_[i]->setVisible(false);
    }
    // Only the lines drawn have a place in the legend, each unit's once.
    for (int i = 0; i < series_.size(); ++i)
        for (QLegendMarker *marker : chart_->legend()->markers(series_[i])) marker->setVisible(inLegend.value(i, false));
    drawn_ = int(traces.size());

    if (high - low < 1e-9) {
        low -= 1;
        high += 1;
    }
    const double margin = (high - low) * 0.05;
    valueAxis_->setRange(low - margin, high + margin);
    valueAxis_->setTitleText(traces.isEmpty() ? QStringLiteral("Reading") : traces.back().unit);
    note_->setText(notes);
    note_->setVisible(!notes.isEmpty());
}
