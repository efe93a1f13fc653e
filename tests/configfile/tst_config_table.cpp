// The configuration table as exported from a synchronised meter, its file bytes, the
// lenient reader (fuzzed) and the check that comes before any upload.

#include "ConfigFixture.h"

#include <QRandomGenerator>
#include <QTest>

// Lets a MeterSetUp be stored in a QVariant, which QTest::addColumn and QFETCH need. It has to
// stand at global scope, outside the unnamed namespace, and ahead of the first use as a column
// type.
Q_DECLARE_METATYPE(MeterSetUp)

namespace {

// Joins the five fields as they are, quoted and comma-separated, and ends with CR LF. Nothing is
// padded or escaped, so the caller passes the number with its blanks, such as "0  ", and no quotes
// inside a field.
QByteArray Line(const char *number, const char *address, const char *count, const QByteArray &data,
                const QByteArray &value)
{
    return QByteArray("\"") + number + "\",\"" + address + "\",\"" + count + "\",\"" + data + "\",\"" + value + "\"\r\n";
}

// The file a meter with the simulator's settings exports.
QByteArray GoodFile()
{
    // The meter is set up and synchronised once, on the first call. Later calls return a shared
    // copy of the same bytes; a test that edits its copy detaches it and leaves this one
    // unchanged.
    static const QByteArray file = [] {
        SyncedMeter meter;
        return meter.Exported();
    }();
    return file;
}

// The records come through the reader, not straight from ConfigTable::Build, so tests based on
// them also depend on ConfigTableFile::Read.
QList<ConfigTableRecord> GoodRecords()
{
    return ConfigTableFile::Read(GoodFile()).records;
}

// A byte the fuzz loop never puts into a file: found in a field, it was read from
// beyond the input.
constexpr char Poison = '\xFE';

// Flattens the records into one list, five entries each in column order, so record k starts at
// index 5 * k. Expected results can then be written as plain string lists.
QStringList AllFields(const QList<ConfigTableRecord> &records)
{
    QStringList fields;
    for (const ConfigTableRecord &r : records) fields << r.number << r.address << r.count << r.data << r.value;
    return fields;
}

} // namespace

// Qt Test runs the private slots as tests and pairs each one with the slot of the same name ending
// in _data, which supplies its rows. A new test needs its slot here, and its rows need that exact
// suffix.
class TestConfigTable : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and again before each data row, but after the
    // _data function that builds the rows.
    void init() { ShortenIntervals(); }

    void exportedRecords_data();
    void exportedRecords();
    void numberFieldsAndLayout();
    void fileBytes();
    void fieldsTheFormatCannotCarry();
    void readerRoundTrip();
    void lenientReader_data();
    void lenientReader();
    void readerStopsBeyondTheLimit();
    void readerFuzz();
    void uploadRefusal_data();
    void uploadRefusal();
    void fileCheckedWhole_data();
    void fileCheckedWhole();
};

