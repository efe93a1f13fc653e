/*
 * Builds the chart window around a FlowLogViewer and wires the two together. Choices in the lists,
 * axis box and interval box go to the viewer; its Changed signal comes back through showView,
 * which refills the labels, axis and curve from the viewer's state. The plot owns the span in
 * view, and both the statistics and the CSV export ask the viewer about that span. The connections
 * stand before the viewer's Load runs, so what it signals reaches the widgets.
 */
#include "flowlog/ui/frmAutoTune.h"

#include "chart/ui/ChartExport.h"
#include "chart/ui/PlotView.h"
#include "common/OperatorDialogs.h"
#include "flowlog/FlowLogTable.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The box takes over `content` as its child through the layout and is itself adopted by the layout
// it is added to. The stretch takes up spare height, so the content stays at the top.
QGroupBox *Framed(const QString &title, QWidget *content)
{
    auto *box = new QGroupBox(title);
    auto *layout = new QVBoxLayout(box);
    layout->addWidget(content, 0, Qt::AlignTop);
    layout->addStretch(1);
    return box;
}

// Selects the first entry here, before the constructor connects the list, so this first choice
// sends the viewer nothing.
QListWidget *List(const QString &name, const QStringList &entries)
{
    auto *list = new QListWidget;
    list->setObjectName(name);
    list->addItems(entries);
    list->setFont(QFont(QStringLiteral("monospace")));
    list->setCurrentRow(0);
    // Every entry in sight: the lists are short.
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Measured from row 0, so the entries and the font must be set first. Five rows of 18 pixels
    // in a frame of 1 give 5 * 18 + 2 + 4 = 96.
    list->setFixedHeight(list->sizeHintForRow(0) * static_cast<int>(entries.size()) + 2 * list->frameWidth() + 4);
    list->setFixedWidth(list->fontMetrics().horizontalAdvance(QStringLiteral(" TONN ")) + 40);
    return list;
}

QPushButton *Button(const QString &name, const QString &text)
{
    auto *button = new QPushButton(text);
    button->setObjectName(name);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter typed in the
    // interval box would then press one of them.
    button->setAutoDefault(false);
    return button;
}

// A figure of the statistics: six significant digits, whole numbers when large.
QString Figure(double value)
{
    // From 1e5 on 'f' keeps large figures out of exponent form: 1234567.8 gives "1234568", where
    // 'g' with six digits would give "1.23457e+06". Small ones keep their decimals: 0.0123456789
    // gives "0.0123457".
    return std::abs(value) >= 1e5 ? QString::number(value, 'f', 0) : QString::number(value, 'g', 6);
}

} // namespace

