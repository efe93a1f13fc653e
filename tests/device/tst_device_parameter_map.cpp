// The parameter table, the value encodings and the TenthsMode rule.

#include "common/NumberText.h"
#include "device/DeviceEncoding.h"
#include "device/DeviceParameterMap.h"
#include "device/Units.h"

#include <QtTest>

using namespace DeviceEncoding;

// Pins the device's parameter table to literal expected values and checks the hex text conversions
// that go with it. Most tests come in pairs: a _data slot fills rows, and the slot of the same
// name fetches one row at a time and compares it with what DeviceParameterMap or DeviceEncoding
// returns. The remaining tests build their own DeviceConfig or strings, so no state passes from
// one test to the next. The last test chains parsing, rounding, encoding, decoding and formatting
// for one flow value. The enums are registered as metatypes because QtTest carries column values
// in typed cells.
Q_DECLARE_METATYPE(Param)
Q_DECLARE_METATYPE(Encoding)
Q_DECLARE_METATYPE(ReadBy)
Q_DECLARE_METATYPE(WrittenBy)

class TestDeviceParameterMap : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls the private slots by name. A slot ending in _data is not a test itself but
    // supplies the rows for the slot named before the suffix, so the two names must change
    // together.
    void lookup_data();
    void lookup();
    void copiesFollowTheirParameter();
    void everyIntegerRowHasItsOwnField();
    void typedAccessHonoursFieldWidth();
    void dialogControls_data();
    void dialogControls();
    void ranges_data();
    void ranges();
    void encodeInteger_data();
    void encodeInteger();
    void decodeInteger_data();
    void decodeInteger();
    void digitOfByte_data();
    void digitOfByte();
    void characters();
    void outputFlags();
    void tenthsMode_data();
    void tenthsMode();
    void tenthsMaxFlowRoundTrip();
};

// Addresses and counts are expected as hex text with fixed widths of four and two characters. Each
// row must stream its values in the order of the addColumn calls and with exactly the column
// types.
void TestDeviceParameterMap::lookup_data()
{
    QTest::addColumn<Param>("id");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("count");
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<ReadBy>("read");
    QTest::addColumn<WrittenBy>("written");

    const auto U = Encoding::UnsignedInteger;
    // The three copy rows share one pattern: never read back, and written only as DialogCopy.
    QTest::newRow("log interval copy") << Param::LogIntervalCopy << "LogIntervalCopy" << "0008" << "01" << U << ReadBy::Never << WrittenBy::DialogCopy;
    QTest::newRow("output flags copy") << Param::OutputFlagsCopy << "OutputFlagsCopy" << "0026" << "01" << Encoding::BitField << ReadBy::Never << WrittenBy::DialogCopy;
    QTest::newRow("measure interval copy") << Param::MeasureIntervalCopy << "MeasureIntervalCopy" << "0030" << "01" << U << ReadBy::Never << WrittenBy::DialogCopy;
    QTest::newRow("measure interval") << Param::MeasureInterval << "MeasureInterval" << "0100" << "01" << U << ReadBy::Block << WrittenBy::Dialog;
    QTest::newRow("max flow") << Param::MaxFlow << "MaxFlow" << "0105" << "04" << U << ReadBy::Block << WrittenBy::Dialog;
    QTest::newRow("multiplier") << Param::TotalMultiplierCode << "TotalMultiplierCode" << "0109" << "02" << U << ReadBy::BlockAndSingle << WrittenBy::TotalizerReset;
    // The count is hex, so 0A means ten bytes, not a decimal figure.
    QTest::newRow("display digits") << Param::DisplayDigits << "DisplayDigits" << "012A" << "0A" << Encoding::Digit << ReadBy::Single << WrittenBy::Never;
    QTest::newRow("point code") << Param::DisplayPointCode << "DisplayPointCode" << "014F" << "01" << U << ReadBy::BlockAndSingle << WrittenBy::Never;
    QTest::newRow("totalizer register") << Param::TotalizerRegister << "TotalizerRegister" << "015C" << "04" << U << ReadBy::Never << WrittenBy::TotalizerReset;
    QTest::newRow("density") << Param::FluidDensity << "FluidDensity" << "0170" << "04" << U << ReadBy::Single << WrittenBy::Dialog;
    QTest::newRow("total digits") << Param::TotalDigits << "TotalDigits" << "0174" << "08" << Encoding::Digit << ReadBy::Single << WrittenBy::Never;
    QTest::newRow("user unit text") << Param::UserEUString << "UserEUString" << "01E5" << "03" << Encoding::Character << ReadBy::Single << WrittenBy::Dialog;
    QTest::newRow("time out") << Param::TimeOut << "TimeOut" << "01E9" << "01" << U << ReadBy::Single << WrittenBy::Dialog;
    QTest::newRow("output flags") << Param::OutputFlags << "OutputFlags" << "01EA" << "01" << Encoding::BitField << ReadBy::Single << WrittenBy::Dialog;
    QTest::newRow("log pointer") << Param::DataLogPointer << "DataLogPointer" << "01FE" << "02" << U << ReadBy::Single << WrittenBy::Dialog;
}

