// The commissioning report as a file: saved through the chooser, its first page
// rendered by pdftoppm is no blank page, its text (pdftotext) holds the parameter
// names and the writes made, and the flow log's chart is in it only when there is
// one.

#include "../ReportFixture.h"
#include "WindowFixture.h"
#include "WhenShown.h"
#include "flowlog/ui/frmAutoTune.h"
#include "flowlog/ui/frmMemLog.h"
#include "common/FileSave.h"
#include "report/ui/ReportPdf.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs a poppler tool; its standard output, or nothing when it failed.
std::optional<QByteArray> Poppler(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

// The share of a page image's pixels that are not (nearly) white.
double Ink(const QImage &image)
{
    qint64 inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 200) ++inked;
    return double(inked) / (qint64(image.width()) * image.height());
}

ReportContent::Chart Samples()
{
    ReportContent::Chart chart{QStringLiteral("Flow log"), {}};
    for (int n = 1; n <= 200; ++n) chart.points.append({double(n), 50 + 40 * std::sin(n / 15.0)});
    return chart;
}

} // namespace

class TestReportPdf : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init() { ShortenIntervals(); }

    void savedReportShowsConfigurationAndWrites();
    void chartOnlyWhenAFlowLogWasSeen_data();
    void chartOnlyWhenAFlowLogWasSeen();
    void fromTheWindowsMenu();

private:
    QTemporaryDir dir_;
};

void TestReportPdf::initTestCase()
{
    for (const char *tool : {"pdftoppm", "pdftotext", "pdfimages"})
        QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(),
                 "poppler-utils is missing: scripts/install-deps.sh installs it");
}

void TestReportPdf::savedReportShowsConfigurationAndWrites()
{
    ReportFixture r;
    QVERIFY(r.WriteMaxFlow(3000));
    r.f.port.Meter().faults().wrongReadback = true;
    QVERIFY(!r.WriteMaxFlow(4321));
    r.f.port.Meter().faults().wrongReadback = false;

    const QString path = dir_.filePath(QStringLiteral("report.pdf"));
    r.f.dialogs.savePaths = {path};
    QVERIFY(CommissioningReport::Save(r.Content(), ReportPdf::Render, r.f.dialogs));
    QCOMPARE(r.f.dialogs.fileRequests.first().proposedPath,
             QDir(FileSave::ProposedFolder()).filePath(QStringLiteral("commissioning-2026-12-18.pdf")));
    QCOMPARE(r.f.dialogs.Texts().last(), QStringLiteral("Commissioning Report has been Saved. Click OK."));

    const QString prefix = dir_.filePath(QStringLiteral("page"));
    QVERIFY(Poppler(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("40"),
                                                 QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                 QStringLiteral("1"), QStringLiteral("-singlefile"), path, prefix}));
    const QImage page(prefix + QStringLiteral(".png"));
    QVERIFY(!page.isNull());
    QVERIFY2(Ink(page) > 0.01, qPrintable(QString::number(Ink(page))));

    const std::optional<QByteArray> text = Poppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    QVERIFY(text);
    const QString report = QString::fromUtf8(*text);
    for (const char *expected : {"Commissioning Report", "2026-12-18", KAVRIN_VERSION, "Line settings", "9600,n,8,1",
                                 "RS232", "MaxFlow", "FluidDensity", "ScaleFactor", "UserKFactor", "DataLogPointer",
                                 "Liters/sec", "12.5 LB/Sec", "00001234 LB"})
        QVERIFY2(report.contains(QString::fromLatin1(expected)), expected);
    // Both writes, each with its values and its result.
    const QStringList lines = report.split(u'\n');
    const QStringList writes = lines.filter(QStringLiteral("MaxFlow")).filter(QStringLiteral("confirmed"));
    QCOMPARE(writes.size(), 2);
    QVERIFY2(writes[0].contains(QStringLiteral("3000")) && !writes[0].contains(QStringLiteral("not confirmed")),
             qPrintable(writes[0]));
    QVERIFY2(writes[1].contains(QStringLiteral("3000")) && writes[1].contains(QStringLiteral("4321"))
                 && writes[1].contains(QStringLiteral("not confirmed")),
             qPrintable(writes[1]));
}

