// Live update in the whole window: Start and Stop turn off the other features'
// commands and give them back as the window's logs stand, and the Status panel says
// when the start-up did not reach the meter until a synchronisation does.

#include "WindowFixture.h"

#include <QFile>

class TestUpdateWindow : public QObject
{
    Q_OBJECT

private slots:
    void startAndStopSetAndRestoreTheWindowsCommands()
    {
        WindowFixture f;
        frmTerminal &w = f.Start();
        auto *indicator = w.findChild<QFrame *>(QStringLiteral("Frame1"));
        w.RunMenu(Command::mnuAutoS);
        QCOMPARE(f.Panel(StatusPanel::Update), QStringLiteral("Update: Enabled"));
        QVERIFY(f.Menu(Command::mnuAutoS)->isChecked());
        for (Command menu : {Command::mnuOpen, Command::mnuMSComm, Command::mnuProperties, Command::mnuDeviceSinhronize,
                             Command::mnuOptionsBackDoor, Command::mnuOptionsMemExport, Command::mnuOptionsMemImport,
                             Command::mnuOptionsCalibrate, Command::mnuOptionsView, Command::mnuOptionRescale,
                             Command::mnuDProperties, Command::mnuOpenLog, Command::mnuFileALogO, Command::mnuOALF})
            QVERIFY2(!f.Menu(menu)->isEnabled(), qPrintable(Commands::Of(menu).name));
        for (ToolButton button : {ToolButton::DialPhoneNumber, ToolButton::HangUpPhone, ToolButton::Properties,
                                  ToolButton::OpenLogFile, ToolButton::ALogO})
            QVERIFY2(!f.Button(button)->isEnabled(), qPrintable(Commands::Of(button).key));
        QVERIFY(!indicator->isEnabled());
        for (Command menu : {Command::mnuCommandsFlow, Command::mnuMonitor, Command::mnuFileExit, Command::mnuHelpA})
            QVERIFY2(f.Menu(menu)->isEnabled(), qPrintable(Commands::Of(menu).name));

        // A log opened meanwhile keeps its commands off while Update runs; once
        // stopped, the file commands come back as the logs stand.
        const QString logPath = f.dir.filePath(QStringLiteral("during.tlg"));
        f.dialogs.openPaths << logPath;
        w.RunMenu(Command::mnuOpenLog);
        QVERIFY(QFile::exists(logPath));
        QVERIFY(!f.Menu(Command::mnuCloseLog)->isEnabled());
        w.RunMenu(Command::mnuAutoS);
        QCOMPARE(f.Panel(StatusPanel::Update), QStringLiteral("Update: Disabled"));
        QVERIFY(!f.Menu(Command::mnuAutoS)->isChecked());
        QVERIFY(f.Menu(Command::mnuOpen)->isEnabled());
        QVERIFY(!f.Menu(Command::mnuOpenLog)->isEnabled());
        QVERIFY(f.Menu(Command::mnuCloseLog)->isEnabled());
        QVERIFY(!f.Menu(Command::mnuFileALogC)->isEnabled());
        QVERIFY(f.Button(ToolButton::CloseLogFile)->isEnabled());
        QVERIFY(!f.Button(ToolButton::ALogC)->isEnabled());
        QVERIFY(indicator->isEnabled());
    }

    // A meter that did not answer the start-up is said so in the Status panel, between
    // the short messages, until it answers a synchronisation.
    void theStatusPanelSaysTheMeterDidNotAnswerUntilItDoes()
    {
        WindowFixture f;
        f.port.Meter().faults().silentAfter = 0;
        frmTerminal &w = f.Load();
        QTRY_VERIFY(f.port.OpenAttempts() >= 1 && !w.Meter().Talk().Busy());
        f.port.Meter().faults().silentAfter = -1;
        const QString silent = QStringLiteral("Status: The meter did not answer");
        QCOMPARE(f.Panel(StatusPanel::Status), silent);
        f.port.InjectEvent(CommEvent::CTS); // a short message, cleared after its time
        QTRY_COMPARE(f.Panel(StatusPanel::Status), QStringLiteral("Status: Change in CTS Detected"));
        QTRY_COMPARE(f.Panel(StatusPanel::Status), silent);
        w.RunMenu(Command::mnuDeviceSinhronize);
        QTRY_COMPARE(f.Panel(StatusPanel::Status), QStringLiteral("Status: "));
    }
};

QTEST_MAIN(TestUpdateWindow)
#include "tst_update_window.moc"