// Runs once per row and compares the whole table entry, so a changed address, count or access rule
// in the table fails here under the row's name.
void TestDeviceParameterMap::lookup()
{
    QFETCH(Param, id);
    QFETCH(QString, field);
    QFETCH(QString, address);
    QFETCH(QString, count);
    QFETCH(Encoding, encoding);
    QFETCH(ReadBy, read);
    QFETCH(WrittenBy, written);

    const ParameterInfo &info = DeviceParameterMap::Info(id);
    QCOMPARE(info.id, id);
    QCOMPARE(QString(info.fieldName), field);
    QCOMPARE(info.AddressText(), address);
    QCOMPARE(info.CountText(), count);
    // Two hex characters stand for one byte: count "0A" is 10 bytes, so HexLength must be 20.
    // Reading the count in base 16 matters, since toInt in base 10 would reject "0A" and give 0.
    QCOMPARE(info.HexLength(), 2 * count.toInt(nullptr, 16));
    QCOMPARE(info.encoding, encoding);
    QCOMPARE(info.read, read);
    QCOMPARE(info.written, written);
}

// Three parameters have a second location that follows them; for a parameter without one, such as
// TimeOut, the lookup returns an empty optional rather than some default Param.
void TestDeviceParameterMap::copiesFollowTheirParameter()
{
    QCOMPARE(DeviceParameterMap::CopyWrittenAfter(Param::MeasureInterval), Param::MeasureIntervalCopy);
    QCOMPARE(DeviceParameterMap::CopyWrittenAfter(Param::LogInterval), Param::LogIntervalCopy);
    QCOMPARE(DeviceParameterMap::CopyWrittenAfter(Param::OutputFlags), Param::OutputFlagsCopy);
    QCOMPARE(DeviceParameterMap::CopyWrittenAfter(Param::TimeOut), std::nullopt);
    // The copies are never read and have no field of their own.
    for (Param copy : {Param::LogIntervalCopy, Param::OutputFlagsCopy, Param::MeasureIntervalCopy})
        QVERIFY(!DeviceParameterMap::Info(copy).IsInteger());
}

// Catches two rows pointing at the same DeviceConfig field: writing one integer
// parameter must leave every other one as it was.
void TestDeviceParameterMap::everyIntegerRowHasItsOwnField()
{
    // Counts the rows that were really tested, because the continue below would otherwise let a
    // row that stopped being an integer drop out unnoticed.
    int integers = 0;
    for (const ParameterInfo &row : DeviceParameterMap::All()) {
        if (!row.IsInteger()) continue;
        ++integers;
        // A fresh record for each row keeps the previous row's 1234 from showing up as a false
        // clash.
        DeviceConfig config;
        // 1234 fits a 16-bit field as well as a 32-bit one, so it reads back unchanged from
        // either, and it differs from the 0 expected elsewhere.
        QVERIFY(DeviceParameterMap::SetValue(config, row.id, 1234));
        for (const ParameterInfo &other : DeviceParameterMap::All()) {
            if (!other.IsInteger()) continue;
            // Only the row just written may read 1234. If two rows shared a field, the second
            // would read 1234 too and fail. The expected 0 also requires a new DeviceConfig to
            // start with its integer fields at zero.
            QCOMPARE(DeviceParameterMap::Value(config, other.id), other.id == row.id ? 1234 : 0);
        }
    }
    // Every parameter of the record kept as a number: 20 16-bit and 6 32-bit fields.
    QCOMPARE(integers, 26);
}

