// The main window's load without its window: its steps on the window come in their
// order between the settings' steps, the stored settings reach the port, the poll
// and recording timers, the link's interface and the panels, nothing goes on the
// wire, and the start-up timer then starts the start-up connection.

#include "LinkFixture.h"
#include "program/SettingsStore.h"
#include "monitor/DataLogRecorder.h"
#include "monitor/LiveUpdate.h"
#include "monitor/WindowLoad.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

struct LoadFixture : LinkFixture
{
    LoadFixture() { QObject::connect(&live, &LiveUpdate::PanelText, &panels, &StatusPanels::SetText); }

    // The window's steps, each written down as it is taken.
    WindowLoad::Window Window()
    {
        const auto on = [](bool enabled) { return enabled ? QStringLiteral(" on") : QStringLiteral(" off"); };
        WindowLoad::Window window;
        window.resetFrames = [this] { steps << QStringLiteral("frames"); };
        window.layOut = [this] { steps << QStringLiteral("layout"); };
        window.enableMenu = [this, on](Command command, bool enabled) { steps << Commands::Of(command).name + on(enabled); };
        window.enableButton = [this, on](ToolButton button, bool enabled) { steps << Commands::Of(button).key + on(enabled); };
        window.showMonitor = [this, on](bool visible) {
            steps << QStringLiteral("monitor") + on(visible);
            monitorShown.append(visible);
        };
        return window;
    }
    void Load() { load.Load(Window()); }

    QTemporaryDir dir;
    SettingsStore store{dir.filePath(QStringLiteral("settings.ini"))};
    LiveUpdate live{state, link, talk, memory, sync, guarded};
    DataLogRecorder recorder{state, guarded};
    WindowLoad load{state, store, port, link, talk, live, recorder, panels, guarded};
    QStringList steps;
    QList<bool> monitorShown;
};

using Stored = QList<QPair<QString, QString>>;

} // namespace

Q_DECLARE_METATYPE(Stored)

class TestWindowLoad : public QObject
{
    Q_OBJECT
private slots:
    void init() { ShortenIntervals(); }

    void storedValuesReachThePortTimersAndPanels_data()
    {
        QTest::addColumn<Stored>("stored");
        QTest::addColumn<int>("comPort");
        QTest::addColumn<bool>("rs232");
        QTest::addColumn<int>("pollMs");
        QTest::addColumn<int>("recordMs");
        QTest::addColumn<bool>("monitor");
        QTest::addColumn<int>("messages");
        QTest::newRow("first run") << Stored{} << 1 << true << 2000 << 5000 << false << 0;
        QTest::newRow("stored") << Stored{{"CommPort", "3"}, {"Interface", "False"}, {"Time_ss", "3"},
                                          {"Time_sr", "12"}, {"Com_monitor", "1"}}
                                << 3 << false << 4000 << 60000 << true << 0;
        QTest::newRow("an index with letters after it") << Stored{{"Time_ss", "3abc"}} << 1 << true << 4000 << 5000
                                                        << false << 0;
        QTest::newRow("indices past the lists") << Stored{{"Time_ss", "99"}, {"Time_sr", "-4"}} << 1 << true << 30000
                                                << 1000 << false << 0;
        // The refusal is reported (its words are the window's test); the rest loads.
        QTest::newRow("a port value refused") << Stored{{"Settings", "9600,X,8,1"}, {"Time_ss", "40"}} << 1 << true
                                              << 30000 << 5000 << false << 1;
    }

    void storedValuesReachThePortTimersAndPanels()
    {
        QFETCH(Stored, stored);
        QFETCH(int, comPort);
        QFETCH(bool, rs232);
        QFETCH(int, pollMs);
        QFETCH(int, recordMs);
        QFETCH(bool, monitor);
        QFETCH(int, messages);
        LoadFixture f;
        for (const auto &[key, value] : stored) f.store.Write(key, value);
        f.link.SetInterfaceRS232(!rs232); // the load, not the fixture, decides
        f.Load();

        QCOMPARE(f.port.CommPort(), comPort);
        QCOMPARE(f.link.InterfaceRS232(), rs232);
        QCOMPARE(f.live.PollInterval(), pollMs);
        QCOMPARE(f.recorder.IntervalTimer().interval(), recordMs);
        QCOMPARE(f.monitorShown, QList<bool>{monitor});
        QCOMPARE(f.state.DeviceName, QStringLiteral("M30  "));
        QCOMPARE(f.state.CurrentUnit, 1);
        QCOMPARE(f.panels.Text(StatusPanel::Interface),
                 rs232 ? QStringLiteral("Interface: RS232") : QStringLiteral("Interface: RS485"));
        QCOMPARE(f.panels.Text(StatusPanel::Comport), QStringLiteral("COM Port: Com%1").arg(comPort));
        QCOMPARE(f.panels.Text(StatusPanel::Device), QStringLiteral("Device: M30   "));
        QVERIFY(f.load.StartupTimer().isActive());
        QVERIFY(!f.port.PortOpen());
        QVERIFY(f.port.Writes().isEmpty()); // the load itself never talks to the meter
        QCOMPARE(f.dialogs.messages.size(), messages);
    }

    // The window's frames, layout and file commands come first, before anything is
    // read from the store; the monitor flag once it has been read; the hang-up button
    // last, with the start-up timer running.
    void theWindowsStepsComeInTheirOrder()
    {
        LoadFixture f;
        f.store.Write(QStringLiteral("CommPort"), QStringLiteral("3"));
        f.store.Write(QStringLiteral("Com_monitor"), QStringLiteral("1"));
        WindowLoad::Window window = f.Window();
        const WindowLoad::Window record = window;
        QList<int> portAtFrames;
        QStringList panelsAtMonitor;
        bool timerAtHangUp = false;
        window.resetFrames = [&] {
            portAtFrames << f.port.CommPort();
            record.resetFrames();
        };
        window.showMonitor = [&](bool visible) {
            panelsAtMonitor << f.panels.Text(StatusPanel::Interface) << f.panels.Text(StatusPanel::Comport);
            record.showMonitor(visible);
        };
        window.enableButton = [&](ToolButton button, bool enabled) {
            timerAtHangUp = f.load.StartupTimer().isActive();
            record.enableButton(button, enabled);
        };
        f.load.Load(window);
        QCOMPARE(f.steps, (QStringList{"frames", "layout", "mnuOpenLog on", "mnuFileALogO on", "mnuOALF on",
                                       "mnuCloseLog off", "mnuFileALogC off", "mnuStop off", "monitor on",
                                       "HangUpPhone on"}));
        QCOMPARE(portAtFrames, QList<int>{1});
        QCOMPARE(panelsAtMonitor, (QStringList{"Interface: RS232", "COM Port:"})); // the Com number not yet shown
        QVERIFY(timerAtHangUp);
    }

    // The start-up timer fires once and runs the start-up connection as a routine:
    // the port opens and the meter is synchronised.
    void theStartupTimerStartsTheConnection()
    {
        LoadFixture f;
        f.Load();
        QTRY_VERIFY(f.port.PortOpen());
        QTRY_VERIFY(f.port.Written().contains("M3002:50010000"));
        QTRY_VERIFY(!f.talk.Busy());
        QVERIFY(!f.load.StartupTimer().isActive());
        QVERIFY(f.dialogs.messages.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestWindowLoad)
#include "tst_window_load.moc"