void TestConfigTable::exportedRecords_data()
{
    QTest::addColumn<MeterSetUp>("setUp");
    QTest::addColumn<bool>("blockFails"); // a second synchronisation whose block read fails
    QTest::addColumn<int>("record");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("value");

    // Stores a two-byte pointer at 0x01FE, the address of record 18. The value is captured by copy
    // because the set-up runs later, when the row is executed.
    const auto pointer = [](quint32 value) { return MeterSetUp([value](MeterModel &m) { m.SetValue(0x01FE, 2, value); }); };
    // 0x00FF is exported with three characters although two bytes need four. The same row
    // therefore makes exportedRecords expect a refusal, while the pointers from 0x0200 up are
    // taken.
    QTest::newRow("pointer 0x0FF") << pointer(0x00FF) << false << 18 << "0FF" << "0FF";
    QTest::newRow("pointer 0x0200") << pointer(0x0200) << false << 18 << "0200" << "0200";
    QTest::newRow("pointer 0x7FFF") << pointer(0x7FFF) << false << 18 << "7FFF" << "7FFF";
    // As a signed 16-bit number 0x8000 would be negative; the row holds the export to the plain
    // four digits.
    QTest::newRow("pointer 0x8000 keeps its bit pattern") << pointer(0x8000) << false << 18 << "8000" << "8000";
    QTest::newRow("flags 3") << MeterSetUp([](MeterModel &m) { m.SetValue(0x01EA, 1, 3); }) << false << 19 << "03"
                             << "03";
    QTest::newRow("flags 2B") << MeterSetUp([](MeterModel &m) { m.SetValue(0x01EA, 1, 0x2B); }) << false << 19 << "2B"
                              << "2B";
    // One set-up serves two rows: 0x0105 is the address of record 1 and 0x012D that of record 24.
    // The value column shows the stored integer without a decimal point, so 1234 (0x04D2) stays
    // "1234", and 202 is 0x00CA.
    const MeterSetUp tenths = [](MeterModel &m) {
        m.SetValue(0x012D, 2, 202);
        m.SetValue(0x0105, 4, 1234); // 123.4 L/s
    };
    QTest::newRow("tenths maximum 123.4") << tenths << false << 1 << "000004D2" << "1234";
    QTest::newRow("tenths AF correction") << tenths << false << 24 << "00CA" << "202";
    QTest::newRow("user EU GA") << MeterSetUp() << false << 15 << "474100" << "GA";
    // The length 3 is given explicitly so that the closing zero byte belongs to the unit. The data
    // column shows all three bytes, E9 6D 00, while the text in the value column ends before the
    // zero.
    QTest::newRow("user EU Latin-1") << MeterSetUp([](MeterModel &m) { m.SetBytes(0x01E5, QByteArray("\xE9m\0", 3)); })
                                     << false << 15 << "E96D00" << QString::fromLatin1("\xE9m");
    // An empty MeterSetUp leaves the simulator's own settings, so these rows depend on its
    // defaults. The value is the decimal form of the data: 0x0F is 15, 0x000186A0 is 100000.
    QTest::newRow("measure interval") << MeterSetUp() << false << 0 << "0F" << "15";
    QTest::newRow("scale factor") << MeterSetUp() << false << 5 << "000186A0" << "100000";
    QTest::newRow("density single read") << MeterSetUp() << false << 8 << "000F3A70" << "998000";
    QTest::newRow("time out from the user block") << MeterSetUp() << false << 9 << "05" << "5";
    QTest::newRow("unit code single read") << MeterSetUp() << false << 11 << "05" << "5";
    QTest::newRow("K-factor single read") << MeterSetUp() << false << 16 << "000003E8" << "1000";
    QTest::newRow("log interval from the user block") << MeterSetUp() << false << 17 << "1E" << "30";
    QTest::newRow("BF correction") << MeterSetUp() << false << 25 << "0064" << "100";
    // The block read failed: its fields are empty, the single reads and the copy's
    // values stay those of the earlier synchronisation.
    QTest::newRow("failed block: measure interval") << MeterSetUp() << true << 0 << "" << "15";
    QTest::newRow("failed block: maximum flow") << MeterSetUp() << true << 1 << "" << "20";
    QTest::newRow("failed block: AF correction") << MeterSetUp() << true << 24 << "" << "100";
    // The data of this record is complete, yet the table as a whole is still refused, because
    // other records lost theirs with the block.
    QTest::newRow("failed block: density kept") << MeterSetUp() << true << 8 << "000F3A70" << "998000";
}