// Covers what SetValue does at the limits of a field and what it does for parameters that have no
// integer field.
void TestDeviceParameterMap::typedAccessHonoursFieldWidth()
{
    DeviceConfig config;
    // 5000000 is far above 32767, so it survives only if the access goes through the full 32 bits.
    QVERIFY(DeviceParameterMap::SetValue(config, Param::MaxFlow, 5000000));
    QCOMPARE(config.MaxFlow, 5000000);
    // 0x18000 is one bit too wide for a 16-bit field. The low 16 bits, 0x8000, are kept and read
    // as -32768, and SetValue still returns true, so its result does not report the truncation.
    QVERIFY(DeviceParameterMap::SetValue(config, Param::mAScale, 0x18000));
    QCOMPARE(config.mAScale, qint16(-32768));
    // 0x7FFF is the highest pointer the dialog range accepts, and it must stay positive in the
    // record.
    QVERIFY(DeviceParameterMap::SetValue(config, Param::DataLogPointer, 0x7FFF));
    QCOMPARE(config.DataLogPointer, 0x7FFF);

    config.UserEUString = QStringLiteral("GA");
    // Text has no integer to set, so SetValue returns false and leaves the string alone, as the
    // last compare confirms.
    QVERIFY(!DeviceParameterMap::SetValue(config, Param::UserEUString, 1));
    // The register's encoding is UnsignedInteger, yet it is refused as well: the encoding alone
    // does not tell whether a parameter can be reached through SetValue.
    QVERIFY(!DeviceParameterMap::SetValue(config, Param::TotalizerRegister, 1));
    // Value answers 0 for a parameter without an integer field, which a caller cannot tell from a
    // stored 0.
    QCOMPARE(DeviceParameterMap::Value(config, Param::UserEUString), 0);
    QCOMPARE(config.UserEUString, QStringLiteral("GA"));
}

