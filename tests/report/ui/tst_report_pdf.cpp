// The commissioning report as a document: every page rendered by pdftoppm and read
// back by pdftotext, its metadata by pdfinfo and its fonts by pdffonts. The text holds
// the header, every Device Properties caption in order with its value, the journal,
// the reading with its time, the chart's titles and statistics, the sign-off and the
// page numbers; no password or access code in the text or the metadata; no heading
// ends a page and no table row is cut by a page's end, whatever the journal's length.
// The command built on its own into the bare shell: the journal's values before each
// write, the job dialog before the file, its names offered again. From the window:
// the sources it gathers (its journal, its reading, the flow log seen in this run).

#include "../ReportFixture.h"
#include "TestShell.h"
#include "WindowFixture.h"
#include "WhenShown.h"
#include "program/ServiceAccessCode.h"
#include "common/FileSave.h"
#include "flowlog/ui/frmAutoTune.h"
#include "flowlog/ui/frmMemLog.h"
#include "report/PdfInfo.h"
#include "report/ui/JobDialog.h"
#include "report/ui/PageFlow.h"
#include "report/ui/ReportInstall.h"
#include "report/ui/ReportPdf.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

// Runs a poppler tool; its standard output, or nothing when it failed.
std::optional<QString> Poppler(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of each page, laid out as on paper.
QStringList PageTexts(const QString &path)
{
    const std::optional<QString> text = Poppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!text) return {};
    QStringList pages = text->split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

// A page's lines without blanks and without its footer.
QStringList BodyLines(const QString &page)
{
    static const QRegularExpression footer(QStringLiteral("page \\d+ of \\d+"));
    QStringList lines;
    for (const QString &line : page.split(u'\n'))
        if (!line.trimmed().isEmpty() && !footer.match(line).hasMatch()) lines << line.simplified();
    return lines;
}

// The lines that open a section or a table: none may be the last of a page.
bool OpensSomething(const QString &line)
{
    static const QStringList headings{"Meter", "Configuration (Device Properties)", "General", "Miscellaneous", "Linearizer",
                                      "Writes made", "Last reading", "Flow log", "Sign-off"};
    return headings.contains(line) || line.startsWith(QStringLiteral("Parameter Value Unit"))
        || line.startsWith(QStringLiteral("Time Parameter Before After"));
}

double Ink(const QImage &image)
{
    qint64 inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 200) ++inked;
    return double(inked) / (qint64(image.width()) * image.height());
}

// Pixels of the chart's series colour.
int SeriesPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.blue() > 120 && c.red() < 90 && c.green() < 130) ++count;
        }
    return count;
}

ReportContent::Chart Samples()
{
    ReportContent::Chart chart{QStringLiteral("Flow rate data log"), QStringLiteral("Downloaded from the meter"),
                               QStringLiteral("Hz"), {}};
    for (int n = 1; n <= 200; ++n) chart.points.append({double(n), 50 + 40 * std::sin(n / 15.0)});
    return chart;
}

bool Write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestReportPdf : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init() { ShortenIntervals(); }

    void everyPageReadsAsTheRecord();
    void headingsAndRowsKeepTheirPage();
    void longRemarksRunOnOverPages();
    void pageFlow_data();
    void pageFlow();
    void paperAndAuthorAsGiven();
    void chartOnlyWhenAFlowLogWasSeen_data();
    void chartOnlyWhenAFlowLogWasSeen();
    void theReportCommand();
    void fromTheWindowsMenu();

private:
    QTemporaryDir dir_;
};

void TestReportPdf::initTestCase()
{
    for (const char *tool : {"pdftoppm", "pdftotext", "pdfinfo", "pdffonts"})
        QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(),
                 "poppler-utils is missing: scripts/install-deps.sh installs it");
}

