// The trend's ring buffer: it keeps exactly the chosen window however long the polls
// go on, in memory of one size, and the traces break at failed reads, at a stop of
// Update and at a unit change; what the chart reads off it (the line of the unit
// shown, the cursor, the CSV of a stretch).

#include "monitor/TrendBuffer.h"

#include <QDateTime>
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

    // Update stopped, or the port went: the line ends there, and readings after it,
    // however much later, start a piece of their own (never a line across the gap).
    // A break after a gap adds nothing.
    void aBreakEndsTheLine()
    {
        TrendBuffer buffer;
        buffer.Add(Start, 1.5, Litres);
        buffer.Add(Start + 1000, 2.5, Litres);
        buffer.Break(Start + 1500);
        buffer.Add(Start + 120'000, 3.5, Litres);
        buffer.Add(Start + 121'000, None(), Litres);
        buffer.Break(Start + 121'500);
        QCOMPARE(buffer.Size(), 5);
        buffer.Add(Start + 122'000, 4.5, Litres);
        const TrendBuffer::Line line = buffer.Shown();
        QCOMPARE(line.pieces, (QList<QList<QPointF>>{{{double(Start), 1.5}, {double(Start + 1000), 2.5}},
                                                     {{double(Start + 120'000), 3.5}},
                                                     {{double(Start + 122'000), 4.5}}}));
        QVERIFY(line.note.isEmpty());
        TrendBuffer empty;
        empty.Break(Start);
        QCOMPARE(empty.Size(), 0);
    }

    // After a unit change only the new unit's line is drawn (one axis, one unit); the
    // note says what is left out. Back to the first unit, its earlier pieces return.
    void theLineShownIsTheNewestUnits()
    {
        TrendBuffer buffer;
        const QString cubic = QStringLiteral("m3/h");
        buffer.Add(Start, 1.5, Litres);
        buffer.Add(Start + 1000, 2.5, Litres);
        buffer.Add(Start + 2000, 0.2, cubic);
        buffer.Add(Start + 3000, 0.3, cubic);
        TrendBuffer::Line line = buffer.Shown();
        QCOMPARE(line.unit, cubic);
        QCOMPARE(line.pieces, (QList<QList<QPointF>>{{{double(Start + 2000), 0.2}, {double(Start + 3000), 0.3}}}));
        const QString at = QDateTime::fromMSecsSinceEpoch(Start + 2000).toString(QStringLiteral("HH:mm:ss"));
        QCOMPARE(line.note, QStringLiteral("Unit changed to m3/h at %1; the readings in L/min before it are not drawn on this axis.").arg(at));
        buffer.Add(Start + 4000, 3.5, Litres);
        line = buffer.Shown();
        QCOMPARE(line.unit, Litres);
        QCOMPARE(line.pieces.size(), 2);
        QVERIFY(line.note.contains(QStringLiteral("m3/h")));
    }

    // The cursor reads the nearest reading of the line shown, with its time and unit;
    // nothing when no reading is drawn.
    void theCursorReadsTheNearestReading_data()
    {
        QTest::addColumn<qint64>("at");
        QTest::addColumn<qint64>("reading");
        QTest::newRow("between, nearer the second") << Start + 1600 << Start + 2000;
        QTest::newRow("before the first") << Start - 50'000 << Start;
        QTest::newRow("in the gap, nearer the piece after") << Start + 8000 << Start + 10'000;
        QTest::newRow("after the last") << Start + 99'000 << Start + 11'000;
    }
    void theCursorReadsTheNearestReading()
    {
        QFETCH(qint64, at);
        QFETCH(qint64, reading);
        TrendBuffer buffer;
        QVERIFY(!buffer.CursorAt(double(at)));
        for (qint64 ms : {Start, Start + 1000, Start + 2000}) buffer.Add(ms, double((ms - Start) / 1000) + 0.25, Litres);
        buffer.Break(Start + 2500);
        for (qint64 ms : {Start + 10'000, Start + 11'000}) buffer.Add(ms, double((ms - Start) / 1000) + 0.25, Litres);
        const std::optional<TrendBuffer::Readout> readout = buffer.CursorAt(double(at));
        QVERIFY(readout);
        QCOMPARE(readout->ms, reading);
        QCOMPARE(readout->time, QDateTime::fromMSecsSinceEpoch(reading).toString(QStringLiteral("HH:mm:ss")));
        QCOMPARE(readout->value, QString::number((reading - Start) / 1000 + 0.25) + QStringLiteral(" L/min"));
    }

    // The CSV of a stretch of time reads back as its polls: local time with its
    // offset, the reading (empty for a gap), the unit.
    void csvOfAStretchReadsBack()
    {
        TrendBuffer buffer;
        buffer.Add(Start, 1.5, Litres);
        buffer.Add(Start + 1000, None(), Litres);
        buffer.Add(Start + 2000, 12.125, Litres);
        buffer.Add(Start + 3000, 4, Litres);
        const QByteArray csv = buffer.Csv({double(Start + 500), double(Start + 2000)});
        QVERIFY(csv.endsWith("\r\n"));
        const QList<QByteArray> lines = csv.chopped(2).split('\n');
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], QByteArray("time,reading,unit\r"));
        const QList<QByteArray> gap = lines[1].trimmed().split(',');
        const QList<QByteArray> reading = lines[2].trimmed().split(',');
        QCOMPARE(QDateTime::fromString(QString::fromUtf8(gap[0]), Qt::ISODateWithMs).toMSecsSinceEpoch(), Start + 1000);
        QCOMPARE(gap[1], QByteArray());
        QCOMPARE(QDateTime::fromString(QString::fromUtf8(reading[0]), Qt::ISODateWithMs).toMSecsSinceEpoch(), Start + 2000);
        QCOMPARE(reading[1].toDouble(), 12.125);
        QCOMPARE(reading[2], Litres.toUtf8());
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
