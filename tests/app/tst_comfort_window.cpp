// The main window's CSV reading log, trend pane, terminal display options and desktop
// manners, bound to the window and driven by the fake meter.

#include "WindowFixture.h"
#include "app/DesktopManners.h"
#include "common/Latin1.h"
#include "monitor/CsvReadingLog.h"
#include "monitor/ui/TerminalOptionsView.h"
#include "monitor/ui/TrendPane.h"
#include "chart/ui/PlotView.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QStatusTipEvent>

namespace {
QByteArray Contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

QLabel *Indicator(frmTerminal &w)
{
    return w.findChild<QLabel *>(QStringLiteral("lblCsvLog"));
}
} // namespace

class TestComfortWindow : public QObject
{
    Q_OBJECT
private slots:
    void init() { ShortenIntervals(); }

    // File offers the log; while it records, the status bar says so and names the
    // file, and each poll of Update adds a row.
    void theCsvLogRecordsEachPollAndShowsWhere()
    {
        WindowFixture f;
        frmTerminal &w = f.Start();
        const QString path = f.dir.filePath(QStringLiteral("readings.csv"));
        QVERIFY(Indicator(w)->isHidden());
        QVERIFY(!f.Menu(Command::mnuCsvLogC)->isEnabled());
        f.dialogs.openPaths << path;
        w.RunMenu(Command::mnuCsvLogO);
        QVERIFY(w.CsvLog().Recording());
        QVERIFY(Indicator(w)->isVisible());
        QVERIFY(Indicator(w)->text().contains(path));
        QVERIFY(!f.Menu(Command::mnuCsvLogO)->isEnabled());
        QVERIFY(f.Menu(Command::mnuCsvLogC)->isEnabled());

        w.Live().SetPollInterval(20);
        w.RunMenu(Command::mnuAutoS);
        QTRY_VERIFY(Contents(path).count("\r\n") >= 3);
        w.RunMenu(Command::mnuAutoS);
        QTRY_VERIFY(!w.State().UpdateActive);
        w.RunMenu(Command::mnuCsvLogC);
        QVERIFY(Indicator(w)->isHidden());
        const QList<QByteArray> lines = Contents(path).split('\n');
        QCOMPARE(lines[1].split(',').value(1), CsvReadingLog::Number(w.Ui().lblMDRe->text()).toUtf8());
        QVERIFY(lines[1].endsWith(",ok,\r"));
        QVERIFY(f.dialogs.messages.isEmpty());
    }

    // The Trend entry shows and hides the pane; while Update runs it draws the
    // readings with the unit on the value axis.
    void theTrendDrawsTheReadingsWhileUpdateRuns()
    {
        WindowFixture f;
        frmTerminal &w = f.Start();
        QVERIFY(w.Trend().isHidden());
        w.RunMenu(Command::mnuTrend);
        QVERIFY(w.Trend().isVisible());
        QVERIFY(f.Menu(Command::mnuTrend)->isChecked());
        w.Live().SetPollInterval(20);
        w.RunMenu(Command::mnuAutoS);
        QTRY_VERIFY(w.Trend().Buffer().Size() >= 3);
        QCOMPARE(w.Trend().TracesDrawn(), 1);
        QCOMPARE(w.Trend().Plot().YTitle(), QStringLiteral("Reading [%1]").arg(w.Ui().lblMDEU->text().simplified()));
        f.port.Meter().faults().silentAfter = 0; // failed reads: a gap, the line ends
        const qsizetype before = w.Trend().Buffer().Size();
        QTRY_VERIFY_WITH_TIMEOUT(w.Trend().Buffer().Size() > before, 5000);
        QVERIFY(!w.Trend().Buffer().At(w.Trend().Buffer().Size() - 1).value);
        w.State().UpdateActive = false;
        w.RunMenu(Command::mnuTrend);
        QVERIFY(w.Trend().isHidden());
        QVERIFY(!f.Menu(Command::mnuTrend)->isChecked());
    }