void TestReportPdf::everyPageReadsAsTheRecord()
{
    ReportFixture r;
    r.f.state.ServiceAccessCodeHash = ServiceAccessCode::HashFor(QStringLiteral("48315"));
    const qint32 maxFlowBefore = r.f.state.Device.MaxFlow;
    QVERIFY(r.WriteMaxFlow(3000));
    r.f.port.Meter().faults().wrongReadback = true;
    QVERIFY(!r.WriteMaxFlow(4321));
    r.f.port.Meter().faults().wrongReadback = false;
    QCOMPARE(r.f.memory.WriteRamData(QStringLiteral("02"), QStringLiteral("0138"), ReportFixture::PasswordHex()),
             ReportFixture::PasswordHex());

    const ReportContent content = r.Content(Samples());
    const QString path = dir_.filePath(QStringLiteral("report.pdf"));
    r.f.dialogs.savePaths = {path};
    QVERIFY(CommissioningReport::Save(content, ReportPdf::Render, r.f.dialogs));
    QCOMPARE(r.f.dialogs.fileRequests.first().proposedPath,
             QDir(FileSave::ProposedFolder()).filePath(QStringLiteral("commissioning-2026-12-18.pdf")));
    QCOMPARE(r.f.dialogs.Texts().last(), QStringLiteral("Commissioning Report has been Saved. Click OK."));

    // The metadata, and the fonts inside the file.
    const std::optional<QString> info = Poppler(QStringLiteral("pdfinfo"), {path});
    QVERIFY(info);
    QVERIFY2(info->contains(QStringLiteral("Title:           Commissioning Report M30 FT-4711")), qPrintable(*info));
    QVERIFY2(info->contains(QStringLiteral("Author:          Rosa Quist")), qPrintable(*info));
    QVERIFY2(info->contains(QStringLiteral("(A4)")), qPrintable(*info));
    const int pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(*info).captured(1).toInt();
    QVERIFY(pages >= 2);
    const std::optional<QString> meta = Poppler(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), path});
    QVERIFY(meta);
    const std::optional<QString> fonts = Poppler(QStringLiteral("pdffonts"), {path});
    QVERIFY(fonts);
    const QStringList fontLines = fonts->trimmed().split(u'\n').mid(2);
    QVERIFY(!fontLines.isEmpty());
    for (const QString &line : fontLines) {
        const QStringList columns = line.simplified().split(u' ');
        QVERIFY2(columns.size() >= 5 && columns[columns.size() - 5] == QStringLiteral("yes"), qPrintable(line)); // emb
    }

    // Every page drawn: none is blank.
    const QString prefix = dir_.filePath(QStringLiteral("page"));
    QVERIFY(Poppler(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("40"), path, prefix}));
    for (int p = 1; p <= pages; ++p) {
        const QImage image(QStringLiteral("%1-%2.png").arg(prefix).arg(p));
        QVERIFY2(!image.isNull(), qPrintable(QString::number(p)));
        QVERIFY2(Ink(image) > 0.003, qPrintable(QStringLiteral("page %1: %2").arg(p).arg(Ink(image))));
    }

    const QStringList pageTexts = PageTexts(path);
    QCOMPARE(pageTexts.size(), pages);
    const QString all = pageTexts.join(u'\n');
    QStringList lines;
    for (const QString &page : pageTexts) lines << BodyLines(page);

    // The header: program, time with its offset, the job, the meter and its port.
    for (const QString &expected :
         {QStringLiteral("Program Kavrin Terminal version ") + QStringLiteral(KAVRIN_VERSION),
          QStringLiteral("Date and time 2026-12-18 22:50:00 +01:00"), QStringLiteral("Customer Nordhaven Water Board"),
          QStringLiteral("Site Pump Station Elm Road"), QStringLiteral("Meter tag FT-4711"), QStringLiteral("Technician Rosa Quist"),
          QStringLiteral("Device M30"), QStringLiteral("Port Com") + QString::number(r.f.port.CommPort()),
          QStringLiteral("Device path none (the port is not open)"),
          QStringLiteral("Adapter serial number not reported by the system"),
          QStringLiteral("Line settings ") + r.f.port.Settings(), QStringLiteral("Interface RS232")})
        QVERIFY2(lines.contains(expected), qPrintable(expected));

    // Every caption of the Device Properties pages in order, each with its value.
    qsizetype at = 0;
    for (const ReportContent::Page &page : content.configuration) {
        at = lines.indexOf(page.name, at);
        QVERIFY2(at >= 0, qPrintable(page.name));
        for (const ReportContent::Parameter &parameter : page.parameters) {
            const QString row = (parameter.name + u' ' + parameter.value).simplified();
            const qsizetype found = std::find_if(lines.begin() + at, lines.end(),
                                                 [&](const QString &line) { return line.startsWith(row); })
                                  - lines.begin();
            QVERIFY2(found < lines.size(), qPrintable(row));
            at = found;
        }
    }
    QVERIFY2(all.contains(QStringLiteral("changed, was ") + QString::number(maxFlowBefore)), "the value before the change");

    // The journal: both writes of the maximum flow with their values and results.
    const QStringList writes = lines.filter(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d Maximum Flow")));
    QCOMPARE(writes.size(), 2);
    QVERIFY2(writes[0].endsWith(QStringLiteral("Maximum Flow %1 3000 confirmed").arg(maxFlowBefore)), qPrintable(writes[0]));
    QVERIFY2(writes[1].endsWith(QStringLiteral("Maximum Flow 3000 4321 not confirmed")), qPrintable(writes[1]));
    QVERIFY2(!lines.filter(QStringLiteral(" Password not printed not printed confirmed")).isEmpty(),
             "the password's write, without the password");

    // The reading with its time, the chart's titles and figures, the sign-off.
    for (const QString &expected :
         {QStringLiteral("Flow reading 12.5 LB/Sec"), QStringLiteral("Totalizer 00001234 K LB"),
          QStringLiteral("Read at 2026-12-18 22:49:57 +01:00"), QStringLiteral("State live: Update is polling the meter"),
          QStringLiteral("Flow rate data log"), QStringLiteral("Flow rate [Hz]"), QStringLiteral("Sample number"),
          QStringLiteral("Remarks Flanges re-tightened after the leak test."), QStringLiteral("Technician Customer"),
          QStringLiteral("Name Rosa Quist Nordhaven Water Board"), QStringLiteral("Signature"), QStringLiteral("Date")})
        QVERIFY2(lines.contains(expected), qPrintable(expected));
    QVERIFY2(all.simplified().contains(QStringLiteral("Downloaded from the meter. Samples 1 to 200 (200 samples). Minimum 10.0 Hz, "
                                                      "maximum 90.0 Hz, mean")),
             qPrintable(all.mid(all.indexOf(QStringLiteral("Downloaded")), 160)));
    QVERIFY2(lines.filter(QStringLiteral("Result")).join(u'|').contains(QStringLiteral("\u2612 Passed \u2610 Needs attention")),
             qPrintable(lines.filter(QStringLiteral("Result")).join(u'|')));

    // Page numbers and the footer on every page; no heading ends a page.
    for (int p = 0; p < pages; ++p) {
        QVERIFY2(pageTexts[p].contains(QStringLiteral("page %1 of %2").arg(p + 1).arg(pages)), qPrintable(QString::number(p)));
        QVERIFY(pageTexts[p].contains(QStringLiteral("M30, tag FT-4711, 2026-12-18")));
        QVERIFY2(!OpensSomething(BodyLines(pageTexts[p]).last()), qPrintable(BodyLines(pageTexts[p]).last()));
    }

    // No secret anywhere: the password in decimal or hexadecimal, the access code or its hash.
    const QStringList secrets{QString::number(ReportFixture::Password), ReportFixture::PasswordHex(), QStringLiteral("48315"),
                              r.f.state.ServiceAccessCodeHash.section(u':', 1, 1),
                              r.f.state.ServiceAccessCodeHash.section(u':', 2, 2)};
    for (const QString &secret : secrets) {
        QVERIFY2(!all.contains(secret, Qt::CaseInsensitive), qPrintable(secret));
        QVERIFY2(!info->contains(secret, Qt::CaseInsensitive), qPrintable(secret));
        QVERIFY2(!meta->contains(secret, Qt::CaseInsensitive), qPrintable(secret));
    }
}

