// The main window's load without its window: the stored settings reach the port,
// the poll and recording timers, the link's interface and the panels, nothing goes
// on the wire, and the start-up timer then starts the start-up connection.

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
    LoadFixture()
    {
        QObject::connect(&live, &LiveUpdate::PanelText, &panels, &StatusPanels::SetText);
        QObject::connect(&load, &WindowLoad::MonitorShown, [this](bool visible) { monitorShown.append(visible); });
    }

    QTemporaryDir dir;
    SettingsStore store{dir.filePath(QStringLiteral("settings.ini"))};
    LiveUpdate live{state, link, talk, memory, sync, guarded};
    DataLogRecorder recorder{state, guarded};
    WindowLoad load{state, store, port, link, talk, live, recorder, panels, guarded};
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
        QTest::newRow("first run") << Stored{} << 1 << true << 2000 << 5000 << false;
        QTest::newRow("stored") << Stored{{"CommPort", "3"}, {"Interface", "False"}, {"Time_ss", "3"},
                                          {"Time_sr", "12"}, {"Com_monitor", "1"}}
                                << 3 << false << 4000 << 60000 << true;
        QTest::newRow("indices past the lists") << Stored{{"Time_ss", "99"}, {"Time_sr", "-4"}} << 1 << true << 30000
                                                << 1000 << false;
    }

    void storedValuesReachThePortTimersAndPanels()
    {
        QFETCH(Stored, stored);
        QFETCH(int, comPort);
        QFETCH(bool, rs232);
        QFETCH(int, pollMs);
        QFETCH(int, recordMs);
        QFETCH(bool, monitor);
        LoadFixture f;
        for (const auto &[key, value] : stored) f.store.Write(key, value);
        f.link.SetInterfaceRS232(!rs232); // the load, not the fixture, decides
        f.load.Load();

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
        QVERIFY(f.dialogs.messages.isEmpty());
    }

    // The start-up timer fires once and runs the start-up connection as a routine:
    // the port opens and the meter is synchronised.
    void theStartupTimerStartsTheConnection()
    {
        LoadFixture f;
        f.load.Load();
        QTRY_VERIFY(f.port.PortOpen());
        QTRY_VERIFY(f.port.Written().contains("M3002:50010000"));
        QTRY_VERIFY(!f.talk.Busy());
        QVERIFY(!f.load.StartupTimer().isActive());
        QVERIFY(f.dialogs.messages.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestWindowLoad)
#include "tst_window_load.moc"
