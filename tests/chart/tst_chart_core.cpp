// What the flow log chart and the trend share without widgets: the view with its
// zoom and pan held inside the data, ticks at round numbers and round times, the
// thinning that keeps every column's extremes, and the statistics of what is in view.

#include "chart/AxisTicks.h"
#include "chart/ColumnThinning.h"
#include "chart/PlotViewport.h"
#include "chart/SeriesStatistics.h"

#include <QDateTime>
#include <QtTest>

class TestChartCore : public QObject
{
    Q_OBJECT
private slots:
    // A zoom keeps its anchor in place, never goes narrower than the least width nor
    // wider than the data; a pan stops at the data's edges.
    void zoomAndPanStayInsideTheData()
    {
        PlotViewport view;
        view.SetData({1, 1001}, {-5, 5}, 4);
        view.ZoomX(0.5, 251);
        QCOMPARE(view.X(), (Span{126, 626}));
        view.ZoomX(1e-6, 300);
        QCOMPARE(view.X().Width(), 4.0);
        QVERIFY(view.X().Contains(300));
        view.ZoomX(1e6, 300);
        QCOMPARE(view.X(), (Span{1, 1001}));
        view.ZoomX(0.1, 1001); // at the right edge
        QCOMPARE(view.X(), (Span{901, 1001}));
        view.Pan(50, 0);
        QCOMPARE(view.X(), (Span{901, 1001}));
        view.Pan(-2000, 0);
        QCOMPARE(view.X(), (Span{1, 101}));
        QCOMPARE(view.Y(), (Span{-5, 5})); // untouched by zooms in time
        QVERIFY(view.Zoomed());
        view.Reset();
        QVERIFY(!view.Zoomed());
    }

    // A rectangle's corners in either order; a narrow one widens to the least
    // width around its middle; its height sets the value axis, which then holds
    // while new data comes (a held live chart), until Reset.
    void aRectangleAndNewData()
    {
        PlotViewport view;
        view.SetData({0, 100}, {0, 10}, 4);
        view.ZoomTo({60, 20}, {8, 2});
        QCOMPARE(view.X(), (Span{20, 60}));
        QCOMPARE(view.Y(), (Span{2, 8}));
        view.ZoomTo({50, 51}, {2, 8});
        QCOMPARE(view.X(), (Span{48.5, 52.5}));
        view.UpdateData({0, 200}, {0, 20});
        QCOMPARE(view.X(), (Span{48.5, 52.5}));
        QCOMPARE(view.Y(), (Span{2, 8}));
        view.Reset();
        view.ZoomX(0.5, 100);
        view.UpdateData({0, 300}, {-1, 30});
        QCOMPARE(view.X(), (Span{50, 150}));
        QCOMPARE(view.Y(), (Span{-1, 30})); // never chosen: it follows the data
    }

    void roundNumbers_data()
    {
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<int>("most");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("samples") << 1.0 << 16129.0 << 6 << QStringList{"5000", "10000", "15000"};
        QTest::newRow("decimals") << -0.13 << 0.31 << 6 << QStringList{"-0.1", "0.0", "0.1", "0.2", "0.3"};
        QTest::newRow("a flat line") << 7.0 << 7.0 << 5 << QStringList{"7"};
    }
    void roundNumbers()
    {
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(int, most);
        QFETCH(QStringList, labels);
        QStringList shown;
        for (const AxisTicks::Tick &tick : AxisTicks::Numbers({low, high}, most)) {
            QVERIFY(tick.value >= low - 1e-9 && tick.value <= high + 1e-9);
            shown.append(tick.label);
        }
        QCOMPARE(shown, labels);
    }