void TestReportPdf::headingsAndRowsKeepTheirPage()
{
    // Journals of every length between none and two pages of rows: the sections after
    // the journal land at every height of a page, a heading at its very foot too.
    ReportFixture r;
    const ReportContent base = r.Content(Samples());
    const QString path = dir_.filePath(QStringLiteral("flow.pdf"));
    for (int count = 0; count <= 60; count += 1) {
        ReportContent content = base;
        for (int w = 0; w < count; ++w) {
            const QString address = QStringLiteral("%1").arg(0x2000 + w, 4, 16, QLatin1Char('0')).toUpper();
            content.writes.append({QStringLiteral("2026-12-18 22:%1:00").arg(w % 60, 2, 10, QLatin1Char('0')),
                                   QStringLiteral("Memory ") + address + QStringLiteral(" (1 bytes)"), QStringLiteral("unknown"),
                                   QStringLiteral("R%1").arg(w, 3, 10, QLatin1Char('0')), true});
        }
        QVERIFY(Write(path, ReportPdf::Render(content)));
        const QStringList pages = PageTexts(path);
        QVERIFY(!pages.isEmpty());
        for (int p = 0; p < pages.size(); ++p) {
            const QStringList body = BodyLines(pages[p]);
            QVERIFY2(!OpensSomething(body.last()), qPrintable(QStringLiteral("%1 writes, page %2 ends with %3").arg(count).arg(p + 1).arg(body.last())));
            // Each row whole on one page: its parameter and its value after on one line.
            for (int w = 0; w < count; ++w) {
                const QString after = QStringLiteral("R%1").arg(w, 3, 10, QLatin1Char('0'));
                if (!pages[p].contains(after)) continue;
                const QString address = QStringLiteral("%1").arg(0x2000 + w, 4, 16, QLatin1Char('0')).toUpper();
                QVERIFY2(!body.filter(after).filter(address).isEmpty(), qPrintable(QStringLiteral("%1 writes, row %2").arg(count).arg(w)));
            }
            // A table that runs onto this page starts it with its header row again.
            if (p > 0 && body.first().startsWith(QStringLiteral("2026-12-18")))
                QFAIL(qPrintable(QStringLiteral("%1 writes: page %2 continues the journal without its header").arg(count).arg(p + 1)));
        }
    }
}

