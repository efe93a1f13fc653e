// The chart viewer without widgets: what a file shows (labels, total, caption, title,
// points and row labels), what bad files get, and what the chart reads off a file:
// the time axis, the cursor, the statistics in view and the CSV of the samples in view.

#include "ScriptedDialogs.h"
#include "device/DeviceConfig.h"
#include "flowlog/FlowLogTable.h"
#include "flowlog/FlowLogViewer.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

#include <algorithm>
#include <climits>

namespace {
const QByteArray Example = "100,200000,998000\r\n1,120\r\n2,118\r\n3,-1\r\n";

struct ViewerFixture
{
    ViewerFixture() { viewer.Load(); }

    QString File(const QByteArray &bytes, const QString &name = QStringLiteral("flow.mlg"))
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }
    // The window loaded from a meter that logs every `interval` minutes, with a unit
    // and time base chosen.
    void Load(int interval, int unit, int timeBase)
    {
        device.LogInterval = qint16(interval);
        viewer.Load();
        viewer.SelectUnit(unit);
        viewer.SelectTimeBase(timeBase);
    }
    // Open File with this file chosen.
    void Open(const QString &path)
    {
        dialogs.openPaths = {path};
        viewer.OpenFlowLogFile();
    }

    QTemporaryDir dir;
    DeviceConfig device;
    QString lastOpened;
    FlowLogTable table;
    ScriptedDialogs dialogs;
    FlowLogViewer viewer{device, lastOpened, table, dialogs};
};
} // namespace

class TestFlowLogViewer : public QObject
{
    Q_OBJECT

private slots:
    void theExampleFile()
    {
        ViewerFixture v;
        const QString path = v.File(Example);
        v.Open(path);
        const FlowLogViewer::View &shown = v.viewer.Shown();
        QVERIFY(shown.chartShown);
        QCOMPARE(shown.total, QStringLiteral("Total : 3points"));
        QCOMPARE(shown.maxFlow, QStringLiteral("100"));
        QCOMPARE(shown.corrFactor, QStringLiteral("200000"));
        QCOMPARE(shown.density, QStringLiteral("998000"));
        QCOMPARE(shown.seriesName, QStringLiteral("Flow [Hz]"));
        QCOMPARE(shown.chartTitle, QStringLiteral("Flow Rate Data Log       Hz"));
        QCOMPARE(shown.points, (QList<QPointF>{{1, 120}, {2, 118}, {3, -1}}));
        QCOMPARE(v.table.Rows.size(), 3);
        QCOMPARE(v.table.Rows[2].number, QStringLiteral("3"));
        QCOMPARE(v.table.Rows[2].value, QStringLiteral("-1"));
        QCOMPARE(v.lastOpened, path);
        for (int i = 1; i <= 3; ++i)
            QCOMPARE(FlowLogViewer::RowLabel(i), QStringLiteral("P%1           .").arg(i));
        QVERIFY(v.dialogs.messages.isEmpty());

        const OperatorDialogs::FileRequest &request = v.dialogs.fileRequests.first();
        QCOMPARE(request.title, QStringLiteral("Open Flow Log File"));
        QCOMPARE(request.filter, QStringLiteral("Flow Memory Log(*.MLG)|*.mlg|All Files (*.*)|*.*"));
        QVERIFY(request.proposedPath.endsWith(QStringLiteral("/*.mlg")));
    }

    void theCaptionShowsThePathsLast25Characters()
    {
        ViewerFixture v;
        const QString path = v.File(Example, QStringLiteral("a_rather_long_name_of_a_flow_log_file.mlg"));
        v.Open(path);
        QCOMPARE(v.viewer.Shown().caption, QStringLiteral("View Flow Chart ...") + path.right(25));
        QCOMPARE(v.viewer.Shown().caption, QStringLiteral("View Flow Chart ...me_of_a_flow_log_file.mlg"));
    }

    void aHeaderOnlyFileShowsAnEmptyChart()
    {
        ViewerFixture v;
        v.Open(v.File("100,200000,998000\r\n"));
        QVERIFY(v.viewer.Shown().chartShown);
        QCOMPARE(v.viewer.Shown().total, QStringLiteral("Total : 0points"));
        QVERIFY(v.viewer.Shown().points.isEmpty());
    }

    void recordsPast16130AreNotStored()
    {
        ViewerFixture v;
        QByteArray bytes = "100,200000,998000\r\n";
        for (int n = 1; n <= 16131; ++n) bytes += QByteArray::number(n) + ',' + QByteArray::number(n % 500) + "\r\n";
        v.Open(v.File(bytes));
        QCOMPARE(v.table.Rows.size(), 16130);
        QCOMPARE(v.viewer.Shown().points.size(), 16130);
        QCOMPARE(v.viewer.Shown().total, QStringLiteral("Total : 16131points"));
    }

