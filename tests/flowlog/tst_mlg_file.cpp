// The .mlg writer's bytes and the reader on good files, bad files and a stream of
// random mutations of a good one.

#include "flowlog/MlgFile.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {
// The value comes first in each row and its 1-based position second. The position is read from the
// list's size before the append, so Rows({120, 118}) gives {"120", "1"} and {"118", "2"}.
QList<FlowLogTable::Row> Rows(const QList<int> &values)
{
    QList<FlowLogTable::Row> rows;
    for (int value : values) rows.append({QString::number(value), QString::number(rows.size() + 1)});
    return rows;
}

// Serves both as the writer's expected bytes and as the reader's input, so a change of format on
// one side alone fails a test.
const QByteArray Example = "100,200000,998000\r\n1,120\r\n2,118\r\n3,-1\r\n";
} // namespace

class TestMlgFile : public QObject
{
    Q_OBJECT

private slots:
    void theThreeSampleExample()
    {
        QCOMPARE(MlgFile::Write(100, 200000, 998000, Rows({120, 118, -1}), 3), Example);
    }

    void onlyTheCountedRowsAreWritten()
    {
        // The count, not the list, sets how many rows go out: of three rows only the first is
        // written.
        QCOMPARE(MlgFile::Write(-5, 0, 1, Rows({7, 8, 9}), 1), QByteArray("-5,0,1\r\n1,7\r\n"));
        // A count beyond the list stops at the last row, with no blank records for the four that
        // don't exist.
        QCOMPARE(MlgFile::Write(1, 2, 3, Rows({7}), 5), QByteArray("1,2,3\r\n1,7\r\n"));
    }

    void theExampleReadsBack()
    {
        const MlgFile::Contents c = MlgFile::Read(Example);
        QCOMPARE(c.verdict, MlgFile::Contents::Verdict::Read);
        QCOMPARE(c.header.MaxFlow, QStringLiteral("100"));
        QCOMPARE(c.header.ScaleFactor, QStringLiteral("200000"));
        QCOMPARE(c.header.Density, QStringLiteral("998000"));
        QCOMPARE(c.recordCount, 3);
        QCOMPARE(c.records.size(), 3);
        QCOMPARE(c.records[2].number, QStringLiteral("3"));
        QCOMPARE(c.records[2].value, QStringLiteral("-1"));
    }