void TestReportPdf::longRemarksRunOnOverPages()
{
    ReportFixture r;
    JobDetails job = ReportFixture::Job();
    QStringList remarks;
    for (int n = 1; n <= 90; ++n) remarks << QStringLiteral("Remark line %1").arg(n, 2, 10, QLatin1Char('0'));
    job.remarks = remarks.join(u'\n');
    const QString path = dir_.filePath(QStringLiteral("remarks.pdf"));
    QVERIFY(Write(path, ReportPdf::Render(r.Content(std::nullopt, job))));
    const QStringList pages = PageTexts(path);
    QString body;
    for (int p = 0; p < pages.size(); ++p) {
        // Nothing is drawn below the footer: it is the last line of every page.
        QStringList lines = pages[p].split(u'\n');
        lines.removeAll(QString());
        while (!lines.isEmpty() && lines.last().trimmed().isEmpty()) lines.removeLast();
        QVERIFY2(lines.last().contains(QStringLiteral("page %1 of %2").arg(p + 1).arg(pages.size())), qPrintable(lines.last()));
        body += BodyLines(pages[p]).join(u'\n') + u'\n';
    }
    for (const QString &remark : remarks) QVERIFY2(body.contains(remark), qPrintable(remark));
}

void TestReportPdf::pageFlow_data()
{
    // Blocks as "height" with k (kept with the next), h<table> (a table's header row)
    // or r<table> (its row); the pages as the blocks' indexes.
    QTest::addColumn<QString>("blocks");
    QTest::addColumn<QString>("pages");
    QTest::newRow("blocks that fit share a page") << "50 50" << "0,1";
    QTest::newRow("a block that does not fit starts a page") << "60 50" << "0|1";
    QTest::newRow("a heading at the foot goes over with its block") << "80 10k 30" << "0|1,2";
    QTest::newRow("heading, table header and first row together") << "70 10k 10h1 20r1" << "0|1,2,3";
    QTest::newRow("a table runs over with its header again") << "40h1 30r1 30r1 30r1" << "0,1,2|0,3";
    QTest::newRow("a chain taller than a page still gets placed") << "150k 10" << "0|1";
    QTest::newRow("a table's last row leaves the next heading free") << "20h1 30r1 40r1 5k 20" << "0,1,2|3,4";
}