// Builds the table from the state of a synchronised meter, compares one record with the row, then
// checks that UploadRefusal judges the whole table accordingly.
void TestConfigTable::exportedRecords()
{
    QFETCH(MeterSetUp, setUp);
    QFETCH(bool, blockFails);
    QFETCH(int, record);
    QFETCH(QString, data);
    QFETCH(QString, value);
    SyncedMeter meter(setUp);
    // The SyncedMeter has already completed one synchronisation at this point. Only the second one
    // meets a silent meter, which is why earlier values can still be there.
    if (blockFails) {
        meter.SilentAfter(0);
        meter.f.sync.SynchronizeDevice();
        // Makes sure the block read really failed; otherwise the rows for the failed block would
        // be testing an ordinary synchronisation.
        QVERIFY(meter.f.state.ConfigBlockCopy.isEmpty());
    }
    const QList<ConfigTableRecord> records = ConfigTable::Build(meter.f.state);
    // The size is compared first: QCOMPARE leaves the function on a mismatch, so the indexing
    // below stays in range.
    QCOMPARE(records.size(), ConfigTable::RecordCount);
    QCOMPARE(records[record].data, data);
    QCOMPARE(records[record].value, value);
    // What a meter exports whole is a table the import takes whole; a field the
    // table cannot give in full (a failed read, a pointer below 0x100) is refused.
    const bool whole = !blockFails && data.size() == DeviceParameterMap::Info(ConfigTable::LayoutParam(record)).HexLength();
    const std::optional<QString> refusal = ConfigTable::UploadRefusal(records);
    // Passes when exactly one of the two holds: the table is whole, or there is a refusal.
    // value_or supplies a text for the message in the case where a refusal was expected and none
    // came.
    QVERIFY2(whole != refusal.has_value(), qPrintable(refusal.value_or(QString())));
}

void TestConfigTable::numberFieldsAndLayout()
{
    SyncedMeter meter;
    const QList<ConfigTableRecord> records = ConfigTable::Build(meter.f.state);
    // Expected address by record number. The order is that of the table and not ascending, so an
    // entry must not be sorted or moved.
    const QStringList addresses = {
        "0100", "0105", "010D", "0134", "014D", "0118", "0103", "014C", "0170", "01E9", "0138", "01E4", "0104",
        "013A", "0101", "01E5", "017C", "01E8", "01FE", "01EA", "0109", "010C", "0111", "0116", "012D", "0130"};
    // The count is the number of bytes in two digits, and the data has twice as many characters:
    // 04 goes with eight. Only record 15, the user unit, has 03.
    const QStringList counts = {"01", "04", "04", "02", "02", "04", "01", "01", "04", "01", "02", "01", "01",
                                "02", "02", "03", "04", "01", "02", "01", "02", "01", "01", "01", "02", "02"};
    for (int k = 0; k < ConfigTable::RecordCount; ++k) {
        QCOMPARE(records[k].address, addresses[k]);
        QCOMPARE(records[k].count, counts[k]);
        // Every data field is the meter's own bytes at the record's address.
        const ParameterInfo &info = DeviceParameterMap::Info(ConfigTable::LayoutParam(k));
        // Reads the simulator's memory directly, so the expected data does not come from the
        // synchronised state. toHex gives lower-case digits, while the table holds upper-case
        // ones, hence toUpper.
        QCOMPARE(records[k].data, QString::fromLatin1(meter.f.port.Meter().Bytes(info.address, info.bytes).toHex().toUpper()));
    }
    // The number field is filled with blanks on the right to three characters, for one digit as
    // for two.
    QCOMPARE(records[3].number, QStringLiteral("3  "));
    QCOMPARE(records[12].number, QStringLiteral("12 "));
    QCOMPARE(records[25].number, QStringLiteral("25 "));
}