frmAutoTune::frmAutoTune(FlowLogViewer &viewer, OperatorDialogs &dialogs, QWidget *parent)
    : QDialog(parent), dialogs_(dialogs), viewer_(viewer)
{
    setObjectName(QStringLiteral("frmAutoTune"));
    // A window of its own on the desktop, to resize and maximise.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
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
    // Holds room for ten digits from the start, so the column does not jump when empty labels
    // receive their figures.
    grid->setColumnMinimumWidth(1, fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));

    cboXAxis = new QComboBox;
    cboXAxis->setObjectName(QStringLiteral("cboXAxis"));
    // The axis travels as item data and the handler reads it from there, so the entries can be
    // reordered without touching the handler.
    cboXAxis->addItem(QStringLiteral("Time"), int(FlowLogViewer::XAxis::Time));
    cboXAxis->addItem(QStringLiteral("Sample number"), int(FlowLogViewer::XAxis::Sample));
    spnInterval = new QSpinBox;
    spnInterval->setObjectName(QStringLiteral("spnInterval"));
    // The spin box cannot hold 0, the value that stands for an unknown meter interval in showView;
    // setValue would turn a 0 into 1.
    spnInterval->setRange(1, 255);
    spnInterval->setSuffix(QStringLiteral(" min"));
    lblIntervalSource = new QLabel;
    lblIntervalSource->setObjectName(QStringLiteral("lblIntervalSource"));
    lblIntervalSource->setWordWrap(true);
    auto *timeAxis = new QGroupBox(QStringLiteral("Time Axis"));
    auto *timeForm = new QFormLayout(timeAxis);
    timeForm->addRow(QStringLiteral("A&xis:"), cboXAxis);
    timeForm->addRow(QStringLiteral("Log &interval:"), spnInterval);
    timeForm->addRow(lblIntervalSource);

    lblStatistics = new QLabel;
    lblStatistics->setObjectName(QStringLiteral("lblStatistics"));
    auto *statistics = Framed(QStringLiteral("In View"), lblStatistics);

    MSChart1 = new PlotView;
    MSChart1->setObjectName(QStringLiteral("MSChart1"));
    MSChart1->SetXTicks([this](const Span &samples, int most) { return viewer_.XTicks(samples, most); });
    MSChart1->SetCursorReader([this](double x) -> std::optional<PlotView::Readout> {
        const std::optional<FlowLogViewer::Readout> at = viewer_.CursorAt(x);
        // No sample at this x means no readout. Otherwise the sample's row goes back as the
        // position, so the cursor stands on a sample and not between two.
        if (!at) return std::nullopt;
        return PlotView::Readout{double(at->row), QStringLiteral("Sample %1\n%2").arg(at->row).arg(at->value), at->time};
    });

    auto *note = new QLabel(QStringLiteral("Open a flow log file (.mlg) to see its chart."));
    note->setAlignment(Qt::AlignCenter);
    note->setForegroundRole(QPalette::PlaceholderText); // dim on any desktop
    chartArea = new QStackedWidget;
    // The note must stay the first page: showView reaches it as widget(0).
    chartArea->addWidget(note);
    chartArea->addWidget(MSChart1);

    lblPoint = new QLabel;
    lblPoint->setObjectName(QStringLiteral("lblPoint"));
    lblPoint->setFont(QFont(QStringLiteral("monospace")));

    PrgBar1 = new QProgressBar;
    PrgBar1->setObjectName(QStringLiteral("PrgBar1"));
    // Minimum and maximum both 0 make Qt show a moving busy bar, as Busy tells only that work is
    // going on and not how far it is.
    PrgBar1->setRange(0, 0);
    PrgBar1->hide();

    cmdOpen = Button(QStringLiteral("cmdOpen"), QStringLiteral("&Open File"));
    cmdPrint = Button(QStringLiteral("cmdPrint"), QStringLiteral("&Print"));
    cmdExit = Button(QStringLiteral("cmdExit"), QStringLiteral("&Exit"));
    cmdWhole = Button(QStringLiteral("cmdWhole"), QStringLiteral("&Whole Log"));
    cmdWhole->setToolTip(QStringLiteral("Show the whole log again (Home)"));
    cmdCsv = Button(QStringLiteral("cmdCsv"), QStringLiteral("Export &CSV..."));
    cmdCsv->setToolTip(QStringLiteral("The samples in view: sample, time, value, unit"));
    cmdPng = Button(QStringLiteral("cmdPng"), QStringLiteral("Export P&NG..."));
    cmdPdf = Button(QStringLiteral("cmdPdf"), QStringLiteral("Export P&DF..."));

    auto *side = new QVBoxLayout;
    auto *lists = new QHBoxLayout;
    lists->addWidget(Framed(QStringLiteral("Eng. Units"), List1));
    lists->addWidget(Framed(QStringLiteral("Time Base"), List2));
    side->addLayout(lists);
    side->addWidget(process);
    side->addWidget(timeAxis);
    side->addWidget(statistics);
    side->addStretch(1);
    side->addWidget(cmdOpen);
    side->addWidget(cmdPrint);
    side->addWidget(cmdExit);
    auto *tools = new QHBoxLayout;
    tools->addWidget(cmdWhole);
    tools->addStretch(1);
    tools->addWidget(cmdCsv);
    tools->addWidget(cmdPng);
    tools->addWidget(cmdPdf);
    auto *right = new QVBoxLayout;
    right->addLayout(tools);
    right->addWidget(chartArea, 1);
    right->addWidget(lblPoint);
    right->addWidget(PrgBar1);
    // This layout belongs to the window, so adding the two columns gives the widgets in them their
    // parent. The window then deletes them; no destructor has to.
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(side);
    layout->addLayout(right, 1);

    connect(List1, &QListWidget::currentRowChanged, &viewer_, &FlowLogViewer::SelectUnit);
    connect(List2, &QListWidget::currentRowChanged, &viewer_, &FlowLogViewer::SelectTimeBase);
    connect(cboXAxis, &QComboBox::currentIndexChanged, this,
            [this](int index) { viewer_.SetXAxis(FlowLogViewer::XAxis(cboXAxis->itemData(index).toInt())); });
    connect(spnInterval, &QSpinBox::valueChanged, &viewer_, &FlowLogViewer::SetLogIntervalMinutes);
    connect(&viewer_, &FlowLogViewer::Changed, this, [this] { showView(viewer_.Shown()); });
    connect(&viewer_, &FlowLogViewer::Busy, PrgBar1, &QWidget::setVisible);
    connect(MSChart1, &PlotView::ViewChanged, this, &frmAutoTune::showStatistics);
    // The line under the chart is looked up afresh at the cursor's x, and goes blank when there is
    // no cursor or no sample there.
    connect(MSChart1, &PlotView::CursorMoved, this, [this] {
        const std::optional<PlotView::Readout> &cursor = MSChart1->Cursor();
        const std::optional<FlowLogViewer::Readout> at = cursor ? viewer_.CursorAt(cursor->x) : std::nullopt;
        lblPoint->setText(at ? at->Text() : QString());
    });
    connect(cmdOpen, &QPushButton::clicked, &viewer_, &FlowLogViewer::OpenFlowLogFile);
    connect(cmdPrint, &QPushButton::clicked, this, [this] { dialogs_.PrintWindow(this); });
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdWhole, &QPushButton::clicked, MSChart1, &PlotView::ResetView);
    connect(cmdCsv, &QPushButton::clicked, this, &frmAutoTune::exportCsv);
    connect(cmdPng, &QPushButton::clicked, this, &frmAutoTune::exportPng);
    connect(cmdPdf, &QPushButton::clicked, this, &frmAutoTune::exportPdf);

    // Must follow the connects. The lists already stand on row 0, and currentRowChanged fires only
    // on a change, so the two calls after Load send nothing unless a row has moved meanwhile.
    viewer_.Load();
    List1->setCurrentRow(0);
    List2->setCurrentRow(0);

    // Room for the chart, within the screen it opens on.
    const QRect screen = (parent ? parent->screen() : QGuiApplication::primaryScreen())->availableGeometry();
    // Nine tenths of the available area, capped at 1280 by 800: a screen of 1920 by 1080 gives the
    // full 1280 by 800, one of 1024 by 768 gives 921 by 691.
    resize(std::min(1280, screen.width() * 9 / 10), std::min(800, screen.height() * 9 / 10));
}

