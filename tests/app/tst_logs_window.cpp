// The logs in the whole window on the fake meter: the file commands' states from
// the load on, across the logs, the recorder and Update; the caption names the log
// last opened; Terminal Open and Close exchange the window's panels and its pane;
// Exit closes both logs. (Each log on its own: tests/monitor/ui/tst_logs_install.)

#include "WindowFixture.h"

#include <QPlainTextEdit>

class TestLogsWindow : public QObject
{
    Q_OBJECT

    // Menu entry and toolbar button agree and are in the expected state.
    static void expect(WindowFixture &f, Command menu, std::optional<ToolButton> button, bool enabled)
    {
        QCOMPARE(f.Menu(menu)->isEnabled(), enabled);
        if (button) QCOMPARE(f.Button(*button)->isEnabled(), enabled);
    }

private slots:
    void init() { ShortenIntervals(); }

    // While Update polls the file commands are off; the recorder's stay usable; once
    // it stops they follow the logs again.
    void theFileCommandsFollowTheLogsAndUpdate()
    {
        WindowFixture f;
        frmTerminal &w = f.Start();
        expect(f, Command::mnuFileALogO, ToolButton::ALogO, true);
        expect(f, Command::mnuFileALogC, ToolButton::ALogC, false);
        expect(f, Command::mnuDRecStart, ToolButton::RStart, false);
        expect(f, Command::mnuDRecStop, ToolButton::RStop, false);
        expect(f, Command::mnuOpenLog, ToolButton::OpenLogFile, true);
        expect(f, Command::mnuCloseLog, ToolButton::CloseLogFile, false);

        f.dialogs.openPaths << f.dir.filePath(QStringLiteral("poll.log"));
        w.Button(ToolButton::ALogO)->trigger();
        QCOMPARE(w.windowTitle(), QStringLiteral("KAVRIN Terminal - poll.log"));
        w.RunMenu(Command::mnuDRecStart);
        w.RunMenu(Command::mnuAutoS);
        QCOMPARE(f.Panel(StatusPanel::Update), QStringLiteral("Update: Enabled"));
        expect(f, Command::mnuFileALogC, ToolButton::ALogC, false);
        expect(f, Command::mnuOpenLog, ToolButton::OpenLogFile, false);
        expect(f, Command::mnuDRecStop, ToolButton::RStop, true);

        w.RunMenu(Command::mnuAutoS);
        QTRY_COMPARE(f.Panel(StatusPanel::Update), QStringLiteral("Update: Disabled"));
        expect(f, Command::mnuFileALogC, ToolButton::ALogC, true);
        expect(f, Command::mnuOpenLog, ToolButton::OpenLogFile, true);
        expect(f, Command::mnuCloseLog, ToolButton::CloseLogFile, false);
    }

    void terminalOpenAndClose()
    {
        WindowFixture f;
        f.store.Write(QStringLiteral("Com_monitor"), QStringLiteral("1"));
        frmTerminal &w = f.Start();
        QWidget *panels = f.Find(QStringLiteral("fraMulti"));
        QWidget *pane = f.Find(QStringLiteral("txtTerm"));
        QWidget *monitor = f.Find(QStringLiteral("fraSendR"));
        QVERIFY(!monitor->isHidden());
        w.RunMenu(Command::mnuStart);
        QVERIFY(panels->isHidden());
        QVERIFY(!pane->isHidden());
        QVERIFY(monitor->isHidden());
        expect(f, Command::mnuStart, {}, false);
        expect(f, Command::mnuStop, {}, true);
        // Monitor shows it in the terminal view too.
        w.RunMenu(Command::mnuMonitor);
        w.RunMenu(Command::mnuMonitor);
        QVERIFY(!monitor->isHidden());

        w.RunMenu(Command::mnuStop);
        QTRY_VERIFY(!panels->isHidden());
        QVERIFY(pane->isHidden());
        QVERIFY(!monitor->isHidden());
        QVERIFY(!f.port.PortOpen());
        QCOMPARE(f.Find(QStringLiteral("Frame1"))->childAt(f.Find(QStringLiteral("Frame1"))->rect().center()),
                 f.Find(QStringLiteral("imgNotConnected")));
        QVERIFY(!f.Menu(Command::mnuOpen)->isChecked());
        QCOMPARE(f.Panel(StatusPanel::Settings), QStringLiteral("Settings: "));
        QCOMPARE(f.Panel(StatusPanel::ConnectTime), QString());
        QVERIFY(!f.Button(ToolButton::HangUpPhone)->isEnabled());
        QVERIFY(f.Button(ToolButton::TransmitTextFile)->isEnabled());
        QVERIFY(f.Button(ToolButton::DialPhoneNumber)->isEnabled());
        expect(f, Command::mnuStart, {}, true);
        expect(f, Command::mnuStop, {}, false);
    }

    // The caption names the log last opened; Exit closes both logs, and the
    // commands say so.
    void exitClosesBothLogs()
    {
        WindowFixture f;
        frmTerminal &w = f.Start();
        f.dialogs.openPaths << f.dir.filePath(QStringLiteral("a.tlg")) << f.dir.filePath(QStringLiteral("b.log"));
        w.RunMenu(Command::mnuOpenLog);
        QCOMPARE(w.windowTitle(), QStringLiteral("KAVRIN Terminal - a.tlg"));
        w.RunMenu(Command::mnuFileALogO);
        QCOMPARE(w.windowTitle(), QStringLiteral("KAVRIN Terminal - b.log"));
        expect(f, Command::mnuCloseLog, ToolButton::CloseLogFile, true);
        expect(f, Command::mnuFileALogC, ToolButton::ALogC, true);
        w.RunMenu(Command::mnuFileExit);
        QVERIFY(w.Ended());
        expect(f, Command::mnuCloseLog, ToolButton::CloseLogFile, false);
        expect(f, Command::mnuFileALogC, ToolButton::ALogC, false);
        expect(f, Command::mnuOpenLog, ToolButton::OpenLogFile, true);
        expect(f, Command::mnuFileALogO, ToolButton::ALogO, true);
        QCOMPARE(w.windowTitle(), QStringLiteral("KAVRIN Terminal"));
    }
};

QTEST_MAIN(TestLogsWindow)
#include "tst_logs_window.moc"