void TestConfigTable::fileBytes()
{
    const QByteArray file = GoodFile();
    const QList<QByteArray> lines = file.split('\n');
    QCOMPARE(lines.size(), ConfigTable::RecordCount + 1); // the last line end leaves an empty piece
    QVERIFY(lines.last().isEmpty());
    QVERIFY(file.endsWith("\r\n"));
    // Together with the number of pieces above, this shows that no line feed stands alone: there
    // are RecordCount line feeds and just as many CR LF pairs.
    QCOMPARE(file.count("\r\n"), ConfigTable::RecordCount);
    QVERIFY(file.startsWith(Line("0  ", "0100", "01", "0F", "15")));
    QVERIFY(file.contains(Line("15 ", "01E5", "03", "474100", "GA")));
    QVERIFY(file.endsWith(Line("25 ", "0130", "02", "0064", "100")));

    // The record 0 of a meter whose measuring interval is 5.
    SyncedMeter five([](MeterModel &m) { m.SetValue(0x0100, 1, 5); });
    // Written out in full instead of through Line, so the layout is checked once without relying
    // on that helper.
    QVERIFY(five.Exported().startsWith(QByteArray("\"0  \",\"0100\",\"01\",\"05\",\"5\"\r\n")));

    // Latin-1: one byte per character.
    SyncedMeter latin([](MeterModel &m) { m.SetBytes(0x01E5, QByteArray("\xE9m\0", 3)); });
    // In UTF-8 the character would take the two bytes C3 A9; here the file must hold the single
    // byte E9.
    QVERIFY(latin.Exported().contains(Line("15 ", "01E5", "03", "E96D00", "\xE9m")));
}

void TestConfigTable::fieldsTheFormatCannotCarry()
{
    // A user unit of a double quote and a line feed: the value column would break its
    // line; it is written without them, and the data keeps the true bytes.
    SyncedMeter meter([](MeterModel &m) { m.SetBytes(0x01E5, QByteArray("\"\n\0", 3)); });
    const QByteArray file = meter.Exported();
    // 22 is the quote, 0A the line feed and 00 the end of the text. Both characters are left out
    // of the value, which leaves it empty.
    QVERIFY(file.contains(Line("15 ", "01E5", "03", "220A00", "")));
    QCOMPARE(file.count("\r\n"), ConfigTable::RecordCount);
    // A quote kept in the value would upset the pairing of quotes, and the reader could then run
    // lines together. Getting the full number of records back shows that it does not.
    QCOMPARE(ConfigTableFile::Read(file).records.size(), ConfigTable::RecordCount);
}

void TestConfigTable::readerRoundTrip()
{
    SyncedMeter meter;
    const QList<ConfigTableRecord> records = ConfigTable::Build(meter.f.state);
    // The records must come back equal in every field, which includes the blanks that fill the
    // number field.
    QCOMPARE(ConfigTableFile::Read(ConfigTableFile::Write(records)).records, records);
    QVERIFY(!ConfigTable::UploadRefusal(records));
}

void TestConfigTable::lenientReader_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("fields"); // every field of every record, in order

    QTest::newRow("empty") << QByteArray() << QStringList();
    // A line that is empty or holds only blanks gives no record, in contrast to the row with four
    // commas, which gives one record of five empty fields.
    QTest::newRow("only blank lines") << QByteArray(" \r\n\r\n\n") << QStringList();
    QTest::newRow("quoted, CR LF") << QByteArray("\"0  \",\"0100\",\"01\",\"0F\",\"15\"\r\n")
                                   << QStringList{"0  ", "0100", "01", "0F", "15"};
    // Blanks before an unquoted field are skipped, but those after it belong to the field: " 0F "
    // is read as "0F ".
    QTest::newRow("unquoted, blanks before") << QByteArray("0,  0100,01, 0F ,15\n")
                                             << QStringList{"0", "0100", "01", "0F ", "15"};
    QTest::newRow("LF only, two records") << QByteArray("\"0\",\"a\",\"b\",\"c\",\"d\"\n\"1\",\"e\",\"f\",\"g\",\"h\"\n")
                                          << QStringList{"0", "a", "b", "c", "d", "1", "e", "f", "g", "h"};
    // A carriage return alone ends a line, so these ten fields are two records.
    QTest::newRow("CR only") << QByteArray("1,2,3,4,5\r6,7,8,9,10\r")
                             << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
    QTest::newRow("text after the closing quote is dropped") << QByteArray("\"a\"xy,\"b\",c,d,e\r\n")
                                                             << QStringList{"a", "b", "c", "d", "e"};
    QTest::newRow("comma inside quotes") << QByteArray("\"a,b\",c,d,e,f") << QStringList{"a,b", "c", "d", "e", "f"};
    // A record is made of five fields and not of one line: after three fields the reader goes on
    // in the next line.
    QTest::newRow("fields run on over a line end") << QByteArray("a,b,c\r\nd,e\r\n")
                                                   << QStringList{"a", "b", "c", "d", "e"};
    // When the input ends early, the missing fields are left empty, so a record that was begun is
    // still delivered with all five.
    QTest::newRow("record cut short by the end") << QByteArray("a,b,\"c") << QStringList{"a", "b", "c", "", ""};
    QTest::newRow("blank line between records") << QByteArray("a,b,c,d,e\r\n\r\nf,g,h,i,j\r\n")
                                                << QStringList{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};
    QTest::newRow("empty fields") << QByteArray(",,,,\r\n") << QStringList{"", "", "", "", ""};
    // Inside quotes, commas and line ends are ordinary characters, so an unclosed quote carries
    // the field to the end of the input.
    QTest::newRow("unclosed quote takes the rest") << QByteArray("\"a,b\r\nc") << QStringList{"a,b\r\nc", "", "", "", ""};
}