void TestReportPdf::pageFlow()
{
    QFETCH(QString, blocks);
    QFETCH(QString, pages);
    QList<PageFlow::Block> list;
    static const QRegularExpression part(QStringLiteral("^(\\d+)(k|h|r)?(\\d*)$"));
    for (const QString &text : blocks.split(u' ')) {
        const QRegularExpressionMatch m = part.match(text);
        QVERIFY(m.hasMatch());
        PageFlow::Block block{m.captured(1).toDouble()};
        const QString kind = m.captured(2);
        block.keepWithNext = kind == QStringLiteral("k") || kind == QStringLiteral("h");
        if (!m.captured(3).isEmpty()) block.table = m.captured(3).toInt();
        block.tableHeader = kind == QStringLiteral("h");
        list.append(block);
    }
    QStringList placed;
    for (const PageFlow::Page &page : PageFlow::Paginate(list, 100)) {
        QStringList indexes;
        double top = 0;
        for (const PageFlow::Placed &p : page) {
            QCOMPARE(p.top, top); // one after the other from the top
            top += list[p.block].height;
            indexes << QString::number(p.block);
        }
        placed << indexes.join(u',');
    }
    QCOMPARE(placed.join(u'|'), pages);
}

void TestReportPdf::paperAndAuthorAsGiven()
{
    ReportFixture r;
    JobDetails job;
    job.technician = QStringLiteral("J\u00FCrgen \u00D6hm");
    const QString path = dir_.filePath(QStringLiteral("letter.pdf"));
    QVERIFY(Write(path, ReportPdf::Render(r.Content(std::nullopt, job, ReportContent::Paper::Letter))));
    const std::optional<QString> info = Poppler(QStringLiteral("pdfinfo"), {path});
    QVERIFY(info);
    QVERIFY2(info->contains(QStringLiteral("612 x 792 pts (letter)")), qPrintable(*info));
    QVERIFY2(info->contains(QStringLiteral("Author:          J\u00FCrgen \u00D6hm")), qPrintable(*info));
    QVERIFY2(info->contains(QStringLiteral("Title:           Commissioning Report M30\n")), qPrintable(*info));
    // The job's empty fields stand as their labels with lines to write on.
    const QStringList lines = BodyLines(PageTexts(path).join(u'\n'));
    for (const char *label : {"Customer", "Site", "Meter tag"}) QVERIFY2(lines.contains(QLatin1String(label)), label);
    QVERIFY(lines.contains(QStringLiteral("Technician J\u00FCrgen \u00D6hm")));
    QVERIFY(lines.contains(QStringLiteral("Remarks")));

    // Bytes that are no PDF are left as they are.
    const QByteArray other("no PDF at all");
    QCOMPARE(PdfInfo::WithAuthor(other, QStringLiteral("x")), other);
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
    QVERIFY(Write(path, ReportPdf::Render(r.Content(chart ? std::optional(Samples()) : std::nullopt))));
    const QString text = PageTexts(path).join(u'\n');
    QCOMPARE(text.contains(QStringLiteral("Flow log")), chart);
    QCOMPARE(text.contains(QStringLiteral("Sample number")), chart);

    // The samples are drawn as a line in the series colour.
    const QString prefix = dir_.filePath(chart ? QStringLiteral("chart") : QStringLiteral("plain"));
    QVERIFY(Poppler(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), path, prefix}));
    int series = 0;
    for (const QString &name : QDir(dir_.path()).entryList({QFileInfo(prefix).fileName() + QStringLiteral("-*.png")}))
        series += SeriesPixels(QImage(dir_.filePath(name)));
    if (chart) QVERIFY2(series > 100, qPrintable(QString::number(series)));
    else QCOMPARE(series, 0);
}

