// Compare with Table File against the simulated meter: which rows are marked, that
// Write Differences writes the differing records and only those (the meter's
// transcript), in the table's order and under the AF rule, and that the table is
// compared afresh after a new synchronisation.

#include "ConfigFixture.h"
#include "configfile/ConfigCompare.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(MeterSetUp)

namespace {

using Mark = ConfigCompareRow::Mark;

// A meter with the simulator's settings except those set here.
void ThreeChanged(MeterModel &m)
{
    m.SetValue(0x0105, 4, 3000);    // record 1, MaxFlow
    m.SetValue(0x0170, 4, 1000000); // record 8, FluidDensity
    m.SetValue(0x01E9, 1, 9);       // record 9, TimeOut
}

struct CompareFixture
{
    explicit CompareFixture(const MeterSetUp &setUp = {}) : target(setUp) {}

    bool Open(const QByteArray &bytes)
    {
        const QString path = dir.filePath(QStringLiteral("table.epr"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return false;
        file.close();
        return compare.Load(path);
    }

    // Write Differences, and back once the writes and the synchronisation after them
    // have ended.
    void WriteDifferences()
    {
        QSignalSpy rows(&compare, &ConfigCompare::RowsChanged);
        compare.WriteDifferences();
        if (!compare.Writing()) return;
        if (!QTest::qWaitFor([&] { return !compare.Writing() && !rows.isEmpty() && !target.f.talk.Busy(); }, 20000))
            qWarning("the writes did not end");
    }

    QList<int> Marked(Mark mark) const
    {
        QList<int> records;
        for (const ConfigCompareRow &row : compare.Rows())
            if (row.mark == mark) records.append(row.record);
        return records;
    }

    SyncedMeter target;
    QTemporaryDir dir;
    ConfigCompare compare{target.f.state, target.f.talk, target.f.link, target.f.memory, target.f.sync, target.f.guarded};
};

QString WriteCommand(const ConfigTableRecord &record)
{
    return QStringLiteral("M3000:") + record.count + record.address + QStringLiteral("00") + record.data;
}

} // namespace

class TestConfigCompare : public QObject
{
    Q_OBJECT
private slots:
    void init() { ShortenIntervals(); }