// Runs on each Changed and redraws everything, so the viewer need not say what changed. The span
// in view is saved before the new curve goes in and restored after it.
void frmAutoTune::showView(const FlowLogViewer::View &view)
{
    setWindowTitle(view.caption);
    lblMaxFlow->setText(view.maxFlow);
    lblCorrFactor->setText(view.corrFactor);
    lblDensity->setText(view.density);
    Label1->setText(view.total);
    chartArea->setCurrentWidget(view.chartShown ? static_cast<QWidget *>(MSChart1) : chartArea->widget(0));
    for (QPushButton *button : {cmdWhole, cmdCsv, cmdPng, cmdPdf}) button->setEnabled(view.chartShown);

    {
        // Without the blocker setValue would emit valueChanged and feed the viewer's own interval
        // back to it as if the operator had typed it. The block ends with the braces, so later
        // edits get through.
        const QSignalBlocker quiet(spnInterval);
        spnInterval->setValue(viewer_.LogIntervalMinutes());
    }
    // The unknown interval is tested first, or the last text could read "every 0 min". With a
    // meter interval of 5 and another one set here, the last branch gives "Set here; the meter
    // logs every 5 min."
    if (viewer_.MeterIntervalMinutes() == 0)
        lblIntervalSource->setText(QStringLiteral("Not known from the meter: set the interval it logged at."));
    else if (viewer_.IntervalFromMeter())
        lblIntervalSource->setText(QStringLiteral("As the meter logs (last synchronisation)."));
    else
        lblIntervalSource->setText(QStringLiteral("Set here; the meter logs every %1 min.").arg(viewer_.MeterIntervalMinutes()));
    spnInterval->setEnabled(viewer_.ShownXAxis() == FlowLogViewer::XAxis::Time);

    MSChart1->SetTitle(view.chartTitle);
    MSChart1->SetAxisTitles(viewer_.XAxisTitle(), viewer_.YAxisTitle());
    // The same file in another unit or on another axis keeps the samples in view;
    // the value axis fits the new unit.
    const bool sameFile = view.filesOpened == filesShown_ && MSChart1->Viewport().Zoomed();
    // A copy, taken before SetCurves, so it holds the operator's span whatever the new curve does
    // to the viewport. The points have the row as x, so a span from 100 to 200 means the same
    // samples in any unit.
    const Span inView = MSChart1->Viewport().X();
    // Remembered for the next redraw: a filesOpened of 2 against a remembered 1 means another
    // file, and the old span is then not restored.
    filesShown_ = view.filesOpened;
    MSChart1->SetCurves({{view.seriesName, {view.points}}});
    if (sameFile) MSChart1->ZoomTo(inView, MSChart1->Viewport().DataY());
    if (!view.chartShown) lblPoint->clear();
    // Called directly as well as through ViewChanged, because a new unit changes the figures even
    // where the span in view stays the same.
    showStatistics();
}

