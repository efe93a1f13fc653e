// The terminal, the data log with its recorder and the log commands, each installed
// in a bare shell in front of the fake meter: the commands and buttons follow the
// logs and the recorder, the caption names the open log, a poll writes the line
// shown, the pane and the .tlg take the same text, and typed keys reach the line.

#include "TestShell.h"
#include "common/Latin1.h"
#include "monitor/IntervalLists.h"
#include "monitor/LiveUpdate.h"
#include "monitor/ui/LinkInstall.h"
#include "monitor/ui/LogCommands.h"
#include "monitor/ui/RecorderInstall.h"
#include "monitor/ui/TerminalInstall.h"
#include "program/PortProperties.h"
#include "program/SettingsStore.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray Contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// The logs in the shell as the window installs them, with live update and the port
// dialog's settings beside them.
struct LogsFixture : ShellFixture
{
    LogsFixture()
    {
        QObject::connect(&live, &LiveUpdate::PanelText, &panels, &StatusPanels::SetText);
        LogCommands::Install(shell, state, session, *recorder);
    }

    // The port opened by the operator and the meter read, as the start-up connection
    // leaves them.
    void Connect()
    {
        shell.RunMenu(Command::mnuOpen);
        sync.SynchronizeDevice();
    }
    void StartStopUpdate() { talk.Run(Conversation::Origin::Operator, [this] { live.StartStopUpdate(); }); }

    // Menu entry and toolbar button agree and are in the expected state.
    void Expect(Command menu, std::optional<ToolButton> button, bool enabled)
    {
        QCOMPARE(shell.Action(menu)->isEnabled(), enabled);
        if (button) QCOMPARE(shell.Button(*button)->isEnabled(), enabled);
    }

    QTemporaryDir dir;
    SettingsStore store{dir.filePath(QStringLiteral("settings.ini"))};
    LiveUpdate live{state, link, talk, memory, sync, guarded};
    PortProperties properties{state, port, link, store, guarded,
                              {IntervalLists::UpdateRateList(), IntervalLists::LogIntervalList()}};
    std::unique_ptr<TerminalInstall::Terminal> terminal = TerminalInstall::Install(shell, meter, state, store);
    std::unique_ptr<ConnectClock> clock = LinkInstall::Install(shell, meter, state);
    std::unique_ptr<DataLogRecorder> recorder = RecorderInstall::Install(shell, meter, state, live, properties);
    TerminalSession &session = *terminal->session;
};

} // namespace

class TestLogsInstall : public QObject
{
    Q_OBJECT
private slots:
    void init() { ShortenIntervals(); }

    void theDataLogCommandsFollowTheRecorder()
    {
        LogsFixture f;
        f.dialogs.openPaths << f.dir.filePath(QStringLiteral("run.log"));
        f.shell.Button(ToolButton::ALogO)->trigger();
        QCOMPARE(f.shell.windowTitle(), QStringLiteral("KAVRIN Terminal - run.log"));
        f.Expect(Command::mnuFileALogO, ToolButton::ALogO, false);
        f.Expect(Command::mnuFileALogC, ToolButton::ALogC, true);
        f.Expect(Command::mnuDRecStart, ToolButton::RStart, true);
        f.Expect(Command::mnuDRecStop, ToolButton::RStop, false);

        f.shell.RunMenu(Command::mnuDRecStart);
        f.Expect(Command::mnuDRecStart, ToolButton::RStart, false);
        f.Expect(Command::mnuDRecStop, ToolButton::RStop, true);
        f.shell.Button(ToolButton::RStop)->trigger();
        f.Expect(Command::mnuDRecStart, ToolButton::RStart, true);
        QCOMPARE(f.dialogs.beeps, 2);

        // Closing while recording leaves both recorder commands off.
        f.shell.Button(ToolButton::RStart)->trigger();
        f.shell.RunMenu(Command::mnuFileALogC);
        QCOMPARE(f.shell.windowTitle(), QStringLiteral("KAVRIN Terminal"));
        QVERIFY(!f.recorder->RecorderOn());
        f.Expect(Command::mnuFileALogO, ToolButton::ALogO, true);
        f.Expect(Command::mnuFileALogC, ToolButton::ALogC, false);
        f.Expect(Command::mnuDRecStart, ToolButton::RStart, false);
        f.Expect(Command::mnuDRecStop, ToolButton::RStop, false);
    }