// Captions and range texts are compared character for character, so their spelling, double blanks
// and leading or trailing blanks are part of the expectation.
void TestDeviceParameterMap::dialogControls_data()
{
    QTest::addColumn<Param>("id");
    QTest::addColumn<bool>("tenths");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("rightCaption");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("rangeText");

    // The page is compared as int because DialogPage is not registered as a metatype here.
    const int G = int(DialogPage::General), M = int(DialogPage::Miscellaneous), L = int(DialogPage::Linearizer);
    // The length limit follows the largest entry: "5000000" has 7 characters, while "5000000.0" in
    // the tenths row below has 9.
    QTest::newRow("max flow") << Param::MaxFlow << false << "txtMaxFlow" << G << "Maximum  Flow:" << "Liters/sec" << 7 << " permissible range [1-5000000]";
    QTest::newRow("max flow tenths") << Param::MaxFlow << true << "txtMaxFlow" << G << "Maximum  Flow:" << "Liters/sec" << 9 << " permissible range [0.1-5000000.0]";
    // TimeOut has no tenths variant of its own, so asking for one must give the ordinary field.
    QTest::newRow("time out, same in tenths") << Param::TimeOut << true << "txtTimeOut" << G << "Time Out:" << "Sec" << 2 << " permissible range [0-255]";
    QTest::newRow("high cutoff") << Param::HighFreqCutoff << false << "txtHighFcut" << G << "High Frequensy Cutoff : " << "Hz" << 4 << " permissible range [1-9999]";
    QTest::newRow("scale factor") << Param::ScaleFactor << false << "txtScaleFactor" << G << "Scaling Factor:  " << "x 0.001 Pulses/L/Sec" << 9 << " permissible range [1-999999000]";
    QTest::newRow("unit list") << Param::EngUnitCode << false << "cboEUnit" << G << "" << "" << 9 << " permissible range [0-8]";
    // A text entry has no numeric limits to show, hence the empty range text.
    QTest::newRow("user unit") << Param::UserEUString << false << "txtUDEUString" << M << "User Defined EU:" << "(two characters)" << 2 << "";
    QTest::newRow("log pointer") << Param::DataLogPointer << false << "txtDataPointer" << M << "Data Log Pointer:" << "(0200h - 7999h)" << 4 << " permissible range [200h-7FFFh]";
    QTest::newRow("user k-factor") << Param::UserKFactor << false << "txtUDKfactor" << M << "User Defined EU K-Factor" << "x 0.001 (Unit/L)" << 8 << " permissible range [1-999999000]";
    QTest::newRow("1% correction") << Param::Correction1Pct << false << "txt1Percent" << L << "1% Correction: " << "[0-100]" << 3 << " permissible range [0-100]";
    QTest::newRow("BF correction") << Param::BFCorrection << false << "txtBFCor" << L << "BF Correction" << "[0-9999]" << 4 << " permissible range [0-9999]";
}

void TestDeviceParameterMap::dialogControls()
{
    QFETCH(Param, id);
    QFETCH(bool, tenths);
    QFETCH(QString, control);
    QFETCH(int, page);
    QFETCH(QString, caption);
    QFETCH(QString, rightCaption);
    QFETCH(int, maxLength);
    QFETCH(QString, rangeText);

    const DialogField *field = DeviceParameterMap::Dialog(id, tenths);
    // Dialog returns a pointer. QVERIFY leaves the test on failure, so the dereferences below are
    // not reached with null.
    QVERIFY(field);
    QCOMPARE(QString(field->control), control);
    QCOMPARE(int(field->page), page);
    QCOMPARE(QString(field->caption), caption);
    QCOMPARE(QString(field->rightCaption), rightCaption);
    QCOMPARE(field->maxLength, maxLength);
    QCOMPARE(QString(field->rangeText), rangeText);
}

// The values sit on and just beyond the limits. otherBox stands for the number in a second entry
// box that some limits depend on; rows that pass 0.0 and are still accepted show that it is no
// upper limit for those parameters.
void TestDeviceParameterMap::ranges_data()
{
    QTest::addColumn<Param>("id");
    QTest::addColumn<bool>("tenths");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("otherBox");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("max flow 1") << Param::MaxFlow << false << 1.0 << 0.0 << true;
    QTest::newRow("max flow 0") << Param::MaxFlow << false << 0.0 << 0.0 << false;
    QTest::newRow("max flow 5000000") << Param::MaxFlow << false << 5000000.0 << 0.0 << true;
    QTest::newRow("max flow 5000001") << Param::MaxFlow << false << 5000001.0 << 0.0 << false;
    QTest::newRow("tenths 0.1") << Param::MaxFlow << true << 0.1 << 0.0 << true;
    QTest::newRow("tenths 0") << Param::MaxFlow << true << 0.0 << 0.0 << false;
    QTest::newRow("tenths 5000000.0") << Param::MaxFlow << true << 5000000.0 << 0.0 << true;
    // One tenth above the maximum must be refused, which is why the values are doubles and are not
    // rounded to whole numbers first.
    QTest::newRow("tenths 5000000.1") << Param::MaxFlow << true << 5000000.1 << 0.0 << false;
    // The minimum flow must be strictly below the maximum in the other box: with 100 there, 99
    // passes and 100 does not. The low cutoff follows the same rule against the high cutoff.
    QTest::newRow("min flow below max box") << Param::MinFlow << false << 99.0 << 100.0 << true;
    QTest::newRow("min flow equal to max box") << Param::MinFlow << false << 100.0 << 100.0 << false;
    // Zero is a valid minimum flow, although the maximum flow starts at 1, or at 0.1 in tenths.
    QTest::newRow("min flow 0") << Param::MinFlow << false << 0.0 << 100.0 << true;
    QTest::newRow("low cutoff equal to high box") << Param::LowFreqCutoff << false << 10.0 << 10.0 << false;
    QTest::newRow("low cutoff below high box") << Param::LowFreqCutoff << false << 9.0 << 10.0 << true;
    QTest::newRow("pointer 01FF") << Param::DataLogPointer << false << double(0x01FF) << 0.0 << false;
    QTest::newRow("pointer 0200") << Param::DataLogPointer << false << double(0x0200) << 0.0 << true;
    QTest::newRow("pointer 7FFF") << Param::DataLogPointer << false << double(0x7FFF) << 0.0 << true;
    QTest::newRow("pointer 8000") << Param::DataLogPointer << false << double(0x8000) << 0.0 << false;
    QTest::newRow("time out 255") << Param::TimeOut << false << 255.0 << 0.0 << true;
    QTest::newRow("time out 256") << Param::TimeOut << false << 256.0 << 0.0 << false;
    QTest::newRow("password 0") << Param::DevicePassword << false << 0.0 << 0.0 << false;
    QTest::newRow("time base 4") << Param::EUTimeBase << false << 4.0 << 0.0 << false;
}

