// Which parameters make a meter come back as a different one after a replug: the
// configuration fields of the parameter map, not the display, the totalizer or the
// data log's moving pointer.

#include "device/DeviceParameterMap.h"
#include "monitor/ReconnectWatcher.h"

#include <QTest>
#include <functional>

using Change = std::function<void(DeviceConfig &)>;
// Lets a data row carry a function: each row brings its own edit, and the test body stays the same
// for all.
Q_DECLARE_METATYPE(Change)

class TestReconnectCompare : public QObject
{
    Q_OBJECT
private slots:
    void differing_data();
    void differing();
};

void TestReconnectCompare::differing_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QStringList>("named");

    QTest::newRow("unchanged") << Change([](DeviceConfig &) {}) << QStringList();
    QTest::newRow("time-out") << Change([](DeviceConfig &c) { c.TimeOut = 10; }) << QStringList{"TimeOut"};
    // Two edits give two names. The lists are compared in order, so the names have to come back in
    // this sequence.
    QTest::newRow("maximum flow and scale factor")
        << Change([](DeviceConfig &c) { c.MaxFlow += 1; c.ScaleFactor = 4711; })
        << QStringList{"MaxFlow", "ScaleFactor"};
    QTest::newRow("user unit text") << Change([](DeviceConfig &c) { c.UserEUString = QStringLiteral("GAL"); })
                                    << QStringList{"UserEUString"};
    // All three fields really change here, yet the result must be empty: a meter that kept
    // measuring is still the same meter.
    QTest::newRow("display, totalizer and log pointer move")
        << Change([](DeviceConfig &c) {
               c.DisplayDigits = {1, 2, 3, 4, 5};
               c.TotalText = QStringLiteral("00001234");
               c.DataLogPointer += 16;
           })
        << QStringList();
}

void TestReconnectCompare::differing()
{
    QFETCH(Change, change);
    QFETCH(QStringList, named);
    DeviceConfig before;
    // The starting values have to differ from what the rows set, such as 5 against 10 for TimeOut,
    // or an edit would change nothing.
    before.MaxFlow = 20;
    before.TimeOut = 5;
    before.UserEUString = QStringLiteral("LTR");
    // A copy, so the row's edit is the only difference between the two.
    DeviceConfig after = before;
    change(after);
    QCOMPARE(ReconnectWatcher::DifferingParameters(before, after), named);
}

QTEST_GUILESS_MAIN(TestReconnectCompare)
#include "tst_reconnect_compare.moc"
