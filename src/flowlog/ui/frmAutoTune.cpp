#include "flowlog/ui/frmAutoTune.h"

#include "common/OperatorDialogs.h"
#include "flowlog/FlowLogTable.h"

#include <QChart>
#include <QChartView>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolTip>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

QGroupBox *Framed(const QString &title, QWidget *content)
{
    auto *box = new QGroupBox(title);
    auto *layout = new QVBoxLayout(box);
    layout->addWidget(content, 0, Qt::AlignTop);
    layout->addStretch(1);
    return box;
}

// A round step (1, 2 or 5 times a power of ten) that gives the axis at most ten steps.
qreal TickStep(qsizetype points)
{
    const qreal rough = qMax<qreal>(1, points / 10.0);
    const qreal power = std::pow(10.0, std::floor(std::log10(rough)));
    for (qreal factor : {1.0, 2.0, 5.0})
        if (factor * power >= rough) return factor * power;
    return 10 * power;
}

QListWidget *List(const QString &name, const QStringList &entries)
{
    auto *list = new QListWidget;
    list->setObjectName(name);
    list->addItems(entries);
    list->setFont(QFont(QStringLiteral("monospace")));
    list->setCurrentRow(0);
    // Every entry in sight: the lists are short.
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setFixedHeight(list->sizeHintForRow(0) * static_cast<int>(entries.size()) + 2 * list->frameWidth() + 4);
    list->setFixedWidth(list->fontMetrics().horizontalAdvance(QStringLiteral(" TONN ")) + 40);
    return list;
}

} // namespace

QString frmAutoTune::TitleMarkup(const QString &title)
{
    return title.toHtmlEscaped().replace(u' ', QStringLiteral("&nbsp;"));
}

