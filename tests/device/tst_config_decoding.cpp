// Decoding the configuration block and the single reads into DeviceConfig.

#include "device/ConfigDecoding.h"
#include "device/Units.h"

#include <QtTest>

namespace {

// A fixture block: every block field holds its own value at the address the meter uses;
// the bytes nobody interprets hold EE so a field read from the wrong place shows.
struct BlockField
{
    const char *name;
    // The meter's own address, not an offset into the block; the block begins at 0100.
    int address;
    // The characters as they stand in the reply, two for each byte, with the most significant byte
    // first.
    const char *hex;
    qint32 value;
};

// No two fields share a value, so a field decoded from its neighbour's place cannot pass by
// chance. MaxFlow, for instance, is 004C4B40 in hex, which is 5000000.
const BlockField Fields[] = {
    {"MeasureInterval", 0x0100, "0F", 15},
    {"mAScale", 0x0101, "0FA0", 4000},
    {"ResponseTime", 0x0103, "07", 7},
    {"EUTimeBase", 0x0104, "02", 2},
    {"MaxFlow", 0x0105, "004C4B40", 5000000},
    {"TotalMultiplierCode", 0x0109, "0001", 1},
    {"Correction1Pct", 0x010C, "0B", 11},
    {"MinFlow", 0x010D, "000003E8", 1000},
    {"Correction2Pct", 0x0111, "16", 22},
    {"Correction3Pct", 0x0116, "21", 33},
    {"ScaleFactor", 0x0118, "3B9AC618", 999999000},
    {"AFCorrection", 0x012D, "00CA", 202},
    {"BFCorrection", 0x0130, "270F", 9999},
    {"HighFreqCutoff", 0x0134, "1388", 5000},
    {"DevicePassword", 0x0138, "03E7", 999},
    {"mAOffset", 0x013A, "0320", 800},
    {"TurbulenceWindow", 0x014C, "64", 100},
    {"LowFreqCutoff", 0x014D, "0005", 5},
    {"DisplayPointCode", 0x014F, "03", 3},
};

QString FixtureBlock()
{
    // 80 bytes from address 0100, two characters each. The last field, at 014F, takes characters
    // 158 and 159 and so just fits.
    QString block(160, u'E');
    // A field starts at twice its distance from 0100: LowFreqCutoff at 014D gives 2 * 77 = 154.
    // The replaced stretch is as long as the new text, so the block keeps its length.
    for (const BlockField &f : Fields)
        block.replace(2 * (f.address - 0x0100), int(qstrlen(f.hex)), QLatin1String(f.hex));
    return block;
}

// The record's fields by name, read directly, so the test does not lean on the map.
qint32 FieldByName(const DeviceConfig &c, const QString &name)
{
    // The narrower fields are widened to qint32 here, so that one comparison serves them all.
    const std::pair<const char *, qint32> values[] = {
        {"MeasureInterval", c.MeasureInterval}, {"mAScale", c.mAScale},
        {"ResponseTime", c.ResponseTime}, {"EUTimeBase", c.EUTimeBase},
        {"MaxFlow", c.MaxFlow}, {"TotalMultiplierCode", c.TotalMultiplierCode},
        {"Correction1Pct", c.Correction1Pct}, {"MinFlow", c.MinFlow},
        {"Correction2Pct", c.Correction2Pct}, {"Correction3Pct", c.Correction3Pct},
        {"ScaleFactor", c.ScaleFactor}, {"AFCorrection", c.AFCorrection},
        {"BFCorrection", c.BFCorrection}, {"HighFreqCutoff", c.HighFreqCutoff},
        {"DevicePassword", c.DevicePassword}, {"mAOffset", c.mAOffset},
        {"TurbulenceWindow", c.TurbulenceWindow}, {"LowFreqCutoff", c.LowFreqCutoff},
        {"DisplayPointCode", c.DisplayPointCode},
    };
    for (const auto &[field, value] : values)
        if (name == QLatin1String(field)) return value;
    // A name missing from the list ends the program, so a misspelt table entry cannot pass as a
    // value of 0.
    qFatal("no such field");
    return 0;
}

} // namespace

class TestConfigDecoding : public QObject
{
    Q_OBJECT
private slots:
    void blockFieldAtItsAddress_data();
    void blockFieldAtItsAddress();
    void blockLeavesSingleReadFieldsAlone();
    void blockSetsTenthsMode();
    void shortOrGarbageBlock();
    void totalDigits_data();
    void totalDigits();
    void userUnitBlock();
    void shortUserUnitBlock();
    void singleReads();
    void displayDigits();
    void shortDisplayReply();
};