    // Each poll after the recording interval writes the reading and unit the poll
    // shows; the interval is the port dialog's choice, running from Update's start.
    void aPollWritesTheLineShown()
    {
        LogsFixture f;
        f.Connect();
        const QString path = f.dir.filePath(QStringLiteral("poll.log"));
        f.dialogs.openPaths << path;
        f.shell.RunMenu(Command::mnuFileALogO);
        f.shell.RunMenu(Command::mnuDRecStart);
        f.properties.ChooseLogInterval(12);
        f.StartStopUpdate();
        QVERIFY(f.state.UpdateActive);
        QVERIFY(f.recorder->IntervalTimer().isActive());
        QCOMPARE(f.recorder->IntervalTimer().interval(), 60000);

        f.recorder->Timer5Tick();
        f.live.PollTick();
        const LiveUpdate::ReadingPanel &shown = f.live.Panel();
        QVERIFY(!shown.reading.isEmpty());
        const QByteArray line = Latin1::ToBytes(shown.reading + QStringLiteral("   ") + shown.unit + QStringLiteral("\r\n"));
        QCOMPARE(Contents(path), line);
        f.live.PollTick(); // no interval has passed since the line
        QCOMPARE(Contents(path), line);

        f.StartStopUpdate();
        QTRY_VERIFY(!f.state.UpdateActive);
    }

    // The pane and the .tlg take the same text; the caption names the log.
    void theTlgHoldsWhatThePaneGot()
    {
        LogsFixture f;
        f.Connect();
        const QString path = f.dir.filePath(QStringLiteral("line.tlg"));
        f.dialogs.openPaths << path;
        f.shell.Button(ToolButton::OpenLogFile)->trigger();
        QCOMPARE(f.shell.windowTitle(), QStringLiteral("KAVRIN Terminal - line.tlg"));
        f.Expect(Command::mnuOpenLog, ToolButton::OpenLogFile, false);
        f.Expect(Command::mnuCloseLog, ToolButton::CloseLogFile, true);
        const QString before = f.terminal->pane->Text();

        QByteArray all;
        for (int b = 0; b < 256; ++b)
            if (b != 8) all += char(b);
        f.port.InjectText(all);
        f.port.InjectText("x\by\r");
        f.port.InjectText("\nend\r\n");
        QTRY_VERIFY(f.terminal->pane->Text().endsWith(QStringLiteral("end\r\n")));
        f.shell.RunMenu(Command::mnuCloseLog);
        QCOMPARE(f.shell.windowTitle(), QStringLiteral("KAVRIN Terminal"));
        QCOMPARE(Latin1::ToText(Contents(path)), f.terminal->pane->Text().mid(before.size()));
        QVERIFY(Contents(path).contains("\xfe\xff"));
        f.Expect(Command::mnuOpenLog, ToolButton::OpenLogFile, true);
        f.Expect(Command::mnuCloseLog, ToolButton::CloseLogFile, false);
    }