    // The column names and types must match the QFETCH calls in inputs(). The verdict travels as
    // an int, so the enum needs no metatype of its own.
    void inputs_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("verdict");
        QTest::addColumn<int>("records");
        QTest::addColumn<QString>("firstValue");
        using V = MlgFile::Contents::Verdict;
        QTest::newRow("empty") << QByteArray() << int(V::Empty) << 0 << QString();
        // Line ends alone count as Empty, not as a missing header.
        QTest::newRow("only line ends") << QByteArray("\r\n\r\n\n") << int(V::Empty) << 0 << QString();
        QTest::newRow("header only") << QByteArray("100,200000,998000\r\n") << int(V::Read) << 0 << QString();
        QTest::newRow("header without line end") << QByteArray("1,2,3") << int(V::Read) << 0 << QString();
        QTest::newRow("quoted header") << QByteArray("\"100\",\"2\",\"3\"\r\n1,5\r\n") << int(V::Read) << 1
                                       << QStringLiteral("5");
        // A header is exactly three numbers. When it fails, the lines below are not counted
        // either: the 1,2 here leaves 0 records.
        QTest::newRow("two numbers") << QByteArray("100,200000\r\n1,2\r\n") << int(V::NoHeader) << 0 << QString();
        QTest::newRow("four numbers") << QByteArray("1,2,3,4\r\n") << int(V::NoHeader) << 0 << QString();
        QTest::newRow("text header") << QByteArray("MaxFlow,Scale,Density\r\n1,2\r\n") << int(V::NoHeader) << 0
                                     << QString();
        QTest::newRow("number with text after it") << QByteArray("100x,2,3\r\n") << int(V::NoHeader) << 0 << QString();
        // The explicit length 8 matters: the first byte is zero, and without the length the array
        // would end there and test empty input instead.
        QTest::newRow("binary") << QByteArray("\x00\xff\x13,\x80\x01\r\x02", 8) << int(V::NoHeader) << 0 << QString();
        QTest::newRow("LF and CR line ends") << QByteArray("1,2,3\n1,5\r2,6\n") << int(V::Read) << 2
                                             << QStringLiteral("5");
        QTest::newRow("non-numeric sample kept as text") << QByteArray("1,2,3\r\n1,abc\r\n") << int(V::Read) << 1
                                                         << QStringLiteral("abc");
        // A record with a single field still counts; its value is empty.
        QTest::newRow("record of one field") << QByteArray("1,2,3\r\n7\r\n") << int(V::Read) << 1 << QString();
        QTest::newRow("fields past the second ignored") << QByteArray("1,2,3\r\n1,9,10,11\r\n") << int(V::Read) << 1
                                                        << QStringLiteral("9");
        // The open quote does not pull the line end into the value, which stays a bare 9.
        QTest::newRow("unclosed quote") << QByteArray("1,2,3\r\n1,\"9\r\n") << int(V::Read) << 1
                                        << QStringLiteral("9");
    }
    void inputs()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, verdict);
        QFETCH(int, records);
        QFETCH(QString, firstValue);
        const MlgFile::Contents c = MlgFile::Read(bytes);
        QCOMPARE(int(c.verdict), verdict);
        QCOMPARE(c.records.size(), records);
        QCOMPARE(c.recordCount, records);
        // first() needs a non-empty list, hence the guard.
        if (records > 0) QCOMPARE(c.records.first().value, firstValue);
    }

    void recordsPastTheLimitAreCountedNotKept()
    {
        QByteArray bytes = "1,2,3\r\n";
        // One record more than the 16130 that are kept, so the kept list and the count must differ
        // by exactly one.
        for (int n = 1; n <= 16131; ++n) bytes += QByteArray::number(n) + ",5\r\n";
        const MlgFile::Contents c = MlgFile::Read(bytes);
        QCOMPARE(c.records.size(), 16130);
        QCOMPARE(c.recordCount, 16131);
        // The earliest records are the ones kept; the surplus is dropped from the end.
        QCOMPARE(c.records.last().number, QStringLiteral("16130"));
    }

    void aMillionLinesAreCountedWithoutKeepingThem()
    {
        QByteArray bytes = "1,2,3\r\n";
        bytes.reserve(8 * 1000000);
        for (int n = 0; n < 1000000; ++n) bytes += "1,12345\r\n";
        const MlgFile::Contents c = MlgFile::Read(bytes);
        QCOMPARE(c.recordCount, 1000000);
        QCOMPARE(c.records.size(), FlowLogTable::MaxRows);
    }

    void randomMutationsNeverBreakTheReader()
    {
        QByteArray good = "100,200000,998000\r\n";
        // Values run from -2963 to 4400, so both signs occur.
        for (int n = 1; n <= 200; ++n) good += QByteArray::number(n) + ',' + QByteArray::number(n * 37 - 3000) + "\r\n";
        // The fixed seed repeats the same mutations on every run, so a failure can be reproduced.
        QRandomGenerator random(20261218);
        // A plain char array has no terminator, so sizeof is the number of entries and every index
        // drawn below is valid.
        const char specials[] = {',', '"', '\r', '\n', '\0', '-', '.', 'e', ' ', '\xff'};
        for (int round = 0; round < 4000; ++round) {
            QByteArray bytes = good;
            const int edits = 1 + random.bounded(12);
            // Each edit needs at least one byte to point at, so the loop stops once removals have
            // emptied the array.
            for (int e = 0; e < edits && !bytes.isEmpty(); ++e) {
                const int at = random.bounded(int(bytes.size()));
                switch (random.bounded(4)) {
                case 0: bytes[at] = char(random.bounded(256)); break;
                case 1: bytes[at] = specials[random.bounded(int(sizeof specials))]; break;
                case 2: bytes.remove(at, 1 + random.bounded(40)); break;
                // Copies up to 59 bytes from elsewhere in the data, which can repeat or split
                // records.
                case 3: bytes.insert(at, bytes.mid(random.bounded(int(bytes.size())), random.bounded(60))); break;
                }
            }
            // About one round in ten also loses its tail. The + 1 allows the full length and keeps
            // the range valid for an empty array.
            if (random.bounded(10) == 0) bytes.truncate(random.bounded(int(bytes.size()) + 1));
            // The limit of 150 lies below the 200 records of the good data, so most rounds also
            // pass through the counted-but-not-kept path.
            const MlgFile::Contents c = MlgFile::Read(bytes, 150);
            QVERIFY(c.records.size() <= 150);
            QVERIFY(c.recordCount >= c.records.size());
            // Any verdict other than Read must come with a count of zero.
            if (c.verdict != MlgFile::Contents::Verdict::Read) QCOMPARE(c.recordCount, 0);
        }
    }
};

QTEST_GUILESS_MAIN(TestMlgFile)
#include "tst_mlg_file.moc"
