// The chart viewer's window: its load, a file shown as chart and labels, the row
// label under the pointer, printing to a PDF file, and the Ctrl+V command.

#include "Readability.h"
#include "WhenShown.h"
#include "WindowFixture.h"
#include "app/WidgetDialogs.h"
#include "device/DeviceConfig.h"
#include "flowlog/FlowLogTable.h"
#include "flowlog/ui/frmAutoTune.h"

#include <QChart>
#include <QChartView>
#include <QFile>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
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
    frmAutoTune window{device, lastOpened, table, dialogs};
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
        QVERIFY(t.window.chartArea->currentWidget() != t.window.MSChart1);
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

    void aFileShowsAsChartAndLabels()
    {
        WindowUnderTest t;
        t.window.List1->setCurrentRow(9);
        t.window.List2->setCurrentRow(2);
        t.Open(t.File(Example));
        QCOMPARE(t.window.chartArea->currentWidget(), t.window.MSChart1);
        QCOMPARE(t.window.Label1->text(), QStringLiteral("Total : 3points"));
        QCOMPARE(t.window.lblMaxFlow->text(), QStringLiteral("100"));
        QCOMPARE(t.window.lblCorrFactor->text(), QStringLiteral("200000"));
        QCOMPARE(t.window.lblDensity->text(), QStringLiteral("998000"));
        QCOMPARE(t.window.Viewer().Shown().chartTitle, QStringLiteral("Flow Rate Data Log       GAL/Hr"));
        QCOMPARE(t.window.Chart().title(), QStringLiteral("Flow&nbsp;Rate&nbsp;Data&nbsp;Log")
                                               + QStringLiteral("&nbsp;").repeated(7) + QStringLiteral("GAL/Hr"));
        QCOMPARE(t.window.Chart().series().size(), 1);
        QCOMPARE(t.window.Series().name(), QStringLiteral("Flow [Hz]"));
        QCOMPARE(t.window.Series().count(), 3);
        QCOMPARE(t.window.PointText(2.2).left(14), QStringLiteral("P2           ."));
        QCOMPARE(t.window.PointText(99).left(14), QStringLiteral("P3           ."));
        QVERIFY(t.window.windowTitle().startsWith(QStringLiteral("View Flow Chart ...")));
    }

    void theRowLabelShowsUnderThePointer()
    {
        WindowUnderTest t;
        t.Open(t.File(Example));
        QTest::qWait(50); // laid out
        const QPointF second = t.window.Chart().mapToPosition(QPointF(2, 118), &t.window.Series());
        const QPoint at = t.window.MSChart1->mapFromScene(t.window.Chart().mapToScene(second));
        QTest::mouseMove(t.window.MSChart1->viewport(), at);
        QTRY_COMPARE(t.window.lblPoint->text(), QStringLiteral("P2           .  118"));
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
        QCOMPARE(t.window.Series().count(), 16129);
        QCOMPARE(t.window.Label1->text(), QStringLiteral("Total : 16129points"));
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
        w.RunMenu(QStringLiteral("mnuOptionsView"));
        QCOMPARE(caption, QStringLiteral("View Flow Chart"));
    }
};

QTEST_MAIN(TestFrmAutoTune)
#include "tst_frm_autotune.moc"
