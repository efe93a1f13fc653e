// The data log, the terminal pane with its communications log, and the port
// dialog's command, in the main window on the fake meter: the commands and buttons
// follow the logs and the recorder, the caption names the open log, a poll writes
// the line, the pane and the .tlg take the same text, and typed keys reach the line.

#include "WindowFixture.h"
#include "common/Latin1.h"
#include "monitor/DataLogRecorder.h"
#include "monitor/TerminalSession.h"

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>

namespace {
using Answer = OperatorDialogs::Answer;

QByteArray Contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}
} // namespace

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

    void theDataLogCommandsFollowTheRecorder()
    {
        WindowFixture f;
        frmTerminal &w = f.Start();
        expect(f, Command::mnuFileALogO, ToolButton::ALogO, true);
        expect(f, Command::mnuFileALogC, ToolButton::ALogC, false);
        expect(f, Command::mnuDRecStart, ToolButton::RStart, false);
        expect(f, Command::mnuDRecStop, ToolButton::RStop, false);

        f.dialogs.openPaths << f.dir.filePath(QStringLiteral("run.log"));
        w.RunButton(ToolButton::ALogO);
        QCOMPARE(w.windowTitle(), QStringLiteral("KAVRIN Terminal - run.log"));
        expect(f, Command::mnuFileALogO, ToolButton::ALogO, false);
        expect(f, Command::mnuFileALogC, ToolButton::ALogC, true);
        expect(f, Command::mnuDRecStart, ToolButton::RStart, true);
        expect(f, Command::mnuDRecStop, ToolButton::RStop, false);

        w.RunMenu(Command::mnuDRecStart);
        expect(f, Command::mnuDRecStart, ToolButton::RStart, false);
        expect(f, Command::mnuDRecStop, ToolButton::RStop, true);
        w.RunButton(ToolButton::RStop);
        expect(f, Command::mnuDRecStart, ToolButton::RStart, true);
        QCOMPARE(f.dialogs.beeps, 2);

        // Closing while recording leaves both recorder commands off.
        w.RunButton(ToolButton::RStart);
        w.RunMenu(Command::mnuFileALogC);
        QCOMPARE(w.windowTitle(), QStringLiteral("KAVRIN Terminal"));
        QVERIFY(!w.Recorder().RecorderOn());
        expect(f, Command::mnuFileALogO, ToolButton::ALogO, true);
        expect(f, Command::mnuFileALogC, ToolButton::ALogC, false);
        expect(f, Command::mnuDRecStart, ToolButton::RStart, false);
        expect(f, Command::mnuDRecStop, ToolButton::RStop, false);
    }

    // While Update polls the file commands are off; the recorder's stay usable; each
    // poll after the recording interval writes the reading and unit shown.
    void aPollWritesTheLineShown()
    {
        WindowFixture f;
        frmTerminal &w = f.Start();
        const QString path = f.dir.filePath(QStringLiteral("poll.log"));
        f.dialogs.openPaths << path;
        w.RunMenu(Command::mnuFileALogO);
        w.RunMenu(Command::mnuDRecStart);
        w.RunMenu(Command::mnuAutoS);
        expect(f, Command::mnuFileALogC, ToolButton::ALogC, false);
        expect(f, Command::mnuOpenLog, ToolButton::OpenLogFile, false);
        expect(f, Command::mnuDRecStop, ToolButton::RStop, true);
        QVERIFY(w.Recorder().IntervalTimer().isActive());
        QCOMPARE(w.Recorder().IntervalTimer().interval(), 5000);

        w.Recorder().Timer5Tick();
        w.Live().PollTick();
        const QByteArray line = Latin1::ToBytes(w.Ui().lblMDRe->text() + QStringLiteral("   ")
                                                + w.Ui().lblMDEU->text() + QStringLiteral("\r\n"));
        QCOMPARE(Contents(path), line);
        w.Live().PollTick(); // no interval has passed since the line
        QCOMPARE(Contents(path), line);

        w.RunMenu(Command::mnuAutoS);
        QTRY_VERIFY(!w.State().UpdateActive);
        expect(f, Command::mnuFileALogC, ToolButton::ALogC, true);
        expect(f, Command::mnuOpenLog, ToolButton::OpenLogFile, true);
        expect(f, Command::mnuCloseLog, ToolButton::CloseLogFile, false);
    }

    // The pane and the .tlg take the same text; the caption names the log.
    void theTlgHoldsWhatThePaneGot()
    {
        WindowFixture f;
        frmTerminal &w = f.Start();
        const QString path = f.dir.filePath(QStringLiteral("line.tlg"));
        f.dialogs.openPaths << path;
        w.RunButton(ToolButton::OpenLogFile);
        QCOMPARE(w.windowTitle(), QStringLiteral("KAVRIN Terminal - line.tlg"));
        expect(f, Command::mnuOpenLog, ToolButton::OpenLogFile, false);
        expect(f, Command::mnuCloseLog, ToolButton::CloseLogFile, true);
        const QString before = w.Terminal().Text();

        QByteArray all;
        for (int b = 0; b < 256; ++b)
            if (b != 8) all += char(b);
        f.port.InjectText(all);
        f.port.InjectText("x\by\r");
        f.port.InjectText("\nend\r\n");
        QTRY_VERIFY(w.Terminal().Text().endsWith(QStringLiteral("end\r\n")));
        w.RunMenu(Command::mnuCloseLog);
        QCOMPARE(w.windowTitle(), QStringLiteral("KAVRIN Terminal"));
        QCOMPARE(Latin1::ToText(Contents(path)), w.Terminal().Text().mid(before.size()));
        QVERIFY(Contents(path).contains("\xfe\xff"));
        expect(f, Command::mnuOpenLog, ToolButton::OpenLogFile, true);
        expect(f, Command::mnuCloseLog, ToolButton::CloseLogFile, false);
    }

    void terminalOpenAndClose()
    {
        WindowFixture f;
        f.store.Write(QStringLiteral("Com_monitor"), QStringLiteral("1"));
        frmTerminal &w = f.Start();
        QVERIFY(!w.Ui().fraSendR->isHidden());
        w.RunMenu(Command::mnuStart);
        QVERIFY(w.Ui().fraMulti->isHidden());
        QVERIFY(!w.Ui().txtTerm->isHidden());
        QVERIFY(w.Ui().fraSendR->isHidden());
        expect(f, Command::mnuStart, {}, false);
        expect(f, Command::mnuStop, {}, true);
        // Monitor shows it in the terminal view too.
        w.RunMenu(Command::mnuMonitor);
        w.RunMenu(Command::mnuMonitor);
        QVERIFY(!w.Ui().fraSendR->isHidden());

        w.RunMenu(Command::mnuStop);
        QTRY_VERIFY(!w.Ui().fraMulti->isHidden());
        QVERIFY(w.Ui().txtTerm->isHidden());
        QVERIFY(!w.Ui().fraSendR->isHidden());
        QVERIFY(!f.port.PortOpen());
        QVERIFY(!w.Ui().ConnectedShown());
        QVERIFY(!f.Menu(Command::mnuOpen)->isChecked());
        QCOMPARE(f.Panel(StatusPanel::Settings), QStringLiteral("Settings: "));
        QCOMPARE(f.Panel(StatusPanel::ConnectTime), QString());
        QVERIFY(!f.Button(ToolButton::HangUpPhone)->isEnabled());
        QVERIFY(f.Button(ToolButton::TransmitTextFile)->isEnabled());
        QVERIFY(f.Button(ToolButton::DialPhoneNumber)->isEnabled());
        expect(f, Command::mnuStart, {}, true);
        expect(f, Command::mnuStop, {}, false);
    }

    // Without echo the pane shows only what comes back; with the port closed the
    // pane is an ordinary text box and nothing is sent.
    void typedKeysInThePane()
    {
        WindowFixture f;
        frmTerminal &w = f.Start();
        w.RunMenu(Command::mnuStart);
        QPlainTextEdit *pane = w.Ui().txtTerm;
        const QString shown = pane->toPlainText();
        f.port.ClearWrites();
        QTest::keyClicks(pane, QStringLiteral("ab"));
        QTest::keyClick(pane, Qt::Key_Return);
        QCOMPARE(f.port.Written(), QByteArray("ab\r"));
        QCOMPARE(pane->toPlainText(), shown);

        w.RunMenu(Command::mnuOpen); // port closed
        f.port.ClearWrites();
        QTest::keyClicks(pane, QStringLiteral("zz"));
        QVERIFY(f.port.Written().isEmpty());
        QVERIFY(pane->toPlainText().endsWith(QStringLiteral("zz")));
    }

    void exitClosesBothLogs()
    {
        WindowFixture f;
        frmTerminal &w = f.Start();
        f.dialogs.openPaths << f.dir.filePath(QStringLiteral("a.tlg")) << f.dir.filePath(QStringLiteral("b.log"));
        w.RunMenu(Command::mnuOpenLog);
        w.RunMenu(Command::mnuFileALogO);
        QVERIFY(w.Session().LogOpen() && w.Recorder().DataLogOpen());
        w.mnuFileExit_Click();
        QVERIFY(!w.Session().LogOpen());
        QVERIFY(!w.Recorder().DataLogOpen());
        QVERIFY(w.Ended());
    }

    // The Properties command shows the dialog; it is a routine of its own, so the
    // program's routines wait while it is open.
    void propertiesShowsTheDialog()
    {
        WindowFixture f;
        frmTerminal &w = f.Start();
        bool shown = false;
        QTimer::singleShot(50, &w, [&] {
            auto *dialog = w.findChild<QDialog *>(QStringLiteral("frmProperties"));
            shown = dialog && dialog->isVisible() && dialog->windowTitle() == QStringLiteral("CommPort Properties");
            QVERIFY(w.Talk().Busy());
            if (dialog) dialog->reject();
        });
        w.RunButton(ToolButton::Properties);
        QVERIFY(shown);
        QVERIFY(!w.Talk().Busy());
    }
};

QTEST_MAIN(TestLogsWindow)
#include "tst_logs_window.moc"