    void rowsShowBothValues();
    void writesOnlyTheDifferences_data();
    void writesOnlyTheDifferences();
    void refusedFileComparesNothing();
    void cancelCountsTheDifferences();
    void unreadMeterIsNotCompared();
    void theCopyAsLastReadIsCompared();
};

void TestConfigCompare::rowsShowBothValues()
{
    SyncedMeter source(ThreeChanged);
    CompareFixture f;
    QVERIFY(f.Open(source.Exported()));
    const QList<ConfigCompareRow> &rows = f.compare.Rows();
    QCOMPARE(rows.size(), ConfigTable::RecordCount);
    QCOMPARE(rows[1].parameter, QStringLiteral("MaxFlow"));
    QCOMPARE(rows[1].fileValue, QStringLiteral("3000"));
    QCOMPARE(rows[15].parameter, QStringLiteral("UserEUString"));
    QCOMPARE(rows[15].meterValue, rows[15].fileValue);
    // Every value as the table built from that meter shows it.
    const QList<ConfigTableRecord> meter = ConfigTable::Build(f.target.f.state);
    const QList<ConfigTableRecord> file = ConfigTable::Build(source.f.state);
    for (int k = 0; k < ConfigTable::RecordCount; ++k) {
        QCOMPARE(rows[k].meterValue, meter[k].value);
        QCOMPARE(rows[k].fileValue, file[k].value);
    }
    QCOMPARE(f.Marked(Mark::Differs), (QList<int>{1, 8, 9}));
    QVERIFY(f.target.Commands().isEmpty());
}

void TestConfigCompare::writesOnlyTheDifferences_data()
{
    QTest::addColumn<MeterSetUp>("file");
    QTest::addColumn<MeterSetUp>("meter");
    QTest::addColumn<QList<int>>("written");
    QTest::addColumn<QList<int>>("kept");

    QTest::newRow("three records") << MeterSetUp(ThreeChanged) << MeterSetUp() << QList<int>{1, 8, 9} << QList<int>{};
    QTest::newRow("first and last written records")
        << MeterSetUp([](MeterModel &m) {
               m.SetValue(0x0100, 1, 7);
               m.SetValue(0x012D, 2, 150);
           })
        << MeterSetUp() << QList<int>{0, 24} << QList<int>{};
    QTest::newRow("a meter in TenthsMode keeps its AF")
        << MeterSetUp([](MeterModel &m) {
               m.SetValue(0x0105, 4, 3000);
               m.SetValue(0x012D, 2, 150);
           })
        << MeterSetUp([](MeterModel &m) { m.SetValue(0x012D, 2, 202); }) << QList<int>{1} << QList<int>{24};
    QTest::newRow("BF is shown, never written")
        << MeterSetUp([](MeterModel &m) {
               m.SetValue(0x01E8, 1, 15);
               m.SetValue(0x0130, 2, 333);
           })
        << MeterSetUp() << QList<int>{17} << QList<int>{25};
    QTest::newRow("nothing differs") << MeterSetUp() << MeterSetUp() << QList<int>{} << QList<int>{};
}

void TestConfigCompare::writesOnlyTheDifferences()
{
    QFETCH(MeterSetUp, file);
    QFETCH(MeterSetUp, meter);
    QFETCH(QList<int>, written);
    QFETCH(QList<int>, kept);
    SyncedMeter source(file);
    CompareFixture f(meter);
    const QByteArray table = source.Exported();
    QVERIFY(f.Open(table));
    QCOMPARE(f.Marked(Mark::Kept), kept);
    QCOMPARE(f.compare.ToWrite(), written);

    f.WriteDifferences();

    // The transcript: one verified write per differing record, in the table's order.
    const QList<ConfigTableRecord> records = ConfigTableFile::Read(table).records;
    QStringList expected;
    for (int k : written) expected.append(WriteCommand(records[k]));
    const QStringList commands = f.target.Commands();
    QCOMPARE(commands.filter(QStringLiteral("M3000:")), expected);
    for (int k : written) QCOMPARE(f.target.Region(k), source.Region(k));
    for (int k : kept) QVERIFY(f.target.Region(k) != source.Region(k));
    if (written.isEmpty()) {
        QVERIFY(commands.isEmpty());
        QCOMPARE(f.target.f.dialogs.Texts(),
                 QStringList{QStringLiteral("The meter holds the table file's values: nothing to write.")});
        return;
    }
    QCOMPARE(f.target.f.dialogs.Texts(), QStringList{QStringLiteral("EEPROM Table has been Saved. Click OK.")});
    // Synchronised again after the last write, and compared afresh.
    const qsizetype lastWrite = commands.lastIndexOf(expected.last());
    QVERIFY(commands.indexOf(QStringLiteral("M3002:50010000"), lastWrite) > lastWrite);
    QCOMPARE(f.Marked(Mark::Differs), QList<int>{});
    QCOMPARE(f.Marked(Mark::Kept), kept);
    for (const ConfigCompareRow &row : f.compare.Rows())
        if (row.mark == Mark::Same) QCOMPARE(row.meterValue, row.fileValue);
}

void TestConfigCompare::refusedFileComparesNothing()
{
    // The import's checks: a table the import would not write is refused before any
    // comparison, and a later good file is compared as usual.
    CompareFixture f;
    QList<ConfigTableRecord> records = ConfigTableFile::Read(f.target.Exported()).records;
    records[4].data = QStringLiteral("00G5");
    QVERIFY(!f.Open(ConfigTableFile::Write(records)));
    QVERIFY(f.compare.Rows().isEmpty());
    QVERIFY(f.target.f.dialogs.Texts().last().contains(QStringLiteral("Record 4: the data")));
    f.compare.WriteDifferences();
    QVERIFY(f.target.Commands().isEmpty());

    SyncedMeter source(ThreeChanged);
    QVERIFY(f.Open(source.Exported()));
    QCOMPARE(f.compare.ToWrite(), (QList<int>{1, 8, 9}));
}

void TestConfigCompare::cancelCountsTheDifferences()
{
    // Cancel after the first of three writes: the message counts the records the
    // compare meant to write, and the table afresh shows the two left.
    SyncedMeter source(ThreeChanged);
    CompareFixture f;
    QVERIFY(f.Open(source.Exported()));
    connect(&f.compare, &ConfigCompare::Progress, this, [&f](int written) {
        if (written == 1) QTimer::singleShot(0, &f.compare, [&f] { f.compare.Cancel(); });
    });
    f.WriteDifferences();
    QCOMPARE(f.target.WriteCount(), 1);
    QCOMPARE(f.target.f.dialogs.Texts(),
             QStringList{QStringLiteral("EEPROM Table Writing is cancelled!\r Records written: 1 of 3.")});
    QCOMPARE(f.compare.ToWrite(), (QList<int>{8, 9}));
}

void TestConfigCompare::unreadMeterIsNotCompared()
{
    // The synchronisation could not read the meter (and has said so): no chooser,
    // no table where every row would differ.
    CompareFixture f;
    f.target.SilentAfter(0);
    f.target.f.sync.SynchronizeDevice();
    f.target.f.dialogs.fileRequests.clear();
    QVERIFY(!f.compare.OpenFile());
    QVERIFY(f.target.f.dialogs.fileRequests.isEmpty());
    QVERIFY(f.compare.Rows().isEmpty());
}

void TestConfigCompare::theCopyAsLastReadIsCompared()
{
    // The copy as read stays comparable after the port closes (a failed read makes
    // it not, above): the last synchronisation that reached the meter decides, not
    // whether one has read it since the port opened.
    CompareFixture f;
    f.target.f.link.mnuOpen_Click();
    QVERIFY(!f.target.f.sync.ConfigKnown());
    f.target.f.dialogs.openPaths = {QString()};
    QVERIFY(!f.compare.OpenFile());
    QCOMPARE(f.target.f.dialogs.fileRequests.size(), 1);
}

QTEST_GUILESS_MAIN(TestConfigCompare)
#include "tst_config_compare.moc"
