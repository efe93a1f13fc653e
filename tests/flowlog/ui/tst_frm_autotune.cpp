// The chart viewer's window: its load, a file shown as chart and labels, the cursor
// under the pointer, zoom by wheel, rectangle and keys, pan by dragging, a unit chosen
// while a file is shown, the statistics in view, the exports, printing to a PDF file,
// a window that maximises, and the Ctrl+V command.

#include "Readability.h"
#include "WhenShown.h"
#include "WindowFixture.h"
#include "app/WidgetDialogs.h"
#include "device/DeviceConfig.h"
#include "flowlog/FlowLogTable.h"
#include "flowlog/ui/frmAutoTune.h"
#include "chart/ui/PlotView.h"

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QSpinBox>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QByteArray Example = "100,200000,998000\r\n1,120\r\n2,118\r\n3,-1\r\n";

// The operator whose printer is a PDF file.
struct PdfDialogs : ScriptedDialogs
{
    bool PrintWindow(QWidget *window) override
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfPath);
        ++prints;
        return WidgetDialogs::PrintImage(window, printer);
    }
    QString pdfPath;
};

struct WindowUnderTest
{
    WindowUnderTest() { window.show(); }
    QString File(const QByteArray &bytes)
    {
        const QString path = dir.filePath(QStringLiteral("flow.mlg"));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }
    void Open(const QString &path)
    {
        dialogs.openPaths = {path};
        window.cmdOpen->click();
    }

    QTemporaryDir dir;
    DeviceConfig device;
    QString lastOpened;
    FlowLogTable table;
    PdfDialogs dialogs;
    FlowLogViewer viewer{device, lastOpened, table, dialogs};
    frmAutoTune window{viewer, dialogs};
};
} // namespace

class TestFrmAutoTune : public QObject
{
    Q_OBJECT

private slots:
    void init() { ShortenIntervals(); }

    void theLoad()
    {
        WindowUnderTest t;
        QCOMPARE(t.window.windowTitle(), QStringLiteral("View Flow Chart"));
        QCOMPARE(t.window.List1->count(), 10);
        QCOMPARE(t.window.List1->currentItem()->text(), QStringLiteral(" Freq"));
        QCOMPARE(t.window.List1->item(9)->text(), QStringLiteral(" GAL "));
        QCOMPARE(t.window.List2->count(), 4);
        QCOMPARE(t.window.List2->currentItem()->text(), QStringLiteral(" Sec "));
        QVERIFY(t.window.chartArea->currentWidget() != static_cast<QWidget *>(t.window.MSChart1));
        QVERIFY(!t.window.PrgBar1->isVisible());
        QCOMPARE(t.window.Label1->text(), QStringLiteral("Total :"));
    }

