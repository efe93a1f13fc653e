// The trend's ring buffer: it keeps exactly the chosen window however long the polls
// go on, in memory of one size, and the traces break at failed reads and at a unit
// change.

#include "monitor/TrendBuffer.h"

#include <QtTest>

namespace {
const qint64 Start = 1'800'000'000'000;
const QString Litres = QStringLiteral("L/min");

std::optional<double> None() { return std::nullopt; }
} // namespace

class TestTrendBuffer : public QObject
{
    Q_OBJECT
private slots:
    // Two windows' worth of polls (and for the longest, a whole hour more): what is
    // kept is every point from the newest back to exactly the window's length.
    void keepsExactlyTheChosenWindow_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("pollMs");
        QTest::newRow("1 min at 1 s") << 1 << 1000;
        QTest::newRow("10 min at 1 s") << 10 << 1000;
        QTest::newRow("60 min at 1 s") << 60 << 1000;
        QTest::newRow("10 min at 7 s") << 10 << 7000;
        QTest::newRow("60 min at 30 s") << 60 << 30000;
    }
    void keepsExactlyTheChosenWindow()
    {
        QFETCH(int, minutes);
        QFETCH(int, pollMs);
        TrendBuffer buffer;
        buffer.SetWindowMinutes(minutes);
        const qsizetype capacity = buffer.Capacity();
        const qint64 windowMs = qint64(minutes) * 60000;
        qint64 ms = Start;
        const qint64 end = Start + 2 * windowMs + 3600'000;
        for (; ms <= end; ms += pollMs) buffer.Add(ms, double(ms % 977), Litres);
        const qint64 newest = ms - pollMs;
        QCOMPARE(buffer.NewestMs(), std::optional<qint64>(newest));
        QCOMPARE(buffer.Size(), qsizetype(windowMs / pollMs + 1));
        QVERIFY(buffer.At(0).ms >= newest - windowMs);
        QVERIFY(buffer.At(0).ms - pollMs < newest - windowMs);
        for (qsizetype i = 1; i < buffer.Size(); ++i) QCOMPARE(buffer.At(i).ms - buffer.At(i - 1).ms, qint64(pollMs));
        QCOMPARE(buffer.Capacity(), capacity); // memory flat
    }

    // A narrower window drops what falls out of it at once; a wider one keeps what
    // is there and fills up from now on.
    void changingTheWindow()
    {
        TrendBuffer buffer;
        buffer.SetWindowMinutes(10);
        for (int s = 0; s <= 600; ++s) buffer.Add(Start + s * 1000, s, Litres);
        QCOMPARE(buffer.Size(), 601);
        buffer.SetWindowMinutes(1);
        QCOMPARE(buffer.Size(), 61);
        QCOMPARE(buffer.At(0).ms, Start + 540'000);
        buffer.SetWindowMinutes(60);
        QCOMPARE(buffer.Size(), 61);
        buffer.Add(Start + 601'000, 1, Litres);
        QCOMPARE(buffer.Size(), 62);
    }

    // Polls faster than the ring was sized for: the oldest points go, the newest stay.
    void aFullRingDropsTheOldest()
    {
        TrendBuffer buffer(5);
        for (int s = 0; s < 8; ++s) buffer.Add(Start + s, s, Litres);
        QCOMPARE(buffer.Size(), 5);
        QCOMPARE(buffer.At(0).value, std::optional<double>(3));
        QCOMPARE(buffer.At(4).value, std::optional<double>(7));
    }

    // A failed read is a gap, not a zero; a unit change starts a new trace that says so.
    void tracesBreakAtGapsAndUnitChanges()
    {
        TrendBuffer buffer;
        const QString cubic = QStringLiteral("m3/h");
        buffer.Add(Start, 1.5, Litres);
        buffer.Add(Start + 1000, 2.5, Litres);
        buffer.Add(Start + 2000, None(), Litres);
        buffer.Add(Start + 3000, None(), Litres);
        buffer.Add(Start + 4000, 3.5, Litres);
        buffer.Add(Start + 5000, 0.2, cubic);
        buffer.Add(Start + 6000, 0.3, cubic);
        const QList<TrendBuffer::Trace> traces = buffer.Traces();
        QCOMPARE(traces.size(), 3);
        QCOMPARE(traces[0].points, (QList<QPointF>{{double(Start), 1.5}, {double(Start + 1000), 2.5}}));
        QCOMPARE(traces[1].points, (QList<QPointF>{{double(Start + 4000), 3.5}}));
        QVERIFY(!traces[1].unitChanged);
        QCOMPARE(traces[2].unit, cubic);
        QVERIFY(traces[2].unitChanged);
        QCOMPARE(traces[2].points.size(), 2);
        for (const TrendBuffer::Trace &trace : traces)
            for (const QPointF &point : trace.points) QVERIFY(point.y() != 0);
    }

    // Thinning for the chart keeps each column's first, lowest, highest and last point
    // in time order: the extremes of an hour stay on the line.
    void thinningKeepsEachColumnsExtremes()
    {
        QList<QPointF> points;
        for (int s = 0; s < 3600; ++s) points.append({double(s), s == 1234 ? 99.0 : s == 2345 ? -99.0 : double(s % 10)});
        const QList<QPointF> thin = TrendBuffer::Thinned(points, 0, 3600, 100);
        QVERIFY(thin.size() <= 400);
        QVERIFY(thin.contains(QPointF(1234, 99)));
        QVERIFY(thin.contains(QPointF(2345, -99)));
        QCOMPARE(thin.front(), points.front());
        QCOMPARE(thin.back(), points.back());
        for (qsizetype i = 1; i < thin.size(); ++i) QVERIFY(thin[i].x() > thin[i - 1].x());
        QCOMPARE(TrendBuffer::Thinned(points.mid(0, 300), 0, 3600, 100), points.mid(0, 300)); // few enough
    }

    void onlyGapsDrawNothing()
    {
        TrendBuffer buffer;
        for (int s = 0; s < 5; ++s) buffer.Add(Start + s * 1000, None(), Litres);
        QCOMPARE(buffer.Size(), 5);
        QVERIFY(buffer.Traces().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestTrendBuffer)
#include "tst_trend_buffer.moc"