frmAutoTune::frmAutoTune(const DeviceConfig &device, QString &lastOpenedPath, FlowLogTable &table,
                         OperatorDialogs &dialogs, QWidget *parent)
    : QDialog(parent), dialogs_(dialogs), viewer_(device, lastOpenedPath, table, dialogs)
{
    setObjectName(QStringLiteral("frmAutoTune"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setModal(true);

    List1 = List(QStringLiteral("List1"), Units::ChartUnitListTexts());
    List2 = List(QStringLiteral("List2"), Units::ChartTimeBaseListTexts());

    lblMaxFlow = new QLabel;
    lblMaxFlow->setObjectName(QStringLiteral("lblMaxFlow"));
    lblCorrFactor = new QLabel;
    lblCorrFactor->setObjectName(QStringLiteral("lblCorrFactor"));
    lblDensity = new QLabel;
    lblDensity->setObjectName(QStringLiteral("lblDensity"));
    Label1 = new QLabel;
    Label1->setObjectName(QStringLiteral("Label1"));
    auto *process = new QGroupBox(QStringLiteral("Process Data"));
    auto *grid = new QGridLayout(process);
    grid->addWidget(new QLabel(QStringLiteral("Max Flow [L/Sec]")), 0, 0);
    grid->addWidget(lblMaxFlow, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Correction Factor")), 1, 0);
    grid->addWidget(lblCorrFactor, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Density [g/L]")), 2, 0);
    grid->addWidget(lblDensity, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Device      :")), 3, 0);
    grid->addWidget(Label1, 4, 0, 1, 2);
    grid->setColumnMinimumWidth(1, fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));

    series_ = new QLineSeries;
    series_->setName(QStringLiteral("Flow [Hz]"));
    chart_ = new QChart;
    chart_->addSeries(series_);
    axisX_ = new QValueAxis;
    axisX_->setLabelFormat(QStringLiteral("%d"));
    axisX_->setTitleText(QStringLiteral("Point"));
    axisY_ = new QValueAxis;
    axisY_->setLabelFormat(QStringLiteral("%g"));
    chart_->addAxis(axisX_, Qt::AlignBottom);
    chart_->addAxis(axisY_, Qt::AlignLeft);
    series_->attachAxis(axisX_);
    series_->attachAxis(axisY_);
    chart_->legend()->setAlignment(Qt::AlignBottom);
    MSChart1 = new QChartView(chart_);
    MSChart1->setObjectName(QStringLiteral("MSChart1"));
    MSChart1->setMinimumSize(560, 340);
    MSChart1->viewport()->setMouseTracking(true);
    MSChart1->viewport()->installEventFilter(this);

    auto *note = new QLabel(QStringLiteral("Open a flow log file (.mlg) to see its chart."));
    note->setAlignment(Qt::AlignCenter);
    note->setForegroundRole(QPalette::PlaceholderText); // dim on any desktop
    chartArea = new QStackedWidget;
    chartArea->addWidget(note);
    chartArea->addWidget(MSChart1);

    lblPoint = new QLabel;
    lblPoint->setObjectName(QStringLiteral("lblPoint"));
    lblPoint->setFont(QFont(QStringLiteral("monospace")));

    PrgBar1 = new QProgressBar;
    PrgBar1->setObjectName(QStringLiteral("PrgBar1"));
    PrgBar1->setRange(0, 0);
    PrgBar1->hide();

    cmdOpen = new QPushButton(QStringLiteral("&Open File"));
    cmdOpen->setObjectName(QStringLiteral("cmdOpen"));
    cmdPrint = new QPushButton(QStringLiteral("&Print"));
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdExit = new QPushButton(QStringLiteral("&Exit"));
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    for (QPushButton *button : {cmdOpen, cmdPrint, cmdExit}) button->setAutoDefault(false);

    auto *side = new QVBoxLayout;
    auto *lists = new QHBoxLayout;
    lists->addWidget(Framed(QStringLiteral("Eng. Units"), List1));
    lists->addWidget(Framed(QStringLiteral("Time Base"), List2));
    side->addLayout(lists);
    side->addWidget(process);
    side->addStretch(1);
    side->addWidget(cmdOpen);
    side->addWidget(cmdPrint);
    side->addWidget(cmdExit);
    auto *right = new QVBoxLayout;
    right->addWidget(chartArea, 1);
    right->addWidget(lblPoint);
    right->addWidget(PrgBar1);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(side);
    layout->addLayout(right, 1);

    connect(List1, &QListWidget::currentRowChanged, &viewer_, &FlowLogViewer::SelectUnit);
    connect(List2, &QListWidget::currentRowChanged, &viewer_, &FlowLogViewer::SelectTimeBase);
    connect(&viewer_, &FlowLogViewer::Changed, this, [this] { showView(viewer_.Shown()); });
    connect(&viewer_, &FlowLogViewer::Busy, PrgBar1, &QWidget::setVisible);
    connect(cmdOpen, &QPushButton::clicked, &viewer_, &FlowLogViewer::OpenFlowLogFile);
    connect(cmdPrint, &QPushButton::clicked, this, [this] { dialogs_.PrintWindow(this); });
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::accept);

    viewer_.Load();
    List1->setCurrentRow(0);
    List2->setCurrentRow(0);
}

void frmAutoTune::showView(const FlowLogViewer::View &view)
{
    setWindowTitle(view.caption);
    lblMaxFlow->setText(view.maxFlow);
    lblCorrFactor->setText(view.corrFactor);
    lblDensity->setText(view.density);
    Label1->setText(view.total);
    lblPoint->clear();
    chartArea->setCurrentWidget(view.chartShown ? static_cast<QWidget *>(MSChart1) : chartArea->widget(0));
    // The chart draws its title as rich text: the blanks after the words are kept.
    chart_->setTitle(TitleMarkup(view.chartTitle));
    series_->setName(view.seriesName);

    // The whole series in one call, and the axes from one pass over it.
    series_->replace(view.points);
    const qsizetype n = view.points.size();
    // Ticks at round point numbers: the axis runs to the next multiple of the step.
    const qreal step = TickStep(n);
    const int steps = qMax(1, static_cast<int>(std::ceil(n / step)));
    axisX_->setRange(0, steps * step);
    axisX_->setTickCount(steps + 1);
    if (n == 0) {
        axisY_->setRange(0, 1);
        return;
    }
    const auto [low, high] = std::minmax_element(view.points.cbegin(), view.points.cend(),
                                                 [](const QPointF &a, const QPointF &b) { return a.y() < b.y(); });
    const qreal margin = qMax<qreal>(1e-9, (high->y() - low->y()) * 0.05);
    axisY_->setRange(low->y() - margin, high->y() + margin);
    axisY_->applyNiceNumbers();
}

QString frmAutoTune::PointText(qreal x) const
{
    const QList<QPointF> &points = viewer_.Shown().points;
    if (points.isEmpty()) return {};
    const int row = qBound(1, qRound(x), static_cast<int>(points.size()));
    return FlowLogViewer::RowLabel(row) + QStringLiteral("  ") + QString::number(points[row - 1].y(), 'g', 15);
}

bool frmAutoTune::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == MSChart1->viewport() && event->type() == QEvent::MouseMove && !viewer_.Shown().points.isEmpty()) {
        const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
        const QPointF scene = MSChart1->mapToScene(at);
        const QPointF inChart = chart_->mapFromScene(scene);
        if (chart_->plotArea().contains(inChart)) {
            const QString text = PointText(chart_->mapToValue(inChart, series_).x());
            lblPoint->setText(text);
            QToolTip::showText(static_cast<QMouseEvent *>(event)->globalPosition().toPoint(), text, MSChart1);
        }
    }
    return QDialog::eventFilter(watched, event);
}