    // Terminal Open shows the pane and its command line in place of the panels and
    // hides the monitor; Close closes the port, and the port's indicator, panels and
    // buttons say so.
    void terminalOpenAndClose()
    {
        LogsFixture f;
        f.Connect();
        f.shell.RunMenu(Command::mnuMonitor);
        QVERIFY(f.state.MonitorVisible());
        QVERIFY(f.shell.PortShownOpen());
        f.shell.RunMenu(Command::mnuStart);
        QVERIFY(f.shell.PanelArea()->isHidden());
        QVERIFY(!f.shell.TerminalText()->isHidden());
        QVERIFY(f.shell.MonitorFrame()->isHidden());
        QVERIFY(f.shell.TerminalText()->hasFocus());
        f.Expect(Command::mnuStart, {}, false);
        f.Expect(Command::mnuStop, {}, true);

        f.shell.RunMenu(Command::mnuStop);
        QTRY_VERIFY(!f.shell.PanelArea()->isHidden());
        QVERIFY(f.shell.TerminalText()->isHidden());
        QVERIFY(!f.shell.MonitorFrame()->isHidden());
        QVERIFY(!f.port.PortOpen());
        QVERIFY(!f.shell.PortShownOpen());
        QVERIFY(!f.shell.Action(Command::mnuOpen)->isChecked());
        QCOMPARE(f.panels.Text(StatusPanel::Settings), QStringLiteral("Settings: "));
        QCOMPARE(f.panels.Text(StatusPanel::ConnectTime), QString());
        QVERIFY(!f.shell.Button(ToolButton::HangUpPhone)->isEnabled());
        QVERIFY(f.shell.Button(ToolButton::TransmitTextFile)->isEnabled());
        QVERIFY(f.shell.Button(ToolButton::DialPhoneNumber)->isEnabled());
        f.Expect(Command::mnuStart, {}, true);
        f.Expect(Command::mnuStop, {}, false);
    }

    // Without echo the pane shows only what comes back; with the port closed the
    // pane is an ordinary text box and nothing is sent.
    void typedKeysInThePane()
    {
        LogsFixture f;
        f.Connect();
        f.shell.RunMenu(Command::mnuStart);
        QPlainTextEdit *pane = f.shell.TerminalText();
        const QString shown = pane->toPlainText();
        f.port.ClearWrites();
        QTest::keyClicks(pane, QStringLiteral("ab"));
        QTest::keyClick(pane, Qt::Key_Return);
        QCOMPARE(f.port.Written(), QByteArray("ab\r"));
        QCOMPARE(pane->toPlainText(), shown);

        f.shell.RunMenu(Command::mnuOpen); // port closed
        f.port.ClearWrites();
        QTest::keyClicks(pane, QStringLiteral("zz"));
        QVERIFY(f.port.Written().isEmpty());
        QVERIFY(pane->toPlainText().endsWith(QStringLiteral("zz")));
    }

    // The port's own commands: the indicator and Port Open switch it, and the menu
    // check, the buttons, the indicator and the monitor's two fields follow.
    void thePortFollowsTheIndicatorAndTheMenu()
    {
        LogsFixture f;
        f.Connect();
        QVERIFY(f.shell.PortShownOpen());
        QVERIFY(f.shell.Action(Command::mnuOpen)->isChecked());
        QCOMPARE(f.shell.MonitorSent()->text(), QStringLiteral("M3002:0201FE00"));
        QCOMPARE(f.shell.MonitorReceived()->text().size(), 4);
        QTRY_VERIFY(f.panels.Text(StatusPanel::ConnectTime).endsWith(u' '));

        f.shell.ClickIndicator();
        QVERIFY(!f.port.PortOpen());
        QVERIFY(!f.shell.PortShownOpen());
        QVERIFY(!f.shell.Action(Command::mnuOpen)->isChecked());
        QVERIFY(!f.shell.Button(ToolButton::TransmitTextFile)->isEnabled());
        QCOMPARE(f.panels.Text(StatusPanel::Settings), QStringLiteral("Settings: "));
        QCOMPARE(f.panels.Text(StatusPanel::ConnectTime), QString());
        f.shell.Action(Command::mnuOpen)->trigger();
        QVERIFY(f.port.PortOpen());
        QVERIFY(f.shell.Action(Command::mnuOpen)->isChecked());
        QVERIFY(f.shell.PortShownOpen());
    }
};

QTEST_MAIN(TestLogsInstall)
#include "tst_logs_install.moc"