void TestReportPdf::theReportCommand()
{
    // The command journals each verified write with the copy's value before it and
    // hands the journal to the report; the job dialog comes first.
    ShellFixture f;
    QTemporaryDir settings;
    SettingsStore store(settings.filePath(QStringLiteral("settings.ini")));
    ReportInstall::Install(f.shell, f.meter, f.state, store, [&f] {
        return CommissioningReport::Sources{
            f.state, f.port, f.link.InterfaceRS232(), f.sync.ConfigKnown(), f.memory.Journal().Entries(),
            CommissioningReport::LastReading(QStringLiteral("12.5"), QStringLiteral("LB/Sec"), QStringLiteral("00001234"),
                                             QStringLiteral(" K  LB"), QDateTime::currentDateTime(), true, false),
            std::nullopt, QDateTime::currentDateTime()};
    });
    f.Open();
    f.sync.SynchronizeDevice();
    const qint32 before = f.state.Device.MaxFlow;
    QString written;
    f.talk.Run(Conversation::Origin::Operator, [&] {
        written = f.memory.WriteRamData(QStringLiteral("04"), QStringLiteral("0105"), QStringLiteral("00000BB8"));
    });
    QVERIFY(QTest::qWaitFor([&] { return !f.talk.Busy(); }, 5000));
    QCOMPARE(written, QStringLiteral("00000BB8"));
    const QString path = dir_.filePath(QStringLiteral("command.pdf"));
    f.dialogs.savePaths = {path};
    bool offeredEmpty = false;
    WhenModalShown<JobDialog>([&](JobDialog &dialog) {
        offeredEmpty = dialog.txtCustomer->text().isEmpty() && !dialog.optPassed->isChecked()
                    && !dialog.optNeedsAttention->isChecked();
        dialog.txtCustomer->setText(QStringLiteral("Nordhaven Water Board"));
        dialog.txtSite->setText(QStringLiteral("Elm Road"));
        dialog.txtMeterTag->setText(QStringLiteral("FT-4711"));
        dialog.txtTechnician->setText(QStringLiteral("Rosa Quist"));
        dialog.optNeedsAttention->setChecked(true);
        dialog.txtRemarks->setPlainText(QStringLiteral("Check the flange."));
        dialog.cmdSave->click();
    });
    f.shell.RunMenu(Command::mnuFileReport);
    QVERIFY(offeredEmpty);
    QCOMPARE(f.dialogs.Texts().last(), QStringLiteral("Commissioning Report has been Saved. Click OK."));
    QVERIFY(f.dialogs.fileRequests.last().proposedPath.endsWith(
        QStringLiteral("commissioning-") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".pdf")));

    const QStringList lines = BodyLines(PageTexts(path).join(u'\n'));
    const QStringList writes = lines.filter(QStringLiteral("Maximum Flow")).filter(QStringLiteral("confirmed"));
    QCOMPARE(writes.size(), 1);
    QVERIFY2(writes[0].endsWith(QStringLiteral("Maximum Flow %1 3000 confirmed").arg(before)), qPrintable(writes[0]));
    QVERIFY(lines.contains(QStringLiteral("Customer Nordhaven Water Board")));
    QVERIFY(!lines.filter(QStringLiteral("\u2610 Passed \u2612 Needs attention")).isEmpty());
    QVERIFY(lines.contains(QStringLiteral("Remarks Check the flange.")));

    // The names are offered again; Cancel asks for no file and writes none.
    const qsizetype requests = f.dialogs.fileRequests.size();
    QString offered;
    WhenModalShown<JobDialog>([&](JobDialog &dialog) {
        offered = dialog.txtCustomer->text() + u'|' + dialog.txtSite->text() + u'|' + dialog.txtMeterTag->text() + u'|'
                + dialog.txtTechnician->text() + u'|' + dialog.txtRemarks->toPlainText();
        dialog.cmdCancel->click();
    });
    f.shell.RunMenu(Command::mnuFileReport);
    QCOMPARE(offered, QStringLiteral("Nordhaven Water Board|Elm Road|FT-4711|Rosa Quist|"));
    QCOMPARE(f.dialogs.fileRequests.size(), requests);
}