void TestDeviceParameterMap::ranges()
{
    QFETCH(Param, id);
    QFETCH(bool, tenths);
    QFETCH(double, value);
    QFETCH(double, otherBox);
    QFETCH(bool, accepted);

    const DialogField *field = DeviceParameterMap::Dialog(id, tenths);
    // The field pointer is tested before its range is used, and a field may carry no range at all,
    // so rows belong here only for parameters that have one.
    QVERIFY(field && field->range);
    QCOMPARE(field->range->Accepts(value, otherBox), accepted);
}

// The result is uppercase hex, high byte first, zero-padded to two characters per byte. 300 is 1 *
// 256 + 44, which gives 01 and 2C.
void TestDeviceParameterMap::encodeInteger_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<QString>("hex");

    // The qint64 casts are needed because QtTest requires a streamed value to have exactly its
    // column's type.
    QTest::newRow("300 in 2") << qint64(300) << 2 << "012C";
    QTest::newRow("10 in 1") << qint64(10) << 1 << "0A";
    QTest::newRow("5000000 in 4") << qint64(5000000) << 4 << "004C4B40";
    QTest::newRow("1000 in 4") << qint64(1000) << 4 << "000003E8";
    QTest::newRow("0x200 in 2") << qint64(0x200) << 2 << "0200";
    QTest::newRow("0 in 4") << qint64(0) << 4 << "00000000";
}

void TestDeviceParameterMap::encodeInteger()
{
    QFETCH(qint64, value);
    QFETCH(int, bytes);
    QFETCH(QString, hex);
    QCOMPARE(EncodeInteger(value, bytes), hex);
}

