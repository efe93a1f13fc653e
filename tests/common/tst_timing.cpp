// The pause until a deadline rounded to a whole second: the one rule behind every
// "about one second" wait.

#include "common/Timing.h"

#include <QDateTime>
#include <QtTest>

class TestTiming : public QObject
{
    Q_OBJECT
private slots:
    void shortenedValueUsedAsItIs_data();
    void shortenedValueUsedAsItIs();
    void wholeSecondsEndOnASecond_data();
    void wholeSecondsEndOnASecond();
};

void TestTiming::shortenedValueUsedAsItIs_data()
{
    QTest::addColumn<int>("nominalMs");
    QTest::addColumn<int>("pauseMs");
    QTest::newRow("250") << 250 << 250;
    QTest::newRow("1500") << 1500 << 1500;
    QTest::newRow("1") << 1 << 1;
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("negative") << -1000 << 0;
}

void TestTiming::shortenedValueUsedAsItIs()
{
    QFETCH(int, nominalMs);
    QFETCH(int, pauseMs);
    QCOMPARE(Timing::UntilRoundedDeadlineMs(nominalMs), pauseMs);
}

void TestTiming::wholeSecondsEndOnASecond_data()
{
    QTest::addColumn<int>("nominalMs");
    QTest::newRow("1 s") << 1000;
    QTest::newRow("5 s") << 5000;
    QTest::newRow("10 s") << 10000;
}

// The computed pause lies within half a second of the nominal one and, added to the
// moment it was computed, lands on a whole second. Only the computed value is checked.
void TestTiming::wholeSecondsEndOnASecond()
{
    QFETCH(int, nominalMs);
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    const int pause = Timing::UntilRoundedDeadlineMs(nominalMs);
    const qint64 after = QDateTime::currentMSecsSinceEpoch();

    QVERIFY2(pause >= nominalMs - 500 && pause <= nominalMs + 500, qPrintable(QString::number(pause)));
    bool landsOnSecond = false;
    for (qint64 now = before; now <= after; ++now)
        landsOnSecond = landsOnSecond || (now + pause) % 1000 == 0;
    QVERIFY(landsOnSecond);
}

QTEST_APPLESS_MAIN(TestTiming)
#include "tst_timing.moc"