    // The title as the chart has always written it; the legend and the value axis
    // name the unit the values are in.
    void titles_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("timeBase");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("legend");
        QTest::newRow("GAL and Hour") << 9 << 2 << "Flow Rate Data Log       GAL/Hr" << "Flow [GAL/Hr]";
        QTest::newRow("%FS has no time base") << 1 << 3 << "Flow Rate Data Log       %F.S." << "Flow [%F.S.]";
        QTest::newRow("Freq") << 0 << 1 << "Flow Rate Data Log       Hz" << "Flow [Hz]";
        QTest::newRow("LB and Min") << 2 << 1 << "Flow Rate Data Log       LB/Min" << "Flow [LB/Min]";
    }
    void titles()
    {
        QFETCH(int, unit);
        QFETCH(int, timeBase);
        QFETCH(QString, title);
        QFETCH(QString, legend);
        ViewerFixture v;
        v.viewer.SelectUnit(unit);
        v.viewer.SelectTimeBase(timeBase);
        v.Open(v.File(Example));
        QCOMPARE(v.viewer.Shown().chartTitle, title);
        QCOMPARE(v.viewer.Shown().seriesName, legend);
        QCOMPARE(v.viewer.YAxisTitle(), QStringLiteral("Flow rate [") + legend.mid(6));
    }

    // The selection at the opening converts the file; another unit or time base
    // chosen while it is shown converts it afresh, table and chart alike.
    void anotherUnitConvertsTheOpenFileAfresh()
    {
        ViewerFixture v;
        v.viewer.SelectUnit(1); // %FS: sample x 100000 / ScaleFactor
        v.Open(v.File(Example));
        QCOMPARE(v.table.Rows[0].value, QStringLiteral("60"));
        QCOMPARE(v.viewer.Shown().points[0], QPointF(1, 60));
        QSignalSpy changed(&v.viewer, &FlowLogViewer::Changed);
        v.viewer.SelectTimeBase(1);
        v.viewer.SelectUnit(7); // LTR/Min: 100 L/s x 120 x 1000 / 200000 x 60
        QCOMPARE(v.table.Rows[0].value, QStringLiteral("3600"));
        QCOMPARE(v.viewer.Shown().points[1], QPointF(2, 3540));
        QCOMPARE(v.viewer.Shown().chartTitle, QStringLiteral("Flow Rate Data Log       LTR/Min"));
        QCOMPARE(v.viewer.Shown().seriesName, QStringLiteral("Flow [LTR/Min]"));
        QCOMPARE(v.viewer.Shown().total, QStringLiteral("Total : 3points"));
        QCOMPARE(changed.size(), 2); // %FS has no time base, yet the table is built anew
        v.viewer.SelectUnit(7); // the same again: nothing to do
        QCOMPARE(changed.size(), 2);
    }

    // The log interval is the meter's once synchronised, else one minute until the
    // operator sets it; the meter's own range holds.
    void theLogInterval_data()
    {
        QTest::addColumn<int>("meter");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("fromMeter");
        QTest::newRow("synchronised") << 30 << 30 << true;
        QTest::newRow("never synchronised") << 0 << 1 << false;
        QTest::newRow("out of the meter's range") << 300 << 1 << false;
    }
    void theLogInterval()
    {
        QFETCH(int, meter);
        QFETCH(int, expected);
        QFETCH(bool, fromMeter);
        ViewerFixture v;
        v.device.LogInterval = qint16(meter);
        v.viewer.Load();
        QCOMPARE(v.viewer.LogIntervalMinutes(), expected);
        QCOMPARE(v.viewer.IntervalFromMeter(), fromMeter);
        v.viewer.SetLogIntervalMinutes(0);
        QCOMPARE(v.viewer.LogIntervalMinutes(), 1);
        v.viewer.SetLogIntervalMinutes(1000);
        QCOMPARE(v.viewer.LogIntervalMinutes(), 255);
        QVERIFY(!v.viewer.IntervalFromMeter());
        QCOMPARE(v.viewer.SecondsAt(3), 2 * 255 * 60.0);
    }

    // A day of samples at 30 minutes ticks every six hours of the log, at the samples
    // logged then; the sample-number axis ticks at round numbers.
    void timeAxisTicksAtRoundTimesOfTheLog()
    {
        ViewerFixture v;
        v.device.LogInterval = 30;
        v.viewer.Load();
        const QList<AxisTicks::Tick> ticks = v.viewer.XTicks({1, 49}, 8);
        QCOMPARE(ticks, (QList<AxisTicks::Tick>{{1, "00:00"}, {13, "06:00"}, {25, "12:00"}, {37, "18:00"}, {49, "1 d 00:00"}}));
        v.viewer.SetXAxis(FlowLogViewer::XAxis::Sample);
        QCOMPARE(v.viewer.XAxisTitle(), QStringLiteral("Sample number"));
        const QList<AxisTicks::Tick> numbers = v.viewer.XTicks({1, 49}, 6);
        QCOMPARE(numbers.first(), (AxisTicks::Tick{10, "10"}));
        QCOMPARE(numbers.last(), (AxisTicks::Tick{40, "40"}));
    }

    // The cursor reads the nearest sample (the first or the last beyond the ends),
    // its time and its value with the unit.
    void theCursorsText_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("text");
        QTest::newRow("nearest") << 2.4 << "P2           .  00:30:00  3540 LTR/Min";
        QTest::newRow("before the first") << -7.0 << "P1           .  00:00:00  3600 LTR/Min";
        QTest::newRow("beyond the last") << 1e9 << "P3           .  01:00:00  -30 LTR/Min";
    }
    void theCursorsText()
    {
        QFETCH(double, x);
        QFETCH(QString, text);
        ViewerFixture v;
        v.Load(30, 7, 1);
        QVERIFY(!v.viewer.CursorAt(x)); // no file, nothing to read
        v.Open(v.File(Example));
        QCOMPARE(v.viewer.CursorAt(x)->Text(), text);
    }

    // The figures of the samples in view, against those computed from the file's own
    // numbers: LTR/Min is 12 x the sample here (20 L/s full scale at 100 Hz), and each
    // sample stands for 30 minutes of flow.
    void statisticsOfTheSamplesInView_data()
    {
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::newRow("a zoomed part") << 50.3 << 120.7;
        QTest::newRow("the whole log") << 1.0 << 200.0;
        QTest::newRow("one sample") << 77.0 << 77.0;
    }
    void statisticsOfTheSamplesInView()
    {
        QFETCH(double, from);
        QFETCH(double, to);
        ViewerFixture v;
        v.Load(30, 7, 1);
        QByteArray bytes = "20,100000,998000\r\n";
        QList<int> samples;
        for (int n = 1; n <= 200; ++n) {
            samples.append((n * 37) % 101 - 3);
            bytes += QByteArray::number(n) + ',' + QByteArray::number(samples.back()) + "\r\n";
        }
        v.Open(v.File(bytes));
        int low = INT_MAX, high = INT_MIN;
        qint64 sum = 0, count = 0;
        for (int n = 1; n <= 200; ++n)
            if (n >= from && n <= to) {
                low = std::min(low, samples[n - 1]);
                high = std::max(high, samples[n - 1]);
                sum += samples[n - 1];
                ++count;
            }
        const FlowLogViewer::Statistics s = v.viewer.StatisticsOf({from, to});
        QCOMPARE(s.count, count);
        QCOMPARE(s.min, 12.0 * low);
        QCOMPARE(s.max, 12.0 * high);
        QCOMPARE(s.mean, 12.0 * sum / count);
        QVERIFY(s.volume);
        QCOMPARE(*s.volume, 12.0 * 30 * sum); // L/min x 30 min a sample
        QCOMPARE(s.volumeUnit, QStringLiteral("LTR"));
        v.viewer.SelectUnit(0); // a frequency stands for no volume
        QVERIFY(!v.viewer.StatisticsOf({from, to}).volume);
    }

    // The CSV of the samples in view reads back as the samples, their times and their
    // values in the unit shown.
    void csvOfTheSamplesInViewReadsBack()
    {
        ViewerFixture v;
        v.Load(30, 6, 2); // CFT/Hr, written with one decimal and none before the point
        QByteArray bytes = "20,100000,998000\r\n";
        for (int n = 1; n <= 100; ++n) bytes += QByteArray::number(n) + ',' + QByteArray::number(n % 40) + "\r\n";
        v.Open(v.File(bytes));
        const QByteArray csv = v.viewer.Csv({47.5, 52.2});
        QVERIFY(csv.endsWith("\r\n"));
        const QList<QByteArray> lines = csv.chopped(2).split('\n');
        QCOMPARE(lines.first(), QByteArray("sample,time,value,unit\r"));
        QCOMPARE(lines.size(), 1 + 5);
        for (int i = 1; i < lines.size(); ++i) {
            QVERIFY(lines[i].endsWith('\r') || i == lines.size() - 1);
            const QList<QByteArray> fields = lines[i].trimmed().split(',');
            QCOMPARE(fields.size(), 4);
            const int n = 47 + i;
            QCOMPARE(fields[0].toInt(), n);
            QCOMPARE(QString::fromUtf8(fields[1]), AxisTicks::ElapsedText((n - 1) * 1800.0));
            QCOMPARE(QString::fromUtf8(fields[2]), v.table.Rows[n - 1].value);
            QCOMPARE(fields[3], QByteArray("CFT/Hr"));
        }
        QCOMPARE(lines[3].trimmed(), QByteArray("50,1 d 00:30:00,254.3,CFT/Hr")); // 10 Hz: 7200 L/h
        QCOMPARE(v.viewer.Csv({200, 300}), QByteArray("sample,time,value,unit\r\n"));
    }

    void maxFlowInTenthsMode_data()
    {
        QTest::addColumn<int>("afCorrection");
        QTest::addColumn<QString>("maxFlow");
        QTest::newRow("TenthsMode") << 202 << "123.4";
        QTest::newRow("litres per second") << 100 << "1234";
    }
    void maxFlowInTenthsMode()
    {
        QFETCH(int, afCorrection);
        QFETCH(QString, maxFlow);
        ViewerFixture v;
        v.device.AFCorrection = static_cast<qint16>(afCorrection);
        v.Open(v.File("1234,200000,998000\r\n1,5\r\n"));
        QCOMPARE(v.viewer.Shown().maxFlow, maxFlow);
    }

    void badFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("problem");
        QTest::newRow("empty") << QByteArray() << "is empty: it holds no flow log.";
        QTest::newRow("header not three numbers")
            << QByteArray("1,2\r\n1,5\r\n") << "is not a flow log file: its first line does not hold three numbers.";
        QTest::newRow("binary") << QByteArray("\x7f" "ELF\x02\x01\x01\x00\x00,\xff", 11)
                                << "is not a flow log file: its first line does not hold three numbers.";
    }
    void badFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, problem);
        ViewerFixture v;
        v.Open(v.File(Example, QStringLiteral("good.mlg")));
        const QString path = v.File(bytes);
        v.Open(path);
        QCOMPARE(v.dialogs.Texts(), QStringList{path + u'\r' + problem});
        QCOMPARE(v.dialogs.messages.first().icon, OperatorDialogs::Icon::Exclamation);
        // What was shown stays.
        QCOMPARE(v.viewer.Shown().total, QStringLiteral("Total : 3points"));
    }

    void aFileThatCannotBeOpenedIsReported()
    {
        ViewerFixture v;
        v.Open(v.dir.filePath(QStringLiteral("missing.mlg")));
        QCOMPARE(v.dialogs.messages.size(), 1);
        QVERIFY(v.dialogs.Texts().first().contains(QStringLiteral("No such file")));
        QVERIFY(!v.viewer.Shown().chartShown);
        v.Open(v.dir.path());
        QCOMPARE(v.dialogs.messages.size(), 2);
        QVERIFY(!v.viewer.Shown().chartShown);
    }

    void aPipeIsRefusedWithoutWaitingForAWriter()
    {
        // A named pipe with nobody writing to it would hold the window forever in its
        // opening; like any file that is not a plain one, it gets a message instead.
        ViewerFixture v;
        const QString path = v.dir.filePath(QStringLiteral("pipe.mlg"));
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        v.Open(path);
        QCOMPARE(v.dialogs.Texts(), QStringList{path + QStringLiteral("\ris not a plain file: it holds no flow log.")});
        QVERIFY(!v.viewer.Shown().chartShown);
    }

    void nonNumericSamplesShowAsZero()
    {
        ViewerFixture v;
        v.Open(v.File("1,2,3\r\n1,abc\r\n2,7\r\n"));
        QCOMPARE(v.viewer.Shown().points, (QList<QPointF>{{1, 0}, {2, 7}}));
        QCOMPARE(v.viewer.Shown().total, QStringLiteral("Total : 2points"));
    }

    void aCancelledChooserChangesNothing()
    {
        ViewerFixture v;
        v.viewer.OpenFlowLogFile();
        QVERIFY(!v.viewer.Shown().chartShown);
        QCOMPARE(v.viewer.Shown().total, QStringLiteral("Total :"));
        QVERIFY(v.lastOpened.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestFlowLogViewer)
#include "tst_flow_log_viewer.moc"
