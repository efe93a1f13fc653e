/*
 * Draws the polled readings against time in a dock, with statistics, a cursor readout and export.
 * Each poll goes into buffer_, and Redraw passes the buffer's current window to the plot, unless
 * the dock is hidden, in which case showEvent catches up. The pause state decides whether the plot
 * follows the newest reading or holds its view; the button, the operator's moves in the plot and a
 * change of window all go through SetPaused. Statistics and CSV cover the stretch in view, not the
 * whole buffer.
 */
#include "monitor/ui/TrendPane.h"

#include "chart/SeriesStatistics.h"
#include "chart/ui/ChartExport.h"
#include "chart/ui/PlotView.h"
#include "monitor/LiveUpdate.h"
#include "monitor/PollRecord.h"
#include "monitor/PollWatch.h"

#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QPushButton *Button(QWidget *parent, const QString &name, const QString &text, const QString &tip)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    // Keeps Enter from pressing the button where a dialog would make it the default.
    button->setAutoDefault(false);
    button->setToolTip(tip);
    return button;
}

// Six significant digits: 1234.5678 shows as 1234.57, and 1234567 as 1.23457e+06.
QString Figure(double value)
{
    return QString::number(value, 'g', 6);
}

} // namespace

TrendPane::TrendPane(OperatorDialogs &dialogs, QWidget *parent)
    : QDockWidget(QStringLiteral("Trend"), parent), dialogs_(dialogs)
{
    setObjectName(QStringLiteral("dockTrend"));
    auto *body = new QWidget(this);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(4, 4, 4, 4);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Window:"), body));
    window_ = new QComboBox(body);
    window_->setObjectName(QStringLiteral("cboTrendWindow"));
    // The minutes are stored as item data, which the change handler reads and SetWindowMinutes
    // searches. The box is filled before its signal is connected, so adding the first item does
    // not call the handler.
    for (int minutes : TrendBuffer::WindowChoices()) window_->addItem(QStringLiteral("%1 min").arg(minutes), minutes);
    row->addWidget(window_);
    cmdPause = Button(body, QStringLiteral("cmdTrendPause"), QStringLiteral("Pa&use"),
                      QStringLiteral("Hold the view while the polls go on; again to follow the newest reading"));
    cmdPause->setCheckable(true);
    row->addWidget(cmdPause);
    row->addStretch();
    lblStatistics = new QLabel(body);
    lblStatistics->setObjectName(QStringLiteral("lblTrendStatistics"));
    row->addWidget(lblStatistics);
    row->addStretch();
    cmdCsv = Button(body, QStringLiteral("cmdTrendCsv"), QStringLiteral("CSV..."),
                    QStringLiteral("Export the readings in view as CSV"));
    cmdPng = Button(body, QStringLiteral("cmdTrendPng"), QStringLiteral("PNG..."),
                    QStringLiteral("Export the chart as a PNG image"));
    row->addWidget(cmdCsv);
    row->addWidget(cmdPng);
    column->addLayout(row);

    plot_ = new PlotView(body);
    plot_->setObjectName(QStringLiteral("plotTrend"));
    // Short enough to leave the window's reading, monitor and bars whole on a laptop
    // screen: where room is short the pane yields, not they.
    plot_->setMinimumSize(360, 160);
    plot_->SetXTicks(AxisTicks::ClockTimes);
    // The plot works in doubles, the buffer in whole milliseconds since the epoch, which a double
    // holds exactly. The readout carries the time of the reading found, not the position asked
    // for.
    plot_->SetCursorReader([this](double ms) -> std::optional<PlotView::Readout> {
        const std::optional<TrendBuffer::Readout> at = buffer_.CursorAt(ms);
        if (!at) return std::nullopt;
        return PlotView::Readout{double(at->ms), at->value, at->time};
    });
    column->addWidget(plot_, 1);
    auto *under = new QHBoxLayout;
    lblCursor = new QLabel(body);
    lblCursor->setObjectName(QStringLiteral("lblTrendCursor"));
    under->addWidget(lblCursor);
    note_ = new QLabel(body);
    note_->setObjectName(QStringLiteral("lblTrendNote"));
    note_->setWordWrap(true);
    under->addWidget(note_, 1);
    column->addLayout(under);
    setWidget(body);

    connect(window_, &QComboBox::currentIndexChanged, this,
            [this](int index) { SetWindowMinutes(window_->itemData(index).toInt()); });
    connect(cmdPause, &QPushButton::toggled, this, &TrendPane::SetPaused);
    // Moving the view by hand pauses it, as otherwise the next poll would pull it back to the
    // newest reading.
    connect(plot_, &PlotView::ViewMovedByOperator, this, [this] { SetPaused(true); });
    connect(plot_, &PlotView::ViewReset, this, [this] { SetPaused(false); });
    connect(plot_, &PlotView::ViewChanged, this, &TrendPane::showStatistics);
    connect(plot_, &PlotView::CursorMoved, this, [this] {
        const std::optional<PlotView::Readout> &cursor = plot_->Cursor();
        lblCursor->setText(cursor ? cursor->axisText + QStringLiteral("  ") + cursor->text : QString());
    });
    connect(cmdCsv, &QPushButton::clicked, this, [this] {
        ChartExport::Save(dialogs_, QStringLiteral("Export Trend Readings"), QStringLiteral("CSV Files (*.csv)|*.csv|All Files (*.*)|*.*"),
                          QStringLiteral("trend.csv"), buffer_.Csv(plot_->Viewport().X()));
    });
    connect(cmdPng, &QPushButton::clicked, this, [this] {
        ChartExport::Save(dialogs_, QStringLiteral("Export Trend as Image"), QStringLiteral("PNG Images (*.png)|*.png|All Files (*.*)|*.*"),
                          QStringLiteral("trend.png"), ChartExport::Png(*plot_));
    });
    // This comes last because it redraws, which needs the plot, the labels and the buttons to
    // exist.
    SetWindowMinutes(TrendBuffer::DefaultWindowMinutes);
}