void TestConfigTable::lenientReader()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, fields);
    QCOMPARE(AllFields(ConfigTableFile::Read(file).records), fields);
}

void TestConfigTable::readerStopsBeyondTheLimit()
{
    // A good table followed by many more lines: the reader keeps one record beyond
    // the table, and the check refuses the table for it.
    QByteArray file = GoodFile();
    for (int k = 0; k < 150; ++k) file += Line("25 ", "0130", "02", "0064", "100");
    const QList<ConfigTableRecord> records = ConfigTableFile::Read(file).records;
    // The input has 176 lines, 26 good and 150 added, of which 27 become records. The extra one is
    // enough for the check to notice that the file is too long.
    QCOMPARE(records.size(), ConfigTable::RecordCount + 1);
    const std::optional<QString> refusal = ConfigTable::UploadRefusal(records);
    QVERIFY(refusal && refusal->contains(QStringLiteral("Record 26 is one too many")));
}

// Feeds the reader fixed odd files and 3000 randomly damaged ones. For each it checks the limit on
// records and looks for bytes from beyond the input; the call of UploadRefusal only has to return,
// whatever its answer.
void TestConfigTable::readerFuzz()
{
    // These files go in unchanged. The last one ends just before the line of record 24, so it
    // holds records 0 to 23.
    QList<QByteArray> files = {GoodFile(), QByteArray(), QByteArray("\""), QByteArray(","), QByteArray("\r"),
                               QByteArray("\"\"\"\"\"\""), QByteArray(10, '\n'), QByteArray(",,,,,,,,,,,,"),
                               QByteArray("hello, world\r\n"), GoodFile().left(GoodFile().indexOf("\"24 \""))};
    // The files of the other tests: the lenient forms, the odd meters, a failed
    // synchronisation's table.
    for (const char *lenient : {"0,  0100,01, 0F ,15\n", "\"a\"xy,\"b\",c,d,e\r\n", "\"a,b\r\nc", "a,b,\"c"})
        files.append(QByteArray(lenient));
    for (const MeterSetUp &setUp : {MeterSetUp([](MeterModel &m) { m.SetValue(0x01FE, 2, 0xFF); }),
                                    MeterSetUp([](MeterModel &m) { m.SetBytes(0x01E5, QByteArray("\"\n\0", 3)); })}) {
        SyncedMeter odd(setUp);
        files.append(odd.Exported());
    }
    SyncedMeter failed;
    failed.SilentAfter(0);
    failed.f.sync.SynchronizeDevice();
    files.append(failed.Exported());
    // The fixed seed gives the same files on each run, so a failure can be repeated. Adding or
    // reordering random calls below changes all files that follow.
    QRandomGenerator random(20261218);
    const QByteArray good = GoodFile();
    const char special[] = {'"', ',', '\r', '\n', ' ', '\t', '\0'};
    for (int round = 0; round < 3000; ++round) {
        // Each round starts again from the good file and makes 1 to 12 edits, so damage does not
        // build up from round to round.
        QByteArray file = good;
        const int edits = 1 + random.bounded(12);
        for (int e = 0; e < edits; ++e) {
            // An earlier edit may have emptied the file; position 0 then still serves for an
            // insertion.
            const int at = file.isEmpty() ? 0 : random.bounded(static_cast<int>(file.size()));
            // About a quarter of the bytes come from the characters that matter to the format, the
            // rest from the full range. The array is no string: sizeof counts its seven entries,
            // including the zero byte.
            char byte = random.bounded(4) == 0 ? special[random.bounded(int(sizeof special))]
                                               : static_cast<char>(random.bounded(256));
            // Poison must not get into the input itself, or finding it in a field would prove
            // nothing.
            if (byte == Poison) byte = 'x';
            switch (random.bounded(4)) {
            case 0: if (!file.isEmpty()) file[at] = byte; break;
            case 1: file.insert(at, byte); break;
            // Removes one to eight bytes; near the end of the file QByteArray removes just what is
            // there.
            case 2: file.remove(at, 1 + random.bounded(8)); break;
            case 3: file.truncate(at); break;
            }
        }
        files.append(file);
    }
    for (const QByteArray &file : std::as_const(files)) {
        // The input is a view into a larger buffer: what lies beyond it must never
        // show up in a field.
        QByteArray buffer = file + QByteArray(64, Poison);
        // The view ends at the file's own size, directly in front of the 64 poison bytes, so
        // reading even one byte too far meets one.
        const QList<ConfigTableRecord> records = ConfigTableFile::Read(QByteArrayView(buffer.constData(), file.size())).records;
        QVERIFY(records.size() <= ConfigTable::RecordCount + 1);
        for (const QString &field : AllFields(records)) QVERIFY(!field.contains(QChar(0xFE)));
        (void)ConfigTable::UploadRefusal(records);
    }
}