// The byte count decides both how many characters are read and how the sign is treated. Bad input
// gives a number rather than an error.
void TestDeviceParameterMap::decodeInteger_data()
{
    QTest::addColumn<QString>("hex");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<qint32>("value");

    QTest::newRow("012C") << "012C" << 2 << 300;
    // A single byte is unsigned, so FF is 255, whereas two bytes are read as a signed 16-bit
    // number and FFFF is -1.
    QTest::newRow("FF, one byte") << "FF" << 1 << 255;
    QTest::newRow("8000 reads negative") << "8000" << 2 << -32768;
    QTest::newRow("FFFF") << "FFFF" << 2 << -1;
    QTest::newRow("004C4B40") << "004C4B40" << 4 << 5000000;
    // The literal 0x80000000 is unsigned, so it is cast to match the column; the decoded value is
    // the lowest qint32.
    QTest::newRow("80000000") << "80000000" << 4 << qint32(0x80000000);
    // One byte takes the first two characters, 0A, and ignores the 55 after them.
    QTest::newRow("only its own characters") << "0A55" << 1 << 10;
    // Missing characters are not filled in on the right: "3" is 3, not 0x3000.
    QTest::newRow("short reply") << "3" << 2 << 3;
    QTest::newRow("empty") << "" << 4 << 0;
    QTest::newRow("garbage") << "ZZ" << 1 << 0;
    // Reading stops at the first character that is not hex and keeps what came before, so "1Z00"
    // is 1. With nothing before it, as in "ZZ", the result is 0, the same as a genuine zero.
    QTest::newRow("garbage after a digit") << "1Z00" << 2 << 1;
    QTest::newRow("lowercase") << "012c" << 2 << 300;
}

void TestDeviceParameterMap::decodeInteger()
{
    QFETCH(QString, hex);
    QFETCH(int, bytes);
    QFETCH(qint32, value);
    QCOMPARE(DecodeInteger(hex, bytes), value);
}

// The digit is the second character of the byte's hex text: "35" gives 5. A hex letter there gives
// 0, and so does text too short to have a second character, so "7" is not read as 7.
void TestDeviceParameterMap::digitOfByte_data()
{
    QTest::addColumn<QString>("byteText");
    QTest::addColumn<int>("digit");

    QTest::newRow("05") << "05" << 5;
    QTest::newRow("09") << "09" << 9;
    QTest::newRow("first character ignored") << "35" << 5;
    QTest::newRow("letter reads 0") << "0A" << 0;
    QTest::newRow("F reads 0") << "3F" << 0;
    QTest::newRow("half a byte") << "7" << 0;
    QTest::newRow("missing") << "" << 0;
}

void TestDeviceParameterMap::digitOfByte()
{
    QFETCH(QString, byteText);
    QFETCH(int, digit);
    QCOMPARE(DigitOfByte(byteText), digit);
}

void TestDeviceParameterMap::characters()
{
    // 47 and 41 are the codes of G and A. The closing 00 is kept as a zero character, so the
    // decoded length equals the byte count and TextBeforeZero has to cut it off before display.
    const QString decoded = DecodeCharacters(QStringLiteral("474100"), 3);
    QCOMPARE(decoded.size(), 3);
    QCOMPARE(decoded, QStringLiteral("GA") + QChar(0));
    QCOMPARE(TextBeforeZero(decoded), QStringLiteral("GA"));
    // Encoding pads short text with 00 up to the byte count, so the field is filled completely.
    QCOMPARE(EncodeCharacters(QStringLiteral("GA"), 3), QStringLiteral("474100"));

    // 8-bit codes survive the round trip.
    const QString accented = QString(QChar(0xB5)) + QChar(0xE9);
    QCOMPARE(EncodeCharacters(accented, 3), QStringLiteral("B5E900"));
    QCOMPARE(TextBeforeZero(DecodeCharacters(QStringLiteral("B5E900"), 3)), accented);

    // A short reply gives zero characters for the missing bytes.
    QCOMPARE(DecodeCharacters(QStringLiteral("47"), 3), QStringLiteral("G") + QChar(0) + QChar(0));
    QCOMPARE(TextBeforeZero(DecodeCharacters(QString(), 3)), QString());
    // Text with no zero character comes back whole.
    QCOMPARE(TextBeforeZero(QStringLiteral("AB")), QStringLiteral("AB"));
}