void TestConfigDecoding::blockFieldAtItsAddress_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<qint32>("value");
    for (const BlockField &f : Fields)
        QTest::newRow(f.name) << QString::fromLatin1(f.name) << f.value;
}

void TestConfigDecoding::blockFieldAtItsAddress()
{
    QFETCH(QString, field);
    QFETCH(qint32, value);
    const QString block = FixtureBlock();
    // A table entry reaching past the end would lengthen the block; this shows it before the
    // decoding is blamed.
    QCOMPARE(block.size(), 160);
    DeviceConfig config;
    DecodeConfigBlock(block, config);
    QCOMPARE(FieldByName(config, field), value);
}

// These fields come from reads of their own. They are filled beforehand with values the block does
// not yield, so an overwrite by the block decoding would show.
void TestConfigDecoding::blockLeavesSingleReadFieldsAlone()
{
    DeviceConfig config;
    config.FluidDensity = 1000;
    config.EngUnitCode = 4;
    config.OutputFlags = 0x83;
    config.TotalText = QStringLiteral("00002345");
    config.DisplayDigits = {1, 2, 3, 4, 5};
    DecodeConfigBlock(FixtureBlock(), config);
    QCOMPARE(config.FluidDensity, 1000);
    QCOMPARE(config.EngUnitCode, qint16(4));
    QCOMPARE(config.OutputFlags, qint16(0x83));
    QCOMPARE(config.TotalText, QStringLiteral("00002345"));
    // The display-digit bytes of the block are not interpreted.
    QCOMPARE(config.DisplayDigits, (std::array<qint16, 5>{1, 2, 3, 4, 5}));
}

void TestConfigDecoding::blockSetsTenthsMode()
{
    // Zeros elsewhere, so that the tenths mode can only come from the AFCorrection of 202 placed
    // below.
    QString block(160, u'0');
    block.replace(0, 2, QStringLiteral("0F"));
    // Index 90 is 2 * 45, the place of address 012D.
    block.replace(90, 4, QStringLiteral("00CA")); // characters 91 to 94
    DeviceConfig config;
    DecodeConfigBlock(block, config);
    QCOMPARE(config.MeasureInterval, qint16(15));
    QCOMPARE(config.AFCorrection, qint16(202));
    QVERIFY(TenthsMode(config));
}

// A reply cut short decodes what it holds; fields past its end read as 0.
void TestConfigDecoding::shortOrGarbageBlock()
{
    DeviceConfig config;
    // Set beforehand so that the 0 expected later proves the field was overwritten and not just
    // left at its default.
    config.MaxFlow = 77;
    // 0F is complete and gives 15. Of the four characters of mAScale only 012 are there, and they
    // are read as they stand: hex 12, not 0120.
    DecodeConfigBlock(QStringLiteral("0F012"), config);
    QCOMPARE(config.MeasureInterval, qint16(15));
    QCOMPARE(config.mAScale, qint16(0x12));
    QCOMPARE(config.MaxFlow, 0);
    QCOMPARE(config.LowFreqCutoff, qint16(0));

    DecodeConfigBlock(QString(), config);
    QCOMPARE(config.MeasureInterval, qint16(0));

    // Longer than a block and without a hex digit: the surplus is ignored and the fields read as
    // 0.
    DecodeConfigBlock(QString(400, u'Z'), config);
    QCOMPARE(config.ScaleFactor, 0);
    QCOMPARE(config.DisplayPointCode, qint16(0));
}

void TestConfigDecoding::totalDigits_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("total");
    // Each byte carries one digit in its low nibble, the least significant digit first: 05 04 03
    // 02 reads backwards as 2345 and is filled up to eight digits.
    QTest::newRow("2345") << "0504030200000000" << "00002345";
    QTest::newRow("all nines") << "0909090909090909" << "99999999";
    QTest::newRow("high nibble ignored") << "3500000000000000" << "00000005";
    // A is no decimal digit and counts as 0; the 01 after it is the tens digit, so the total is
    // 10.
    QTest::newRow("letter reads 0") << "0A01000000000000" << "00000010";
    QTest::newRow("most significant at the top") << "0000000000000001" << "10000000";
    // Digits missing from a short reply count as 0 at the upper end, so 05 04 still gives 45.
    QTest::newRow("short reply") << "0504" << "00000045";
    QTest::newRow("empty") << "" << "00000000";
    QTest::newRow("garbage") << "ZZZZZZZZZZZZZZZZ" << "00000000";
}