void TestConfigTable::uploadRefusal_data()
{
    QTest::addColumn<QList<ConfigTableRecord>>("records");
    QTest::addColumn<QString>("names"); // what the message says, in part

    const QList<ConfigTableRecord> good = GoodRecords();
    // Returns a copy of the good records with one field of record k replaced, the field being
    // chosen by a pointer to member. Each row thus has a single fault, and the good list stays as
    // it is.
    const auto with = [&good](int k, QString ConfigTableRecord::*field, const QString &text) {
        QList<ConfigTableRecord> records = good;
        records[k].*field = text;
        return records;
    };
    QTest::newRow("no records") << QList<ConfigTableRecord>() << "Record 0 is missing";
    // mid(0, 24) keeps records 0 to 23, so the first one missing is number 24.
    QTest::newRow("24 records") << good.mid(0, 24) << "Record 24 is missing";
    QTest::newRow("25 records: record 25 missing") << good.mid(0, 25) << "Record 25 is missing: the file holds 25 records";
    QTest::newRow("26 records") << good << "";
    QTest::newRow("address not hexadecimal") << with(3, &ConfigTableRecord::address, "01G4")
                                             << "Record 3: the address \"01G4\" is not four hexadecimal characters";
    QTest::newRow("address short") << with(0, &ConfigTableRecord::address, "100") << "Record 0: the address \"100\"";
    // 0105 is a well-formed address, but it belongs to record 1: an address is checked against its
    // position in the table.
    QTest::newRow("address of another record") << with(5, &ConfigTableRecord::address, "0105")
                                               << "Record 5: the address 0105 is not 0118";
    QTest::newRow("count of another size") << with(1, &ConfigTableRecord::count, "02")
                                           << "Record 1: the count \"02\" is not 04";
    QTest::newRow("count empty") << with(7, &ConfigTableRecord::count, "") << "Record 7: the count \"\" is not 01";
    QTest::newRow("data empty") << with(9, &ConfigTableRecord::data, "") << "Record 9: the data is empty";
    QTest::newRow("data not hexadecimal") << with(2, &ConfigTableRecord::data, "0000000Z")
                                          << "Record 2: the data \"0000000Z\" is not hexadecimal";
    QTest::newRow("data lower case") << with(2, &ConfigTableRecord::data, "0000000a") << "Record 2: the data";
    QTest::newRow("data too short") << with(18, &ConfigTableRecord::data, "0FF")
                                    << "Record 18: the data \"0FF\" has 3 characters instead of 4";
    QTest::newRow("data too long") << with(0, &ConfigTableRecord::data, "0F0F")
                                   << "Record 0: the data \"0F0F\" has 4 characters instead of 2";
    // Record 25 is never written, but a table damaged there is not trusted elsewhere.
    QTest::newRow("record 25 not hexadecimal") << with(25, &ConfigTableRecord::data, "zz") << "Record 25: the data";
    QList<ConfigTableRecord> garbage25 = good;
    // Address, count, data and value are all wrong, and the message names the address: it is
    // checked before the others.
    garbage25[25] = {"25 ", "ZZZZ", "99", "QQ", "x"};
    QTest::newRow("record 25 garbage") << garbage25 << "Record 25: the address \"ZZZZ\"";
    // The value is what the operator reads; the data what would be written.
    QTest::newRow("value disagrees with the data") << with(1, &ConfigTableRecord::value, "3000")
                                                  << "Record 1: the value \"3000\" is not 20, the value of its data 00000014";
    // The data has the right length and is hexadecimal, so only the comparison with the value can
    // find this: 0x02 is 2, but the value says 1.
    QTest::newRow("data disagrees with the value") << with(12, &ConfigTableRecord::data, "02")
                                                  << "Record 12: the value \"1\" is not 2";
    QTest::newRow("value empty") << with(25, &ConfigTableRecord::value, "") << "Record 25: the value \"\" is not 100";
    QTest::newRow("pointer value disagrees") << with(18, &ConfigTableRecord::value, "0300") << "Record 18: the value";
    QTest::newRow("user unit text is not a number: not compared")
        << with(15, &ConfigTableRecord::value, "XY") << "";
    QTest::newRow("output flags may differ from the byte stored")
        << with(19, &ConfigTableRecord::value, "03") << "";
    QTest::newRow("number field of another record") << with(4, &ConfigTableRecord::number, "5  ")
                                                   << "Record 4: the number field \"5  \" is not 4";
    // The blanks of the number field do not count in the comparison: "4" is taken like "4  ".
    QTest::newRow("number field without its blanks") << with(4, &ConfigTableRecord::number, "4") << "";
    QList<ConfigTableRecord> twice = good;
    // Record 5 now also stands at position 6. Its number field is wrong there too, but the address
    // is what gets reported.
    twice[6] = good[5];
    QTest::newRow("a record twice") << twice << "Record 6: the address 0118 is not 0103";
    // mid(25) is the last record alone, so the list has 27 records, each well-formed in itself.
    QTest::newRow("27 records") << good + good.mid(25) << "Record 26 is one too many: a table holds records 0 to 25";
}