// Describes only the samples inside the plot's x span, so it runs after each zoom or pan as well
// as each redraw. Without a chart or points it stops early, as there is no minimum or mean to
// show.
void frmAutoTune::showStatistics()
{
    const FlowLogViewer::View &view = viewer_.Shown();
    if (!view.chartShown || view.points.isEmpty()) {
        lblStatistics->setText(QStringLiteral("No samples."));
        return;
    }
    const Span &x = MSChart1->Viewport().X();
    const FlowLogViewer::Statistics s = viewer_.StatisticsOf(x);
    // The first arg fills %1, the lowest marker; the second fills %2 to %5 in one pass, which puts
    // the unit in three places. A minimum of 1.5 in LB/Sec reads "Minimum: 1.5 LB/Sec".
    QString text = QStringLiteral("Samples: %1\nMinimum: %2 %5\nMaximum: %3 %5\nMean: %4 %5")
                       .arg(s.count)
                       .arg(Figure(s.min), Figure(s.max), Figure(s.mean), view.unit);
    // The volume is optional and has a unit of its own, since it is an amount and not a rate;
    // without one the line is left out.
    if (s.volume) text += QStringLiteral("\nVolume: %1 %2").arg(Figure(*s.volume), s.volumeUnit);
    lblStatistics->setText(text);
}

// Exports the span in view, not the whole log. The text is an argument, so it is complete before
// Save starts and matches the view at the click.
void frmAutoTune::exportCsv()
{
    ChartExport::Save(dialogs_, QStringLiteral("Export Samples in View"), QStringLiteral("CSV Files (*.csv)|*.csv|All Files (*.*)|*.*"),
                      QStringLiteral("flow-log.csv"), viewer_.Csv(MSChart1->Viewport().X()));
}

// The image is made from the plot widget itself, whereas the CSV comes from the viewer's samples.
void frmAutoTune::exportPng()
{
    ChartExport::Save(dialogs_, QStringLiteral("Export Chart as Image"), QStringLiteral("PNG Images (*.png)|*.png|All Files (*.*)|*.*"),
                      QStringLiteral("flow-log.png"), ChartExport::Png(*MSChart1));
}

// The title is read from the viewer at the click, so it fits the unit and time base of the chart
// shown.
void frmAutoTune::exportPdf()
{
    ChartExport::Save(dialogs_, QStringLiteral("Export Chart as PDF"), QStringLiteral("PDF Documents (*.pdf)|*.pdf|All Files (*.*)|*.*"),
                      QStringLiteral("flow-log.pdf"), ChartExport::Pdf(*MSChart1, viewer_.Shown().chartTitle));
}
