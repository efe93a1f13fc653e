// The monitor's comforts installed on their own and driven by the fake meter: the CSV
// reading log with its status-bar indicator, the trend pane, the terminal pane's
// display options and the capture log, each through the commands it binds.

#include "ComfortsFixture.h"
#include "chart/ui/PlotView.h"
#include "common/Latin1.h"
#include "monitor/CsvReadingLog.h"
#include "monitor/ui/TerminalOptionsView.h"
#include "monitor/ui/TrendPane.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSignalSpy>

namespace {
QByteArray Contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

QLabel *Indicator(ComfortsFixture &f)
{
    return f.shell.findChild<QLabel *>(QStringLiteral("lblCsvLog"));
}
} // namespace

class TestComforts : public QObject
{
    Q_OBJECT
private slots:
    void init() { ShortenIntervals(); }

    // File offers the log; while it records, the status bar says so and names the
    // file, and each poll of Update adds a row.
    void theCsvLogRecordsEachPollAndShowsWhere()
    {
        ComfortsFixture f;
        f.Start();
        const QString path = f.dir.filePath(QStringLiteral("readings.csv"));
        QVERIFY(Indicator(f)->isHidden());
        QVERIFY(!f.shell.Action(Command::mnuCsvLogC)->isEnabled());
        f.dialogs.openPaths << path;
        f.shell.RunMenu(Command::mnuCsvLogO);
        QVERIFY(f.comforts->csvLog->Recording());
        QVERIFY(Indicator(f)->isVisible());
        QVERIFY(Indicator(f)->text().contains(path));
        QVERIFY(!f.shell.Action(Command::mnuCsvLogO)->isEnabled());
        QVERIFY(f.shell.Action(Command::mnuCsvLogC)->isEnabled());

        f.live.SetPollInterval(20);
        f.shell.RunMenu(Command::mnuAutoS);
        QTRY_VERIFY(Contents(path).count("\r\n") >= 3);
        f.shell.RunMenu(Command::mnuAutoS);
        QTRY_VERIFY(!f.state.UpdateActive);
        f.shell.RunMenu(Command::mnuCsvLogC);
        QVERIFY(Indicator(f)->isHidden());
        QVERIFY(!f.comforts->csvLog->Recording());
        QVERIFY(f.shell.Action(Command::mnuCsvLogO)->isEnabled());
        const QList<QByteArray> lines = Contents(path).split('\n');
        // The reading as the reading panel shows it.
        QCOMPARE(lines[1].split(',').value(1), CsvReadingLog::Number(f.live.Panel().reading).toUtf8());
        QVERIFY(lines[1].endsWith(",ok,\r"));
        QVERIFY(f.dialogs.messages.isEmpty());
    }

    // The Trend entry shows and hides the pane; while Update runs it draws the
    // readings with the unit on the value axis.
    void theTrendDrawsTheReadingsWhileUpdateRuns()
    {
        ComfortsFixture f;
        f.Start();
        TrendPane &trend = *f.comforts->trend;
        QVERIFY(trend.isHidden());
        f.shell.RunMenu(Command::mnuTrend);
        QVERIFY(trend.isVisible());
        QVERIFY(f.shell.Action(Command::mnuTrend)->isChecked());
        f.live.SetPollInterval(20);
        f.shell.RunMenu(Command::mnuAutoS);
        QTRY_VERIFY(trend.Buffer().Size() >= 3);
        QCOMPARE(trend.TracesDrawn(), 1);
        QCOMPARE(trend.Plot().YTitle(), QStringLiteral("Reading [%1]").arg(f.live.Panel().unit.simplified()));
        f.port.Meter().faults().silentAfter = 0; // failed reads: a gap, the line ends
        const qsizetype before = trend.Buffer().Size();
        QTRY_VERIFY_WITH_TIMEOUT(trend.Buffer().Size() > before, 5000);
        QVERIFY(!trend.Buffer().At(trend.Buffer().Size() - 1).value);
        f.state.UpdateActive = false;
        f.shell.RunMenu(Command::mnuTrend);
        QVERIFY(trend.isHidden());
        QVERIFY(!f.shell.Action(Command::mnuTrend)->isChecked());
    }

