// The main window with the monitor's comforts in it: the trend pane beside the status
// panels and the bars, the window taken down with the pane shown, status tips, the
// desktop manners (Ctrl+Q and its question, the window's place kept). Each comfort's
// own behaviour is tested on its own (tests/monitor/ui).

#include "WindowFixture.h"
#include "app/DesktopManners.h"

#include <QDockWidget>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QStatusTipEvent>

namespace {
QDockWidget *Trend(WindowFixture &f)
{
    return f.Find<QDockWidget>(QStringLiteral("dockTrend"));
}
} // namespace

class TestComfortWindow : public QObject
{
    Q_OBJECT
private slots:
    void init() { ShortenIntervals(); }

    // Shown, the pane takes room below the reading, across the window: every status
    // panel keeps its whole width, and the monitor and the terminal pane end above
    // the status bars of the shorter client area.
    void theTrendLeavesThePanelsAndThePaneWhole()
    {
        WindowFixture f;
        frmTerminal &w = f.Start();
        const auto widths = [&f] {
            QList<int> all;
            for (const StatusPanels::Panel &panel : StatusPanels::Layout()) all.append(f.Find(panel.name)->width());
            return all;
        };
        const QList<int> hidden = widths();
        w.RunMenu(Command::mnuTrend);
        QTRY_VERIFY(Trend(f)->isVisible());
        QTRY_VERIFY(w.centralWidget()->height() < w.height() - Trend(f)->height());
        QCOMPARE(widths(), hidden);
        // The connection bar is the highest of the bars above the status bars.
        const QWidget *bar = w.findChild<QWidget *>(QStringLiteral("ConnectionBar"));
        QVERIFY(bar);
        const int barsTop = bar->mapTo(w.centralWidget(), QPoint()).y();
        const QWidget *monitor = f.Find(QStringLiteral("fraSendR"));
        QTRY_COMPARE(monitor->geometry().bottom() + 1, barsTop);
        QVERIFY(w.TerminalText()->geometry().bottom() < barsTop);
        QVERIFY(monitor->y() >= 0);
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
        QVERIFY(Trend(f)->isVisible());
        QTest::qWait(50);
        f.window.reset();
    }

    // A menu entry's status tip leaves the status panels as they are.
    void statusTipsDoNotBlankThePanels()
    {
        WindowFixture f;
        frmTerminal &w = f.Start();
        QLabel *panel = f.Find<QLabel>(QStringLiteral("Update"));
        QVERIFY(panel->isVisible());
        // As while the pointer rests on an entry with a tip.
        QStatusTipEvent tip(QStringLiteral("Start Update "));
        QCoreApplication::sendEvent(&w, &tip);
        QVERIFY(panel->isVisible());
        QVERIFY(f.Find<QStatusBar>(QStringLiteral("sbrStatus"))->currentMessage().isEmpty());
        QVERIFY(w.StatusBar()->currentMessage().isEmpty());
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
            QVERIFY(f.Menu(Command::mnuDRecStop)->isEnabled()); // the recorder is on
        }
        f.dialogs.answers << (yes ? OperatorDialogs::Answer::Yes : OperatorDialogs::Answer::No);
        QAction *quit = f.Find<QAction>(QStringLiteral("actQuit"));
        QVERIFY(quit);
        QCOMPARE(quit->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
        quit->trigger();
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