// Break is called only when Update goes off; switching it on needs nothing, as the next poll adds
// its own point.
void TrendPane::Follow(const PollWatch &polls, const LiveUpdate &live)
{
    connect(&polls, &PollWatch::Polled, this, &TrendPane::Add);
    // Update switched off, by the operator or because the port went: the line ends.
    connect(&live, &LiveUpdate::UpdateCheckChanged, this, [this](bool active) {
        if (!active) Break();
    });
}

void TrendPane::SetWindowMinutes(int minutes)
{
    buffer_.SetWindowMinutes(minutes);
    const int index = window_->findData(minutes);
    // Setting the index calls this method again through the box's signal. In that inner call the
    // index already matches, so it goes no deeper. Minutes that are not among the choices give -1
    // and leave the box as it was.
    if (index >= 0 && index != window_->currentIndex()) window_->setCurrentIndex(index);
    // Another window is a new view of the newest readings.
    SetPaused(false);
    // Needed even after SetPaused, which returns without drawing if the view was not paused.
    Redraw();
}

void TrendPane::SetPaused(bool paused)
{
    // Callers may repeat a state freely: every move of the view by the operator asks for a pause,
    // and only the first one does anything.
    if (paused == paused_) return;
    paused_ = paused;
    // Without the blocker, setChecked would emit toggled and call this method again.
    const QSignalBlocker quiet(cmdPause);
    cmdPause->setChecked(paused);
    cmdPause->setText(paused ? QStringLiteral("Res&ume") : QStringLiteral("Pa&use"));
    // With paused_ now false, Redraw no longer holds the view, so the readings that came during
    // the pause appear at once.
    if (!paused) Redraw();
}

void TrendPane::Add(const PollRecord &record)
{
    // A poll with a failed read shows no reading one can trust: a gap.
    const std::optional<double> value =
        record.status == PollRecord::Status::Ok ? record.ReadingValue() : std::nullopt;
    // An empty value is still added with its time, so the gap has its place in the line. The unit
    // is stripped of stray spaces because Redraw compares it as text: "V " and "V" would otherwise
    // count as a change and end a held view.
    buffer_.Add(record.time.toMSecsSinceEpoch(), value, record.unit.simplified());
    if (isVisible()) Redraw();
}

void TrendPane::Break()
{
    // The break is stamped with the present time, since no poll record comes with it.
    buffer_.Break(QDateTime::currentMSecsSinceEpoch());
    if (isVisible()) Redraw();
}

void TrendPane::showEvent(QShowEvent *event)
{
    QDockWidget::showEvent(event);
    Redraw();
}

void TrendPane::Redraw()
{
    const TrendBuffer::Line line = buffer_.Shown();
    // With no readings yet the window ends at the present, so the axis still has a sensible range.
    const qint64 newest = buffer_.NewestMs().value_or(QDateTime::currentMSecsSinceEpoch());
    const Span window{double(newest - buffer_.WindowMs()), double(newest)};
    // A held view stays on its stretch of time while newer readings come in; a new
    // unit is a new axis, so it shows whole.
    const bool hold = paused_ && line.unit == unitShown_;
    // Updated only after the comparison above, which needs the unit of the previous drawing.
    unitShown_ = line.unit;
    // Held, the stretch in view stays reachable while the window moves on past it
    // (the readings that fall out of the window go from it).
    const Span reach = hold ? Span{std::min(window.low, plot_->Viewport().X().low), window.high} : window;
    // Suppose WindowMs is 300000 and the newest reading is at 900000: the window is 600000 to
    // 900000. A held view starting at 550000 widens the reach to 550000 to 900000; when not held,
    // the reach is the window itself. An empty line gives no curve at all, so no entry stands for
    // it.
    plot_->SetCurves(line.pieces.isEmpty() ? QList<PlotView::Curve>{}
                                           : QList<PlotView::Curve>{{QStringLiteral("Reading [%1]").arg(line.unit), line.pieces}},
                     reach, hold);
    plot_->SetAxisTitles(QStringLiteral("Local time"),
                         line.unit.isEmpty() ? QStringLiteral("Reading") : QStringLiteral("Reading [%1]").arg(line.unit));
    drawn_ = int(line.pieces.size());
    note_->setText(line.note);
    note_->setVisible(!line.note.isEmpty());
    // Called after SetCurves, so the figures are for the viewport the plot has now.
    showStatistics();
}

void TrendPane::showStatistics()
{
    const TrendBuffer::Line line = buffer_.Shown();
    // Only readings within the plot's present X range count, so zooming in changes the figures
    // though the buffer stays the same.
    const SeriesStatistics s = SeriesStatistics::Of(line.pieces, plot_->Viewport().X());
    // A count of zero is caught first, as there is then no minimum, maximum or mean to show. The
    // count has its own arg call because the call with several arguments takes strings only.
    lblStatistics->setText(s.count == 0 ? QStringLiteral("No readings in view")
                                        : QStringLiteral("In view: min %1  max %2  mean %3 %4 (%5 readings)")
                                              .arg(Figure(s.min), Figure(s.max), Figure(s.mean), line.unit)
                                              .arg(s.count));
}