    // Update stopped and started again: the trend's line breaks at the stop, and the
    // readings after the restart are a piece of their own, never joined across.
    void aStoppedUpdateIsAGapInTheTrend()
    {
        ComfortsFixture f;
        f.Start();
        f.shell.RunMenu(Command::mnuTrend);
        f.live.SetPollInterval(20);
        const TrendBuffer &buffer = f.comforts->trend->Buffer();
        // Readings after a moment (a loaded machine may time out a read: that is a
        // gap of its own, and is let be).
        const auto readingsAfter = [&buffer](qint64 ms) {
            int count = 0;
            for (qsizetype i = 0; i < buffer.Size(); ++i) count += buffer.At(i).ms > ms && buffer.At(i).value;
            return count;
        };
        f.shell.RunMenu(Command::mnuAutoS);
        QTRY_VERIFY(readingsAfter(0) >= 2);
        f.shell.RunMenu(Command::mnuAutoS);
        QVERIFY(!f.state.UpdateActive);
        QVERIFY(!buffer.At(buffer.Size() - 1).value);
        const qint64 stopped = buffer.At(buffer.Size() - 1).ms;
        QTest::qWait(200);
        f.shell.RunMenu(Command::mnuAutoS);
        QTRY_VERIFY(readingsAfter(stopped) >= 2);
        const QList<PlotView::Curve> &drawn = f.comforts->trend->Plot().Curves();
        QCOMPARE(drawn.size(), 1);
        QVERIFY(drawn[0].pieces.size() >= 2);
        // No piece runs across the stretch while Update was off. (A poll under way at
        // the stop may still add its reading just after the break: a point of its own.)
        for (const QList<QPointF> &piece : drawn[0].pieces)
            QVERIFY(piece.front().x() > stopped || piece.back().x() < stopped + 150);
        f.shell.RunMenu(Command::mnuAutoS);
    }

    // The pane's options change only what the operator reads: the pane's text and
    // the communications log keep the bytes as received.
    void terminalOptionsLeaveThePaneAndTheLogAlone()
    {
        ComfortsFixture f;
        f.Start();
        const QString path = f.dir.filePath(QStringLiteral("line.tlg"));
        f.dialogs.openPaths << path;
        f.session.OpenLogFile();
        f.session.TerminalOpen();
        f.shell.RunMenu(Command::mnuTermHex);
        f.shell.RunMenu(Command::mnuTermStamps);
        QVERIFY(f.shell.Action(Command::mnuTermHex)->isChecked());
        QVERIFY(f.shell.Action(Command::mnuTermStamps)->isChecked());
        QPlainTextEdit *view = f.comforts->terminalOptions->View();
        QVERIFY(view->isVisible());
        const QString before = f.pane.Text();
        f.port.InjectText("AB\r\n");
        QTRY_VERIFY(f.pane.Text().endsWith(QStringLiteral("AB\r\n")));
        QTRY_VERIFY(view->toPlainText().contains(QStringLiteral("41 42 0D")));
        QVERIFY(view->toPlainText().startsWith(u'['));
        f.session.CloseLogFile();
        QCOMPARE(Latin1::ToText(Contents(path)), f.pane.Text().mid(before.size()));
        f.shell.RunMenu(Command::mnuTermHex);
        f.shell.RunMenu(Command::mnuTermStamps);
        QVERIFY(!f.shell.Action(Command::mnuTermHex)->isChecked());
        QVERIFY(view->isHidden());
    }

    // The capture log records both directions with times and marks, Update's own
    // commands and replies too; the communications log beside it keeps only what the
    // pane was given, as before.
    void theCaptureLogRecordsBothDirections()
    {
        ComfortsFixture f;
        f.Start();
        const QString capture = f.dir.filePath(QStringLiteral("capture.txt"));
        const QString tlg = f.dir.filePath(QStringLiteral("session.tlg"));
        QVERIFY(!f.shell.Action(Command::mnuCaptureC)->isEnabled());
        f.dialogs.savePaths << capture << tlg;
        f.dialogs.openPaths << capture << tlg;
        f.shell.RunMenu(Command::mnuCaptureO);
        QVERIFY(f.shell.Action(Command::mnuCaptureC)->isEnabled());
        QVERIFY(!f.shell.Action(Command::mnuCaptureO)->isEnabled());
        f.session.OpenLogFile();
        QVERIFY(f.session.LogOpen());
        f.live.SetPollInterval(20);
        QSignalSpy polls(&f.live, &LiveUpdate::PollFinished);
        f.shell.RunMenu(Command::mnuAutoS);
        QTRY_VERIFY(!polls.isEmpty() && f.live.Panel().Live());
        f.shell.RunMenu(Command::mnuAutoS);
        QTRY_VERIFY(!f.state.UpdateActive);
        f.shell.RunMenu(Command::mnuCaptureC);
        QVERIFY(f.shell.Action(Command::mnuCaptureO)->isEnabled());
        f.session.CloseLogFile();
        QFile file(capture);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        const QRegularExpression record(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d [<>] .+\\r$"));
        int sent = 0, received = 0;
        for (const QByteArray &line : lines) {
            if (line.isEmpty()) continue;
            QVERIFY2(record.match(QString::fromLatin1(line)).hasMatch(), line.constData());
            if (line.mid(13, 2) == "> " && line.contains("M3002:")) ++sent;
            if (line.mid(13, 2) == "< ") ++received;
        }
        QVERIFY(sent >= 2);
        QVERIFY(received >= 2);
        // The polls of Update never reach the communications log.
        QFile log(tlg);
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(!log.readAll().contains("M3002"));
    }
};

QTEST_MAIN(TestComforts)
#include "tst_comforts.moc"