    // The note shown before a file is open, and the labels under a file's chart,
    // stand out from the window's face on a light desktop and on a dark one.
    void everyLabelReadsOnADarkDesktop_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("file");
        QTest::newRow("light desktop, no file") << false << false;
        QTest::newRow("dark desktop, no file") << true << false;
        QTest::newRow("dark desktop, a file") << true << true;
    }
    void everyLabelReadsOnADarkDesktop()
    {
        QFETCH(bool, dark);
        QFETCH(bool, file);
        const QPalette before = QApplication::palette();
        if (dark) QApplication::setPalette(DarkPalette());
        WindowUnderTest t;
        if (file) t.Open(t.File(Example));
        const QStringList unreadable = UnreadableLabels(&t.window);
        QApplication::setPalette(before);
        QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(u'|')));
    }

    // The chart's line, its tick labels and the cursor's readout stand out from the
    // chart's face on a light desktop and on a dark one (the grid inside alone would
    // not: it is meant to be faint).
    void theChartReadsOnLightAndDarkDesktops_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light desktop") << false;
        QTest::newRow("dark desktop") << true;
    }
    void theChartReadsOnLightAndDarkDesktops()
    {
        QFETCH(bool, dark);
        const QPalette before = QApplication::palette();
        if (dark) QApplication::setPalette(DarkPalette());
        WindowUnderTest t;
        t.Open(t.File(Example));
        PlotView &plot = *t.window.MSChart1;
        const QRect inside = plot.PlotArea().toRect().adjusted(3, 3, -3, -3);
        const QRect labels(0, inside.top(), inside.left() - 4, inside.height());
        const QImage bare = plot.Image();
        plot.SetCursorAt(2);
        const QImage cursor = plot.Image();
        QApplication::setPalette(before);
        QVERIFY2(LightnessSpread(bare, inside) >= 80, "the line");
        QVERIFY2(LightnessSpread(bare, labels) >= 80, "the tick labels");
        const QPoint line = plot.ToPixel({2, 0}).toPoint();
        QVERIFY2(LightnessSpread(cursor, QRect(line.x() + 4, inside.top(), 60, 30)) >= 80, "the readout");
        QVERIFY((QColor(bare.pixel(inside.bottomLeft() + QPoint(4, -4))).lightness() < 128) == dark); // the face follows the desktop
    }

    void aFileShowsAsChartAndLabels()
    {
        WindowUnderTest t;
        t.window.List1->setCurrentRow(9);
        t.window.List2->setCurrentRow(2);
        t.Open(t.File(Example));
        QCOMPARE(t.window.chartArea->currentWidget(), static_cast<QWidget *>(t.window.MSChart1));
        QCOMPARE(t.window.Label1->text(), QStringLiteral("Total : 3points"));
        QCOMPARE(t.window.lblMaxFlow->text(), QStringLiteral("100"));
        QCOMPARE(t.window.lblCorrFactor->text(), QStringLiteral("200000"));
        QCOMPARE(t.window.lblDensity->text(), QStringLiteral("998000"));
        // The title with every blank, the legend and the value axis in the unit shown.
        QCOMPARE(t.window.MSChart1->Title(), QStringLiteral("Flow Rate Data Log       GAL/Hr"));
        QCOMPARE(t.window.MSChart1->Curves().size(), 1);
        QCOMPARE(t.window.MSChart1->Curves()[0].name, QStringLiteral("Flow [GAL/Hr]"));
        QCOMPARE(t.window.MSChart1->Curves()[0].pieces, (QList<QList<QPointF>>{t.window.Viewer().Shown().points}));
        QCOMPARE(t.window.MSChart1->Curves()[0].pieces[0].size(), 3);
        QCOMPARE(t.window.MSChart1->YTitle(), QStringLiteral("Flow rate [GAL/Hr]"));
        QVERIFY(t.window.MSChart1->XTitle().startsWith(QStringLiteral("Time since sample 1")));
        QVERIFY(t.window.windowTitle().startsWith(QStringLiteral("View Flow Chart ...")));
    }

    // The cursor line under the pointer reads the sample, its time and its value with
    // the unit, beside the line, under the axis and under the chart.
    void theCursorReadsUnderThePointer()
    {
        WindowUnderTest t;
        t.Open(t.File(Example));
        QTest::qWait(50); // laid out
        PlotView &plot = *t.window.MSChart1;
        const QPoint at = plot.ToPixel(QPointF(2.2, 110)).toPoint();
        QTest::mouseMove(&plot, at);
        QTRY_COMPARE(t.window.lblPoint->text(), QStringLiteral("P2           .  00:01:00  118 Hz"));
        QVERIFY(plot.Cursor());
        QCOMPARE(plot.Cursor()->x, 2.0);
        QCOMPARE(plot.Cursor()->text, QStringLiteral("Sample 2\n118 Hz"));
        QCOMPARE(plot.Cursor()->axisText, QStringLiteral("00:01:00"));
    }

    // The wheel narrows the view around the pointer, a dragged rectangle zooms to what
    // it holds, Shift+drag pans, the keys do the same, and Home or Whole Log shows
    // everything again; the statistics follow what is in view.
    void zoomAndPan()
    {
        WindowUnderTest t;
        QByteArray bytes = "20,100000,998000\r\n";
        for (int n = 1; n <= 1000; ++n) bytes += QByteArray::number(n) + ',' + QByteArray::number(n % 100) + "\r\n";
        t.Open(t.File(bytes));
        QTest::qWait(50);
        PlotView &plot = *t.window.MSChart1;
        const PlotViewport &view = plot.Viewport();
        QCOMPARE(view.X(), (Span{1, 1000}));
        const QRectF area = plot.PlotArea();

        // Two notches of the wheel a quarter of the way in.
        const QPointF quarter(area.left() + area.width() / 4, area.center().y());
        const double anchor = plot.ToValue(quarter).x();
        QWheelEvent wheel(quarter, plot.mapToGlobal(quarter), QPoint(), QPoint(0, 240), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&plot, &wheel);
        QCOMPARE(view.X().Width(), 999 * 0.8 * 0.8);
        QVERIFY(qAbs(plot.ToValue(quarter).x() - anchor) < 1e-6);
        QCOMPARE(view.Y(), view.DataY()); // the wheel zooms in time only

        // A rectangle from a third to two thirds across and from the top to the middle.
        const Span before = view.X();
        const QPoint from(int(area.left() + area.width() / 3), int(area.top() + 10));
        const QPoint to(int(area.left() + 2 * area.width() / 3), int(area.center().y()));
        const QPointF a = plot.ToValue(from), b = plot.ToValue(to);
        QTest::mousePress(&plot, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(&plot, to);
        QTest::mouseRelease(&plot, Qt::LeftButton, Qt::NoModifier, to);
        QVERIFY(qAbs(view.X().low - a.x()) < 1e-9 && qAbs(view.X().high - b.x()) < 1e-9);
        QVERIFY(qAbs(view.Y().low - b.y()) < 1e-9 && qAbs(view.Y().high - a.y()) < 1e-9);
        QVERIFY(view.X().Width() < before.Width() / 2.9);
        const FlowLogViewer::Statistics inView = t.window.Viewer().StatisticsOf(view.X());
        QVERIFY(t.window.lblStatistics->text().contains(QStringLiteral("Samples: %1").arg(inView.count)));

        // Shift+drag a hundred pixels to the right shows what was to the left.
        const Span zoomed = view.X();
        const QPoint middle = area.center().toPoint();
        QTest::mousePress(&plot, Qt::LeftButton, Qt::ShiftModifier, middle);
        QTest::mouseMove(&plot, middle + QPoint(100, 0));
        QTest::mouseRelease(&plot, Qt::LeftButton, Qt::ShiftModifier, middle + QPoint(100, 0));
        const double moved = 100 / area.width() * zoomed.Width();
        QVERIFY(qAbs(view.X().low - (zoomed.low - moved)) < 1e-6);
        QCOMPARE(view.X().Width(), zoomed.Width());

        // Keys.
        plot.setFocus();
        const Span panned = view.X();
        QTest::keyClick(&plot, Qt::Key_Right);
        QVERIFY(qAbs(view.X().low - (panned.low + 0.1 * panned.Width())) < 1e-6);
        QTest::keyClick(&plot, Qt::Key_Plus);
        QVERIFY(qAbs(view.X().Width() - panned.Width() / 2) < 1e-6);
        QTest::keyClick(&plot, Qt::Key_Minus);
        QVERIFY(qAbs(view.X().Width() - panned.Width()) < 1e-6);
        QTest::keyClick(&plot, Qt::Key_Home);
        QCOMPARE(view.X(), (Span{1, 1000}));
        QCOMPARE(view.Y(), view.DataY());
        QTest::keyClick(&plot, Qt::Key_Left); // at the edge: stays
        QCOMPARE(view.X(), (Span{1, 1000}));
        plot.ZoomX(0.1);
        t.window.cmdWhole->click();
        QVERIFY(!view.Zoomed());
        QVERIFY(t.window.lblStatistics->text().contains(QStringLiteral("Samples: 1000")));
    }

    // Another unit while a file is shown converts it afresh and keeps the samples in
    // view; the value axis fits the new unit.
    void anotherUnitKeepsTheSamplesInView()
    {
        WindowUnderTest t;
        QByteArray bytes = "20,100000,998000\r\n";
        for (int n = 1; n <= 500; ++n) bytes += QByteArray::number(n) + ',' + QByteArray::number(n % 50) + "\r\n";
        t.Open(t.File(bytes));
        PlotView &plot = *t.window.MSChart1;
        plot.ZoomTo({100, 200}, plot.Viewport().DataY());
        t.window.List2->setCurrentRow(1);
        t.window.List1->setCurrentRow(7);
        QCOMPARE(plot.Curves()[0].name, QStringLiteral("Flow [LTR/Min]"));
        QCOMPARE(plot.Curves()[0].pieces[0][9].y(), 120.0); // sample 10: 20 x 0.1 x 60
        QCOMPARE(plot.Viewport().X(), (Span{100, 200}));
        QCOMPARE(plot.Viewport().Y(), plot.Viewport().DataY());
        QVERIFY(plot.Viewport().DataY().high > 49 * 12);
        QVERIFY(t.window.lblStatistics->text().contains(QStringLiteral("LTR/Min")));
        QVERIFY(t.window.lblStatistics->text().contains(QStringLiteral("Volume: ")));
        // The sample-number axis, and the interval set by hand.
        t.window.cboXAxis->setCurrentIndex(1);
        QCOMPARE(plot.XTitle(), QStringLiteral("Sample number"));
        QVERIFY(!t.window.spnInterval->isEnabled());
        t.window.cboXAxis->setCurrentIndex(0);
        t.window.spnInterval->setValue(15);
        QCOMPARE(t.window.Viewer().LogIntervalMinutes(), 15);
        QVERIFY(plot.XTitle().contains(QStringLiteral("every 15 min")));
        QCOMPARE(plot.Viewport().X(), (Span{100, 200}));
    }

    // The exports: the samples in view as CSV, the chart as PNG and as a PDF page.
    void exports()
    {
        WindowUnderTest t;
        QByteArray bytes = "100,200000,998000\r\n";
        for (int n = 1; n <= 12; ++n) bytes += QByteArray::number(n) + ',' + QByteArray::number(100 + n) + "\r\n";
        t.Open(t.File(bytes));
        PlotView &plot = *t.window.MSChart1;
        plot.ZoomTo({6.2, 10.4}, plot.Viewport().DataY());
        const QString csv = t.dir.filePath(QStringLiteral("view.csv"));
        const QString png = t.dir.filePath(QStringLiteral("view.png"));
        const QString pdf = t.dir.filePath(QStringLiteral("view.pdf"));
        t.dialogs.savePaths = {csv, png, pdf};
        t.window.cmdCsv->click();
        t.window.cmdPng->click();
        t.window.cmdPdf->click();
        QVERIFY2(t.dialogs.messages.isEmpty(), qPrintable(t.dialogs.Texts().join(u'|')));
        QFile csvFile(csv);
        QVERIFY(csvFile.open(QIODevice::ReadOnly));
        QCOMPARE(csvFile.readAll(), QByteArray("sample,time,value,unit\r\n7,00:06:00,107,Hz\r\n8,00:07:00,108,Hz\r\n9,00:08:00,109,Hz\r\n10,00:09:00,110,Hz\r\n"));
        const QImage image(png);
        QCOMPARE(image.size(), plot.size() * plot.devicePixelRatio());
        QFile pdfFile(pdf);
        QVERIFY(pdfFile.open(QIODevice::ReadOnly));
        QVERIFY(pdfFile.readAll().startsWith("%PDF"));
        QCOMPARE(t.dialogs.fileRequests.last().title, QStringLiteral("Export Chart as PDF"));
    }

    // A window of its own: it maximises, and the chart takes the room.
    void theWindowMaximisesWithTheChart()
    {
        WindowUnderTest t;
        t.Open(t.File(Example));
        QVERIFY(t.window.windowFlags() & Qt::WindowMaximizeButtonHint);
        QVERIFY(t.window.windowFlags().testFlag(Qt::Window));
        t.window.resize(800, 600);
        QTest::qWait(20);
        const QSize small = t.window.MSChart1->size();
        const QSize smallWindow = t.window.size(); // no smaller than its content allows
        t.window.resize(1300, 900);
        QTest::qWait(20);
        // Every pixel the window grows goes to the chart.
        QCOMPARE(t.window.MSChart1->width() - small.width(), t.window.width() - smallWindow.width());
        QCOMPARE(t.window.MSChart1->height() - small.height(), t.window.height() - smallWindow.height());
    }

    void printingProducesAPage()
    {
        WindowUnderTest t;
        t.Open(t.File(Example));
        t.dialogs.pdfPath = t.dir.filePath(QStringLiteral("window.pdf"));
        t.window.cmdPrint->click();
        QCOMPARE(t.dialogs.prints, 1);
        QFile pdf(t.dialogs.pdfPath);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        const QByteArray bytes = pdf.readAll();
        QVERIFY(bytes.startsWith("%PDF"));
        QCOMPARE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 1);
    }

    void aBigFileIsShownWhole()
    {
        WindowUnderTest t;
        QByteArray bytes = "100,200000,998000\r\n";
        for (int n = 1; n <= 16129; ++n) bytes += QByteArray::number(n) + ',' + QByteArray::number(3000 + n % 97) + "\r\n";
        t.Open(t.File(bytes));
        QCOMPARE(t.window.MSChart1->Curves()[0].pieces[0].size(), 16129);
        QCOMPARE(t.window.Label1->text(), QStringLiteral("Total : 16129points"));
        // Drawn whole with only what its pixels need: at most four points a column.
        t.window.MSChart1->Image();
        QVERIFY(t.window.MSChart1->PointsDrawn() > 0);
        QVERIFY(t.window.MSChart1->PointsDrawn() <= 4 * (t.window.MSChart1->PlotArea().width() + 2));
    }

    void exitCloses()
    {
        WindowUnderTest t;
        t.window.cmdExit->click();
        QVERIFY(!t.window.isVisible());
    }

    void theViewCommandOpensTheViewer()
    {
        WindowFixture f;
        frmTerminal &w = f.Start();
        QString caption;
        WhenModalShown<frmAutoTune>([&](frmAutoTune &viewer) {
            caption = viewer.windowTitle();
            viewer.cmdExit->click();
        });
        w.RunMenu(Command::mnuOptionsView);
        QCOMPARE(caption, QStringLiteral("View Flow Chart"));
    }
};

QTEST_MAIN(TestFrmAutoTune)
#include "tst_frm_autotune.moc"