    // Update stopped and started again: the trend's line breaks at the stop, and the
    // readings after the restart are a piece of their own, never joined across.
    void aStoppedUpdateIsAGapInTheTrend()
    {
        WindowFixture f;
        frmTerminal &w = f.Start();
        w.RunMenu(Command::mnuTrend);
        w.Live().SetPollInterval(20);
        const TrendBuffer &buffer = w.Trend().Buffer();
        // Readings after a moment (a loaded machine may time out a read: that is a
        // gap of its own, and is let be).
        const auto readingsAfter = [&buffer](qint64 ms) {
            int count = 0;
            for (qsizetype i = 0; i < buffer.Size(); ++i) count += buffer.At(i).ms > ms && buffer.At(i).value;
            return count;
        };
        w.RunMenu(Command::mnuAutoS);
        QTRY_VERIFY(readingsAfter(0) >= 2);
        w.RunMenu(Command::mnuAutoS);
        QVERIFY(!w.State().UpdateActive);
        QVERIFY(!buffer.At(buffer.Size() - 1).value);
        const qint64 stopped = buffer.At(buffer.Size() - 1).ms;
        QTest::qWait(200);
        w.RunMenu(Command::mnuAutoS);
        QTRY_VERIFY(readingsAfter(stopped) >= 2);
        const QList<PlotView::Curve> &drawn = w.Trend().Plot().Curves();
        QCOMPARE(drawn.size(), 1);
        QVERIFY(drawn[0].pieces.size() >= 2);
        // No piece runs across the stretch while Update was off. (A poll under way at
        // the stop may still add its reading just after the break: a point of its own.)
        for (const QList<QPointF> &piece : drawn[0].pieces)
            QVERIFY(piece.front().x() > stopped || piece.back().x() < stopped + 150);
        w.RunMenu(Command::mnuAutoS);
    }

    // Shown, the pane takes room below the reading, across the window: every status
    // panel keeps its whole width, and the monitor and the terminal pane end above
    // the status bars of the shorter client area.
    void theTrendLeavesThePanelsAndThePaneWhole()
    {
        WindowFixture f;
        frmTerminal &w = f.Start();
        const frmTerminalUi &ui = w.Ui();
        const auto widths = [&ui] {
            QList<int> all;
            for (const StatusPanels::Panel &panel : StatusPanels::Layout()) all.append(ui.Panel(panel.key)->width());
            return all;
        };
        const QList<int> hidden = widths();
        w.RunMenu(Command::mnuTrend);
        QTRY_VERIFY(w.Trend().isVisible());
        QTRY_VERIFY(w.centralWidget()->height() < w.height() - w.Trend().height());
        QCOMPARE(widths(), hidden);
        // The connection bar is the highest of the bars above the status bars.
        const QWidget *bar = w.findChild<QWidget *>(QStringLiteral("ConnectionBar"));
        QVERIFY(bar);
        const int barsTop = bar->mapTo(w.centralWidget(), QPoint()).y();
        QTRY_COMPARE(ui.fraSendR->geometry().bottom() + 1, barsTop);
        QVERIFY(ui.txtTerm->geometry().bottom() < barsTop);
        QVERIFY(ui.fraSendR->y() >= 0);
    }

    // The window may be taken down with the pane still shown (a session that ends
    // while the program runs): the pane is hidden once more when the window's own
    // parts are already gone. (The test runs with freed memory scrubbed, so a use
    // of a part that has gone crashes rather than passing by luck.)
    void theWindowGoesWithItsTrendShown()
    {
        WindowFixture f;
        frmTerminal &w = f.Start();
        w.RunMenu(Command::mnuTrend);
        QVERIFY(w.Trend().isVisible());
        QTest::qWait(50);
        f.window.reset();
    }