void TestReportPdf::chartOnlyWhenAFlowLogWasSeen_data()
{
    QTest::addColumn<bool>("chart");
    QTest::newRow("no flow log") << false;
    QTest::newRow("a flow log downloaded or opened") << true;
}

void TestReportPdf::chartOnlyWhenAFlowLogWasSeen()
{
    QFETCH(bool, chart);
    ReportFixture r;
    const QString path = dir_.filePath(QStringLiteral("chart.pdf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(ReportPdf::Render(r.Content(chart ? std::optional(Samples()) : std::nullopt)));
    file.close();

    const std::optional<QByteArray> images = Poppler(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path});
    QVERIFY(images);
    const int listed = static_cast<int>(images->trimmed().split('\n').size()) - 2; // two header lines
    QCOMPARE(listed, chart ? 1 : 0);
    const std::optional<QByteArray> text = Poppler(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    QVERIFY(text);
    QCOMPARE(text->contains("Flow log"), chart);

    if (chart) {
        // The line is drawn: the picture holds the series colour, not only its frame.
        const QImage image = ReportPdf::ChartImage(Samples());
        int line = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y).blue() > 120 && image.pixelColor(x, y).red() < 80) ++line;
        QVERIFY(line > 1000);
    }
}

void TestReportPdf::fromTheWindowsMenu()
{
    // The window journals its writes with the copy's value before them and hands its
    // port, reading and journal to the report.
    WindowFixture w;
    frmTerminal &window = w.Start();
    const qint32 before = window.State().Device.MaxFlow;
    QString written;
    window.Talk().Run(Conversation::Origin::Operator, [&] {
        written = window.Memory().WriteRamData(QStringLiteral("04"), QStringLiteral("0105"), QStringLiteral("00000BB8"));
    });
    QVERIFY(QTest::qWaitFor([&] { return !window.Talk().Busy(); }, 5000));
    QCOMPARE(written, QStringLiteral("00000BB8"));
    const QString path = dir_.filePath(QStringLiteral("window.pdf"));
    w.dialogs.savePaths = {path};
    window.RunMenu(QStringLiteral("mnuFileReport"));
    QCOMPARE(w.dialogs.Texts().last(), QStringLiteral("Commissioning Report has been Saved. Click OK."));
    QVERIFY(w.dialogs.fileRequests.last().proposedPath.endsWith(
        QStringLiteral("commissioning-") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".pdf")));

    const std::optional<QByteArray> text = Poppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    QVERIFY(text);
    const QStringList writes = QString::fromUtf8(*text).split(u'\n').filter(QStringLiteral("MaxFlow")).filter(QStringLiteral("confirmed"));
    QCOMPARE(writes.size(), 1);
    QVERIFY2(writes[0].contains(QString::number(before)) && writes[0].contains(QStringLiteral("3000")), qPrintable(writes[0]));
    QVERIFY(text->contains(window.Live().Panel().reading.toUtf8()));
    QVERIFY(!text->contains("Flow log"));

    // A flow log downloaded in this run is charted, also after the viewer, which
    // empties the window's table when it opens, was opened and left without a file.
    w.dialogs.answers = {OperatorDialogs::Answer::Yes};
    int samples = 0;
    WhenModalShown<frmMemLog>([&samples](frmMemLog &dialog) {
        dialog.cmdRead->click();
        samples = dialog.Download().SampleCount();
        dialog.cmdCancel->click();
    });
    window.RunMenu(QStringLiteral("mnuOALF"));
    WhenModalShown<frmAutoTune>([](frmAutoTune &viewer) { viewer.cmdExit->click(); });
    window.RunMenu(QStringLiteral("mnuOptionsView"));
    const QString charted = dir_.filePath(QStringLiteral("charted.pdf"));
    w.dialogs.savePaths = {charted};
    window.RunMenu(QStringLiteral("mnuFileReport"));
    const std::optional<QByteArray> chartText = Poppler(QStringLiteral("pdftotext"), {charted, QStringLiteral("-")});
    QVERIFY(chartText);
    QVERIFY(samples > 0);
    QVERIFY2(chartText->contains(QStringLiteral("Flow log: %1 samples").arg(samples).toLatin1()),
             chartText->mid(chartText->indexOf("Flow log"), 40).constData());
}

QTEST_MAIN(TestReportPdf)
#include "tst_report_pdf.moc"
