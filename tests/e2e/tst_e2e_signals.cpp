// The terminal program as an operator's shell or session ends it: SIGTERM, SIGINT
// and SIGHUP end it as the window's close does, with the close's settings saved, the
// port closed and its lock file gone.

#include "SimulatedMeterProcess.h"
#include "link/PortLock.h"

#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

class TestE2eSignals : public QObject
{
    Q_OBJECT
private slots:
    void aSignalEndsTheProgramAsItsCloseDoes_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }
    void aSignalEndsTheProgramAsItsCloseDoes()
    {
        QFETCH(int, signal);
        QTemporaryDir dir;
        SimulatedMeterProcess sim{QStringLiteral(KAVRIN_METER_SIM)};
        QVERIFY2(sim.Start(dir.filePath(QStringLiteral("meter"))), qPrintable(sim.ErrorText()));
        const QString lock = PortLock::LockFilePath(sim.LinkPath());
        if (lock.isEmpty()) QSKIP("no lock folder may be written here");

        QProcess terminal;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        terminal.setProcessEnvironment(env);
        terminal.start(QStringLiteral(KAVRIN_TERMINAL), {QStringLiteral("--device"), sim.LinkPath()});
        QVERIFY(terminal.waitForStarted(10000));
        // The start-up connection has opened the port: its lock is taken.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(lock), 20000);

        QCOMPARE(::kill(static_cast<pid_t>(terminal.processId()), signal), 0);
        QVERIFY(terminal.waitForFinished(20000));
        QCOMPARE(terminal.exitStatus(), QProcess::NormalExit);
        QCOMPARE(terminal.exitCode(), 0);
        QVERIFY(!QFile::exists(lock));
        const QSettings saved(dir.filePath(QStringLiteral("config/Kavrin Terminal/Kavrin Terminal.ini")),
                              QSettings::IniFormat);
        QCOMPARE(saved.value(QStringLiteral("Properties/Cur_unit")).toString(), QStringLiteral("1"));
        QCOMPARE(saved.value(QStringLiteral("Properties/Com_monitor")).toString(), QStringLiteral("0"));
        QCOMPARE(saved.value(QStringLiteral("Properties/Dev_info")).toString(), QStringLiteral("0"));
        QVERIFY(!saved.contains(QStringLiteral("Properties/CommPort"))); // --device was for the run only
    }
};

QTEST_GUILESS_MAIN(TestE2eSignals)
#include "tst_e2e_signals.moc"