    // The trend's axis: every tick at a round local time for the window, each step
    // one of 10 s, 1 min, 10 min ... and never at 02:56, 02:58, 03:01.
    void clockTicksAtRoundTimes_data()
    {
        QTest::addColumn<int>("windowSeconds");
        QTest::addColumn<int>("most");
        QTest::addColumn<int>("stepSeconds");
        QTest::addColumn<QString>("format");
        QTest::newRow("1 min") << 60 << 7 << 10 << "HH:mm:ss";
        QTest::newRow("10 min") << 600 << 11 << 60 << "HH:mm";
        QTest::newRow("10 min, narrow") << 600 << 5 << 300 << "HH:mm";
        QTest::newRow("60 min") << 3600 << 7 << 600 << "HH:mm";
    }
    void clockTicksAtRoundTimes()
    {
        QFETCH(int, windowSeconds);
        QFETCH(int, most);
        QFETCH(int, stepSeconds);
        QFETCH(QString, format);
        // A window ending at an odd moment.
        const qint64 newest = QDateTime(QDate(2026, 12, 19), QTime(3, 1, 17, 431)).toMSecsSinceEpoch();
        const Span window{double(newest - windowSeconds * 1000LL), double(newest)};
        const QList<AxisTicks::Tick> ticks = AxisTicks::ClockTimes(window, most);
        QVERIFY(ticks.size() >= 2 && ticks.size() <= most);
        for (qsizetype i = 0; i < ticks.size(); ++i) {
            const QDateTime at = QDateTime::fromMSecsSinceEpoch(qint64(ticks[i].value));
            const int secondOfDay = at.time().msecsSinceStartOfDay() / 1000;
            QCOMPARE(at.time().msec(), 0);
            QCOMPARE(secondOfDay % stepSeconds, 0);
            QCOMPARE(ticks[i].label, at.toString(format));
            QVERIFY(window.Contains(ticks[i].value));
            if (i > 0) QCOMPARE(ticks[i].value - ticks[i - 1].value, stepSeconds * 1000.0);
        }
    }

    void elapsedTicks_data()
    {
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("a day") << 0.0 << 86400.0 << QStringList{"00:00", "06:00", "12:00", "18:00", "1 d 00:00"};
        QTest::newRow("two weeks") << 0.0 << 14 * 86400.0 << QStringList{"0 d", "2 d", "4 d", "6 d", "8 d", "10 d", "12 d", "14 d"};
        QTest::newRow("a minute, in seconds") << 3595.0 << 3660.0
                                               << QStringList{"01:00:00", "01:00:10", "01:00:20", "01:00:30", "01:00:40", "01:00:50", "01:01:00"};
    }
    void elapsedTicks()
    {
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(QStringList, labels);
        QStringList shown;
        for (const AxisTicks::Tick &tick : AxisTicks::Elapsed({low, high}, 8)) shown.append(tick.label);
        QCOMPARE(shown, labels);
        QCOMPARE(AxisTicks::ElapsedText(2 * 86400 + 3723), QStringLiteral("2 d 01:02:03"));
    }

    // Thinning keeps each column's first, lowest, highest and last point in order:
    // the extremes of an hour stay on the line; only what is in view is kept, with
    // one point either side so the line runs to the edge.
    void thinningKeepsEachColumnsExtremes()
    {
        QList<QPointF> points;
        for (int s = 0; s < 3600; ++s) points.append({double(s), s == 1234 ? 99.0 : s == 2345 ? -99.0 : double(s % 10)});
        const QList<QPointF> thin = ColumnThinning::Thinned(points, {0, 3600}, 100);
        QVERIFY(thin.size() <= 400);
        QVERIFY(thin.contains(QPointF(1234, 99)));
        QVERIFY(thin.contains(QPointF(2345, -99)));
        QCOMPARE(thin.front(), points.front());
        QCOMPARE(thin.back(), points.back());
        for (qsizetype i = 1; i < thin.size(); ++i) QVERIFY(thin[i].x() > thin[i - 1].x());
        QCOMPARE(ColumnThinning::Thinned(points.mid(0, 300), {0, 3600}, 100), points.mid(0, 300)); // few enough

        // Zoomed on 1200.5 to 1300.5: the spike stays, the points beyond go.
        const QList<QPointF> zoomed = ColumnThinning::Thinned(points, {1200.5, 1300.5}, 20);
        QCOMPARE(zoomed.front(), points[1200]);
        QCOMPARE(zoomed.back(), points[1301]);
        QVERIFY(zoomed.contains(QPointF(1234, 99)));
        QVERIFY(ColumnThinning::Thinned(points, {5000, 6000}, 20).size() <= 1);
    }

    void statisticsOfWhatIsInView()
    {
        const QList<QList<QPointF>> pieces{{{1, 4}, {2, -2}, {3, 9}}, {{7, 5}, {8, 1}}};
        const SeriesStatistics s = SeriesStatistics::Of(pieces, {2, 7});
        QCOMPARE(s.count, 3);
        QCOMPARE(s.min, -2.0);
        QCOMPARE(s.max, 9.0);
        QCOMPARE(s.sum, 12.0);
        QCOMPARE(s.mean, 4.0);
        QCOMPARE(SeriesStatistics::Of(pieces, {3.5, 6.5}).count, 0);
    }
};

QTEST_GUILESS_MAIN(TestChartCore)
#include "tst_chart_core.moc"