void TestConfigDecoding::totalDigits()
{
    QFETCH(QString, reply);
    QFETCH(QString, total);
    QCOMPARE(DecodeTotalDigits(reply), total);
}

void TestConfigDecoding::userUnitBlock()
{
    DeviceConfig config;
    // Six bytes: 47 41 00 are the unit text, 1E is the log interval of 30, 05 the timeout and 83
    // the output flags.
    DecodeUserUnitBlock(QStringLiteral("4741001E0583"), config);
    QCOMPARE(config.UserEUString.size(), 3);
    QCOMPARE(config.UserEUString[0], QChar(u'G'));
    QCOMPARE(config.UserEUString[1], QChar(u'A'));
    // The closing zero stays in the string as a character of its own, so the text is three
    // characters long and not two.
    QCOMPARE(config.UserEUString[2].unicode(), char16_t(0));
    QCOMPARE(config.LogInterval, qint16(30));
    QCOMPARE(config.TimeOut, qint16(5));
    QCOMPARE(config.OutputFlags, qint16(0x83));
}

void TestConfigDecoding::shortUserUnitBlock()
{
    DeviceConfig config;
    // Must be replaced by 0 when the reply ends before its byte; an old value may not survive a
    // short reply.
    config.TimeOut = 9;
    DecodeUserUnitBlock(QStringLiteral("4741001E"), config);
    QCOMPARE(config.UserEUString, QStringLiteral("GA") + QChar(0));
    QCOMPARE(config.LogInterval, qint16(30));
    QCOMPARE(config.TimeOut, qint16(0));
    QCOMPARE(config.OutputFlags, qint16(0));

    // Text that is not hex gives three zero characters, so the string keeps its length whatever
    // arrives.
    DecodeUserUnitBlock(QStringLiteral("??"), config);
    QCOMPARE(config.UserEUString, QString(3, QChar(0)));
}

void TestConfigDecoding::singleReads()
{
    // The replies are hex whatever their length: 000F4240 is 1000000, and 0200 is the address
    // 0200, not two hundred.
    QCOMPARE(DecodeSingleRead(Param::TotalMultiplierCode, QStringLiteral("0002")), 2);
    QCOMPARE(DecodeSingleRead(Param::EngUnitCode, QStringLiteral("08")), 8);
    QCOMPARE(DecodeSingleRead(Param::FluidDensity, QStringLiteral("000F4240")), 1000000);
    QCOMPARE(DecodeSingleRead(Param::DataLogPointer, QStringLiteral("0200")), 0x0200);
    QCOMPARE(DecodeSingleRead(Param::DisplayPointCode, QStringLiteral("02")), 2);
}

// Bytes 0 to 9 of 00 01 xx xx xx 02 xx xx 03 04: byte 9 is d1, 8 d2, 5 d3, 1 d4, 0 d5.
void TestConfigDecoding::displayDigits()
{
    const QString reply = QStringLiteral("0001FFFFFF02FFFF0304");
    const std::array<qint16, 5> digits = DecodeDisplayDigits(reply);
    // The digits come out in the reverse of their order in the reply, and the FF bytes between
    // them leave no trace.
    QCOMPARE(digits, (std::array<qint16, 5>{4, 3, 2, 1, 0}));
    // Point code 2 leaves two digits behind the point, so 4 3 2 1 0 reads 432.10.
    QCOMPARE(Units::DisplayReadingText(digits, 2), QStringLiteral("432.10"));

    // Only the low nibble counts; a letter there reads 0.
    QCOMPARE(DecodeDisplayDigits(QStringLiteral("3A31000000350000393B")),
             (std::array<qint16, 5>{0, 9, 5, 1, 0}));
}

void TestConfigDecoding::shortDisplayReply()
{
    // Only bytes 0 and 1 are there. They are the last two digits, d5 = 1 and d4 = 2, and the
    // digits that lie further on read as 0.
    QCOMPARE(DecodeDisplayDigits(QStringLiteral("0102")), (std::array<qint16, 5>{0, 0, 0, 2, 1}));
    QCOMPARE(DecodeDisplayDigits(QString()), (std::array<qint16, 5>{}));
}

// The decoding needs no window, so a main function without a graphical application is enough.
QTEST_GUILESS_MAIN(TestConfigDecoding)
#include "tst_config_decoding.moc"
