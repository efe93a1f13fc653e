// The chart viewer without widgets: what a file shows (labels, total, caption, title,
// points and row labels) and what bad files get.

#include "ScriptedDialogs.h"
#include "device/DeviceConfig.h"
#include "flowlog/FlowLogTable.h"
#include "flowlog/FlowLogViewer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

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

    void titles_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("timeBase");
        QTest::addColumn<QString>("title");
        QTest::newRow("GAL and Hour") << 9 << 2 << "Flow Rate Data Log       GAL/Hr";
        QTest::newRow("%FS has no time base") << 1 << 3 << "Flow Rate Data Log       %F.S.";
        QTest::newRow("Freq") << 0 << 1 << "Flow Rate Data Log       Hz";
        QTest::newRow("LB and Min") << 2 << 1 << "Flow Rate Data Log       LB/Min";
    }
    void titles()
    {
        QFETCH(int, unit);
        QFETCH(int, timeBase);
        QFETCH(QString, title);
        ViewerFixture v;
        v.viewer.SelectUnit(unit);
        v.viewer.SelectTimeBase(timeBase);
        v.Open(v.File(Example));
        QCOMPARE(v.viewer.Shown().chartTitle, title);
        QCOMPARE(v.viewer.Shown().seriesName, QStringLiteral("Flow [Hz]")); // whatever the unit
    }

    void samplesAreConvertedAtTheSelectionOfTheOpening()
    {
        ViewerFixture v;
        v.viewer.SelectUnit(1); // %FS: sample x 100000 / ScaleFactor
        v.Open(v.File(Example));
        QCOMPARE(v.table.Rows[0].value, QStringLiteral("60"));
        QCOMPARE(v.viewer.Shown().points[0], QPointF(1, 60));
        v.viewer.SelectUnit(7); // changing the unit changes nothing until the next opening
        QCOMPARE(v.table.Rows[0].value, QStringLiteral("60"));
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