void TestConfigTable::uploadRefusal()
{
    QFETCH(QList<ConfigTableRecord>, records);
    QFETCH(QString, names);
    const std::optional<QString> refusal = ConfigTable::UploadRefusal(records);
    // An empty text in the row means that the table must be accepted; otherwise the text must
    // occur somewhere in the message.
    if (names.isEmpty()) {
        QVERIFY2(!refusal, qPrintable(refusal.value_or(QString())));
        return;
    }
    // Has to come before the lines below, which dereference the optional.
    QVERIFY(refusal);
    QVERIFY2(refusal->contains(names), qPrintable(*refusal));
    QVERIFY(refusal->startsWith(QStringLiteral("EEPROM Table cannot be uploaded!\r")));
}

void TestConfigTable::fileCheckedWhole_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("names"); // what the refusal says, in part; empty when the file is taken

    const QByteArray good = GoodFile();
    const QByteArray last = Line("25 ", "0130", "02", "0064", "100");
    // The rows below are built by cutting off this last line. If the simulator's last record
    // changes, the test stops here instead of running on wrong files.
    QVERIFY(good.endsWith(last));
    // Holds records 0 to 24 with their line ends, ready for a damaged record 25 to be added.
    const QByteArray before = good.chopped(last.size());
    QTest::newRow("as exported") << good << "";
    // Without CR LF the closing quote still shows that the last value is complete.
    QTest::newRow("last line whole without its line end") << good.chopped(2) << "";
    QTest::newRow("last line without its line feed") << good.chopped(1) << "";
    // A file cut short anywhere in its last line: the record is refused, whatever
    // its fields look like.
    for (qsizetype cut = 1; cut < last.size() - 2; ++cut) {
        // addRow formats its text like printf; the cast makes the qsizetype fit %d.
        QTest::addRow("last line cut after %d characters", int(cut))
            << before + last.left(cut) << "Record 25";
    }
    QTest::newRow("cut inside the data") << before + QByteArray("\"25 \",\"0130\",\"02\",\"0") << "Record 25: the data \"0\"";
    // All five fields read exactly like those of the good record 25. Only the reader's
    // lastCutShort tells this file from a whole one.
    QTest::newRow("cut before the closing quote") << before + QByteArray("\"25 \",\"0130\",\"02\",\"0064\",\"100")
                                                 << "Record 25 is cut short";
    QTest::newRow("cut after a separator") << before + QByteArray("\"25 \",\"0130\",\"02\",\"0064\",")
                                          << "Record 25: the value \"\"";
    // The nine bytes kept are the quoted number, the comma, a quote and 01, so the address is cut
    // to "01".
    QTest::newRow("cut in record 12") << good.left(good.indexOf("\"12 \"") + 9) << "Record 12: the address \"01\"";
    QByteArray lf = good, cr = good;
    lf.replace("\r\n", "\n");
    cr.replace("\r\n", "\r");
    QTest::newRow("LF line ends") << lf << "";
    QTest::newRow("CR line ends") << cr << "";
    QByteArray unquoted = good;
    unquoted.replace("\"", "");
    QTest::newRow("unquoted fields") << unquoted << "";
    // Takes away the last 0 and the CR LF, so 100 becomes 10. An unquoted field has no closing
    // mark; the cut shows only because the value no longer agrees with the data 0064.
    QTest::newRow("unquoted last value cut") << unquoted.chopped(3) << "Record 25: the value \"10\" is not 100";
    QTest::newRow("unquoted, LF, no last line end") << QByteArray(unquoted).replace("\r\n", "\n").chopped(1) << "";
    QTest::newRow("record 25 garbage") << before + Line("25 ", "ZZZZ", "99", "QQ", "x") << "Record 25: the address";
    QTest::newRow("a line too many") << good + last << "Record 26 is one too many";
}

void TestConfigTable::fileCheckedWhole()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, names);
    const ConfigTableFile::Contents contents = ConfigTableFile::Read(file);
    // The flag has to be handed on with the records, since a cut in the last value can leave
    // fields that look right.
    const std::optional<QString> refusal = ConfigTable::UploadRefusal(contents.records, contents.lastCutShort);
    if (names.isEmpty()) {
        QVERIFY2(!refusal, qPrintable(refusal.value_or(QString())));
        // Being accepted is not enough: other line ends or missing quotes must give the same
        // records as the exported file.
        QCOMPARE(contents.records, GoodRecords());
        return;
    }
    QVERIFY(refusal);
    QVERIFY2(refusal->contains(names), qPrintable(*refusal));
}

// Supplies a main with a QCoreApplication and no GUI. The moc file is included below because the
// class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestConfigTable)
#include "tst_config_table.moc"
