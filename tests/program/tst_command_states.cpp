// The enabling rules of the commands, headless: what Update switches off and back on,
// and what the open files and the recorder allow.

#include "program/AppState.h"
#include "program/CommandStates.h"

#include <QtTest>

class TestCommandStates : public QObject
{
    Q_OBJECT
private slots:
    // While Update runs every command marked off is off; when it stops the file
    // commands come back as remembered (a log open: Close on, Open off) and the rest on.
    void updateSwitchesCommandsOffAndBack_data()
    {
        QTest::addColumn<bool>("active");
        QTest::addColumn<Command>("command");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("on: Synchronize") << true << Command::mnuDeviceSinhronize << false;
        QTest::newRow("on: Open Log File") << true << Command::mnuOpenLog << false;
        QTest::newRow("on: Close Log File") << true << Command::mnuCloseLog << false;
        QTest::newRow("off: Synchronize") << false << Command::mnuDeviceSinhronize << true;
        QTest::newRow("off: Open Log File, remembered off") << false << Command::mnuOpenLog << false;
        QTest::newRow("off: Close Log File, remembered on") << false << Command::mnuCloseLog << true;
        QTest::newRow("off: Download Flow Log, remembered on") << false << Command::mnuOALF << true;
    }
    void updateSwitchesCommandsOffAndBack()
    {
        QFETCH(bool, active);
        QFETCH(Command, command);
        QFETCH(bool, enabled);
        AppState state;
        state.MenuStateOpenLog = false;
        state.MenuStateCloseLog = true;
        state.MenuStateDownloadLog = true;
        const CommandStates::States states = CommandStates::ForUpdate(active, state);
        QVERIFY(states.menus.contains(command));
        QCOMPARE(states.menus.value(command), enabled);
        // Commands Update leaves alone are not touched.
        QVERIFY(!states.menus.contains(Command::mnuAutoS));
        // Each button follows the rule of its own line.
        QCOMPARE(states.buttons.value(ToolButton::CloseLogFile), !active);
        QCOMPARE(states.buttons.value(ToolButton::OpenLogFile), false);
    }

    void filesAndRecorder_data()
    {
        QTest::addColumn<bool>("update");
        QTest::addColumn<bool>("dataLogOpen");
        QTest::addColumn<bool>("recorderOn");
        QTest::addColumn<bool>("openLog");
        QTest::addColumn<bool>("start");
        QTest::addColumn<bool>("stop");
        QTest::newRow("no data log") << false << false << false << true << false << false;
        QTest::newRow("data log open") << false << true << false << true << true << false;
        QTest::newRow("recording") << false << true << true << true << false << true;
        QTest::newRow("recording during Update") << true << true << true << false << false << true;
    }
    void filesAndRecorder()
    {
        QFETCH(bool, update);
        QFETCH(bool, dataLogOpen);
        QFETCH(bool, recorderOn);
        QFETCH(bool, openLog);
        QFETCH(bool, start);
        QFETCH(bool, stop);
        AppState state;
        state.UpdateActive = update;
        state.MenuStateOpenLog = true;
        const CommandStates::States states = CommandStates::ForFiles(state, dataLogOpen, recorderOn);
        QCOMPARE(states.menus.value(Command::mnuOpenLog), openLog);
        QCOMPARE(states.buttons.value(ToolButton::OpenLogFile), openLog);
        QCOMPARE(states.menus.value(Command::mnuDRecStart), start);
        QCOMPARE(states.buttons.value(ToolButton::RStart), start);
        QCOMPARE(states.menus.value(Command::mnuDRecStop), stop);
        QCOMPARE(states.buttons.value(ToolButton::RStop), stop);
    }
};

QTEST_GUILESS_MAIN(TestCommandStates)
#include "tst_command_states.moc"