void TestReportPdf::fromTheWindowsMenu()
{
    // The window hands its port, journal, reading and the flow log seen to the report.
    WindowFixture w;
    frmTerminal &window = w.Start();
    Conversation &talk = window.Meter().Talk();
    const qint32 before = window.State().Device.MaxFlow;
    QString written;
    talk.Run(Conversation::Origin::Operator, [&] {
        written = window.Meter().Memory().WriteRamData(QStringLiteral("04"), QStringLiteral("0105"), QStringLiteral("00000BB8"));
    });
    QVERIFY(QTest::qWaitFor([&] { return !talk.Busy(); }, 5000));
    QCOMPARE(written, QStringLiteral("00000BB8"));
    // One reading by the Flow command: read at a time, not live.
    const QDateTime flowAsked = QDateTime::currentDateTime();
    window.RunMenu(Command::mnuCommandsFlow);
    QVERIFY(QTest::qWaitFor([&] { return !talk.Busy(); }, 5000));
    const QDateTime flowRead = QDateTime::currentDateTime();
    const auto *reading = window.findChild<QLabel *>(QStringLiteral("lblMDRe"));
    const auto *unit = window.findChild<QLabel *>(QStringLiteral("lblMDEU"));
    QVERIFY(reading && unit);
    const QString path = dir_.filePath(QStringLiteral("window.pdf"));
    w.dialogs.savePaths = {path};
    WhenModalShown<JobDialog>([&](JobDialog &dialog) {
        dialog.txtCustomer->setText(QStringLiteral("Nordhaven Water Board"));
        dialog.cmdSave->click();
    });
    window.RunMenu(Command::mnuFileReport);
    QCOMPARE(w.dialogs.Texts().last(), QStringLiteral("Commissioning Report has been Saved. Click OK."));

    QStringList lines = BodyLines(PageTexts(path).join(u'\n'));
    const QStringList writes = lines.filter(QStringLiteral("Maximum Flow")).filter(QStringLiteral("confirmed"));
    QCOMPARE(writes.size(), 1);
    QVERIFY2(writes[0].endsWith(QStringLiteral("Maximum Flow %1 3000 confirmed").arg(before)), qPrintable(writes[0]));
    QVERIFY2(lines.contains(QStringLiteral("Flow reading ") + (reading->text().trimmed() + u' ' + unit->text()).simplified()),
             qPrintable(lines.filter(QStringLiteral("Flow reading")).join(u'|')));
    // Read by the Flow command, between its asking and its end.
    const QStringList readAt = lines.filter(QRegularExpression(QStringLiteral("^Read at ")));
    QCOMPARE(readAt.size(), 1);
    bool readInTheCommand = false;
    for (QDateTime t = flowAsked.addMSecs(-flowAsked.time().msec()); t <= flowRead; t = t.addSecs(1))
        readInTheCommand = readInTheCommand || readAt[0] == QStringLiteral("Read at ") + CommissioningReport::Stamp(t);
    QVERIFY2(readInTheCommand, qPrintable(readAt[0]));
    QVERIFY(lines.contains(QStringLiteral("State not live: the last value read, Update is off")));
    QVERIFY(lines.contains(QStringLiteral("Customer Nordhaven Water Board")));
    QVERIFY(!lines.contains(QStringLiteral("Flow log")));

    // A flow log downloaded in this run is charted in the unit it was logged in, also
    // after the viewer, which empties the window's table when it opens, was opened
    // and left without a file.
    w.dialogs.answers = {OperatorDialogs::Answer::Yes};
    int samples = 0;
    WhenModalShown<frmMemLog>([&samples](frmMemLog &dialog) {
        dialog.cmdRead->click();
        samples = dialog.Download().SampleCount();
        dialog.cmdCancel->click();
    });
    window.RunMenu(Command::mnuOALF);
    WhenModalShown<frmAutoTune>([](frmAutoTune &viewer) { viewer.cmdExit->click(); });
    window.RunMenu(Command::mnuOptionsView);
    const QString charted = dir_.filePath(QStringLiteral("charted.pdf"));
    w.dialogs.savePaths = {charted};
    WhenModalShown<JobDialog>([](JobDialog &dialog) { dialog.cmdSave->click(); });
    window.RunMenu(Command::mnuFileReport);
    QVERIFY(samples > 0);
    const QString text = PageTexts(charted).join(u'\n').simplified();
    QVERIFY(text.contains(QStringLiteral("Flow rate [Hz]")));
    QVERIFY2(text.contains(QStringLiteral("Downloaded from the meter. Samples 1 to %1 (%1 samples).").arg(samples)),
             qPrintable(text.mid(text.indexOf(QStringLiteral("Downloaded")), 80)));
}

QTEST_MAIN(TestReportPdf)
#include "tst_report_pdf.moc"