    // The pane's options change only what the operator reads: the pane's text and
    // the communications log keep the bytes as received.
    void terminalOptionsLeaveThePaneAndTheLogAlone()
    {
        WindowFixture f;
        frmTerminal &w = f.Start();
        const QString path = f.dir.filePath(QStringLiteral("line.tlg"));
        f.dialogs.openPaths << path;
        w.RunMenu(Command::mnuOpenLog);
        w.RunMenu(Command::mnuStart);
        w.RunMenu(Command::mnuTermHex);
        w.RunMenu(Command::mnuTermStamps);
        QVERIFY(f.Menu(Command::mnuTermHex)->isChecked());
        QPlainTextEdit *view = w.TerminalOptions().View();
        QVERIFY(view->isVisible());
        const QString before = w.Terminal().Text();
        f.port.InjectText("AB\r\n");
        QTRY_VERIFY(w.Terminal().Text().endsWith(QStringLiteral("AB\r\n")));
        QTRY_VERIFY(view->toPlainText().contains(QStringLiteral("41 42 0D")));
        QVERIFY(view->toPlainText().startsWith(u'['));
        w.RunMenu(Command::mnuCloseLog);
        QCOMPARE(Latin1::ToText(Contents(path)), w.Terminal().Text().mid(before.size()));
        w.RunMenu(Command::mnuTermHex);
        w.RunMenu(Command::mnuTermStamps);
        QVERIFY(view->isHidden());
    }

    // A menu entry's status tip leaves the status panels as they are.
    void statusTipsDoNotBlankThePanels()
    {
        WindowFixture f;
        frmTerminal &w = f.Start();
        QLabel *panel = w.Ui().Panel(StatusPanel::Update);
        QVERIFY(panel->isVisible());
        // As while the pointer rests on an entry with a tip.
        QStatusTipEvent tip(QStringLiteral("Start Update "));
        QCoreApplication::sendEvent(&w, &tip);
        QVERIFY(panel->isVisible());
        QVERIFY(w.Ui().sbrStatus->currentMessage().isEmpty());
        QVERIFY(w.Ui().sbrStatus1->currentMessage().isEmpty());
        QVERIFY(!w.windowIcon().isNull());
    }

    // Ctrl+Q quits; while a log records it asks first, naming it, and No keeps the
    // window.
    void ctrlQAsksWhileALogRecords_data()
    {
        QTest::addColumn<QString>("running"); // what records, as the question names it
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("ended");
        const QString csv = QStringLiteral("the CSV reading log");
        QTest::newRow("nothing running: no question") << QString() << false << true;
        QTest::newRow("recording, No") << csv << false << false;
        QTest::newRow("recording, Yes") << csv << true << true;
        QTest::newRow("the recorder, No") << QStringLiteral("the recorder") << false << false;
        QTest::newRow("the communications log, No") << QStringLiteral("the communications log") << false << false;
    }
    void ctrlQAsksWhileALogRecords()
    {
        QFETCH(QString, running);
        QFETCH(bool, yes);
        QFETCH(bool, ended);
        WindowFixture f;
        frmTerminal &w = f.Start();
        f.dialogs.openPaths << f.dir.filePath(QStringLiteral("chosen"));
        if (running == QStringLiteral("the CSV reading log")) w.RunMenu(Command::mnuCsvLogO);
        if (running == QStringLiteral("the communications log")) w.RunMenu(Command::mnuOpenLog);
        if (running == QStringLiteral("the recorder")) {
            w.RunMenu(Command::mnuFileALogO);
            w.RunMenu(Command::mnuDRecStart);
            QVERIFY(w.Recorder().RecorderOn());
        }
        f.dialogs.answers << (yes ? OperatorDialogs::Answer::Yes : OperatorDialogs::Answer::No);
        QCOMPARE(w.Manners().QuitAction()->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
        w.Manners().QuitAction()->trigger();
        QTRY_COMPARE(w.Ended(), ended);
        if (running.isEmpty()) QVERIFY(f.dialogs.messages.isEmpty());
        else QCOMPARE(f.dialogs.Count(DesktopManners::QuitQuestion({running})), 1);
    }

    // Size and position at the close come back with the next window.
    void theWindowComesBackWhereItWas()
    {
        WindowFixture f;
        frmTerminal &w = f.Start();
        const QRect placed(70, 90, 900, 640);
        w.setGeometry(placed);
        w.mnuFileExit_Click();
        QTRY_VERIFY(w.Ended());
        f.window.reset();
        frmTerminal &again = f.Load();
        QTRY_COMPARE(again.geometry(), placed);
        again.mnuFileExit_Click();
    }
};

QTEST_MAIN(TestComfortWindow)
#include "tst_comfort_window.moc"
