// The connect-time panel text, and the panel emptied when the clock stops.

#include "program/StatusPanels.h"
#include "common/Timing.h"
#include "monitor/ConnectClock.h"

#include <QtTest>

// Checks the elapsed-time formatting on fixed second counts without a running clock, then runs a
// real clock against a StatusPanels object. The second test needs the event loop to turn, since
// the text arrives from a timer.
class TestConnectClock : public QObject
{
    Q_OBJECT
private slots:
    void elapsedText_data();
    void elapsedText();
    void startTicksAndStopEmptiesThePanel();
};

void TestConnectClock::elapsedText_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << qint64(0) << "00:00:00 ";
    QTest::newRow("59 s") << qint64(59) << "00:00:59 ";
    QTest::newRow("1 h 1 min 1 s") << qint64(3661) << "01:01:01 ";
    QTest::newRow("last second of a day") << qint64(86399) << "23:59:59 ";
    // Whole days are dropped: 86400 leaves 0, and 25 h (90000 s) leaves 3600, shown as 01:00:00.
    QTest::newRow("24 h wraps") << qint64(86400) << "00:00:00 ";
    QTest::newRow("25 h") << qint64(25 * 3600) << "01:00:00 ";
    // A negative span shows as zero; wrapping it would give 23:59:55.
    QTest::newRow("clock set back") << qint64(-5) << "00:00:00 ";
}

void TestConnectClock::elapsedText()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    QCOMPARE(ConnectClock::ElapsedText(seconds), text);
}

void TestConnectClock::startTicksAndStopEmptiesThePanel()
{
    const int designMs = Timing::ConnectClockMs;
    // Set before the clock is built and started, so a tick comes quickly.
    Timing::ConnectClockMs = 10;
    StatusPanels panels;
    ConnectClock clock(panels);
    clock.StartConnectClock();
    QTRY_VERIFY(!panels.Text(StatusPanel::ConnectTime).isEmpty());
    // The seconds stay open because a slow run may pass one.
    QVERIFY(QRegularExpression(QStringLiteral("^00:00:\\d\\d $")).match(panels.Text(StatusPanel::ConnectTime)).hasMatch());

    clock.StopConnectClock();
    QVERIFY(!clock.Timer1.isActive());
    QCOMPARE(panels.Text(StatusPanel::ConnectTime), QString());
    Timing::ConnectClockMs = designMs;
}

QTEST_GUILESS_MAIN(TestConnectClock)
#include "tst_connect_clock.moc"