// Ties the option descriptions to the flag bits and checks that setting or clearing one flag
// touches nothing else.
void TestDeviceParameterMap::outputFlags()
{
    const auto &options = DeviceParameterMap::OutputFlagOptions();
    // Picks the wording the way a display would: one text for a set bit, the other for a cleared
    // bit.
    const auto shown = [](qint16 flags, const OutputFlagOption &option) {
        return QString((flags & option.bit) ? option.setText : option.clearedText);
    };
    // The options are taken by position, so their order in the table is part of what is tested.
    const OutputFlagOption &pulse = options[0];
    const OutputFlagOption &errors = options[1];
    QCOMPARE(QString(pulse.control), QStringLiteral("optPulse"));
    QCOMPARE(QString(errors.control), QStringLiteral("optEnable"));
    QCOMPARE(pulse.bit, int(OutputFlag::PulseFromMInterval));
    QCOMPARE(errors.bit, int(OutputFlag::ErrorMessagesOff));

    // 0x83 is binary 1000 0011: both option bits, 0x01 and 0x02, plus bit 7, which belongs to
    // neither option.
    const qint16 flags = 0x83;
    QVERIFY(HasFlag(flags, OutputFlag::ErrorMessagesOff));
    QVERIFY(HasFlag(flags, OutputFlag::PulseFromMInterval));
    // The error flag works in reverse: a set bit means messages are off, so it shows "Disabled".
    QCOMPARE(shown(flags, errors), QStringLiteral("Disabled"));
    QCOMPARE(shown(flags, pulse), QStringLiteral("M Interval"));

    // Changing one option keeps every other bit, bit 7 included.
    const qint16 enabled = WithFlag(flags, OutputFlag::ErrorMessagesOff, false);
    // 0x83 without 0x02 is 0x81; clearing 0x01 next leaves 0x80.
    QCOMPARE(enabled, qint16(0x81));
    QCOMPARE(shown(enabled, errors), QStringLiteral("Enabled"));
    QCOMPARE(WithFlag(enabled, OutputFlag::PulseFromMInterval, false), qint16(0x80));
    QCOMPARE(WithFlag(qint16(0x80), OutputFlag::ErrorMessagesOff, true), qint16(0x82));
    // Setting a flag that is already set changes nothing.
    QCOMPARE(WithFlag(flags, OutputFlag::PulseFromMInterval, true), flags);
    QCOMPARE(EncodeInteger(enabled, 1), QStringLiteral("81"));
}

// 202 is tested with both neighbours and 0, so a comparison such as "202 or more" would fail on
// 203.
void TestDeviceParameterMap::tenthsMode_data()
{
    QTest::addColumn<qint16>("afCorrection");
    QTest::addColumn<bool>("tenths");
    QTest::newRow("201") << qint16(201) << false;
    QTest::newRow("202") << qint16(202) << true;
    QTest::newRow("203") << qint16(203) << false;
    QTest::newRow("0") << qint16(0) << false;
}

void TestDeviceParameterMap::tenthsMode()
{
    QFETCH(qint16, afCorrection);
    QFETCH(bool, tenths);
    DeviceConfig config;
    config.AFCorrection = afCorrection;
    QCOMPARE(TenthsMode(config), tenths);
}

// An entered 123.4 L/s is stored as 1234 tenths and shown again as 123.4.
void TestDeviceParameterMap::tenthsMaxFlowRoundTrip()
{
    // Rounding to a whole number of tenths absorbs the binary error of a decimal fraction times 10
    // and yields the integer that EncodeInteger takes.
    const qint64 tenths = NumberText::RoundHalfEven(NumberText::LeadingNumber(QStringLiteral("123.4")) * 10);
    QCOMPARE(tenths, qint64(1234));
    // The width comes from the table, 4 bytes for MaxFlow, so 1234, which is 0x4D2, is padded to
    // eight characters.
    const QString hex = EncodeInteger(tenths, DeviceParameterMap::Info(Param::MaxFlow).bytes);
    QCOMPARE(hex, QStringLiteral("000004D2"));
    // Dividing by 10.0 keeps the fraction; an integer division would show 123.0.
    QCOMPARE(Units::FormatFlowValue(DecodeInteger(hex, 4) / 10.0), QStringLiteral("123.4"));
}

// Runs with a QCoreApplication only, so no display is needed. The moc include below is required
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestDeviceParameterMap)
#include "tst_device_parameter_map.moc"
