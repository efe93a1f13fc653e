// What the Device Properties dialog makes of typed text: tenths of a decimal entry,
// which texts a box can commit at all, and the text work on the OutputFlags byte.

#include "device/DeviceEncoding.h"
#include "device/DeviceParameterMap.h"
#include "properties/EntryRules.h"

#include <QTest>

// The wellFormedTexts rows carry a Param column. QTest stores column values by meta-type, so
// addColumn<Param> and QFETCH(Param, ...) need this declaration, at file scope and ahead of their
// use.
Q_DECLARE_METATYPE(Param)

class TestEntryRules : public QObject
{
    Q_OBJECT
private slots:
    void tenthsRoundOnTheDecimalDigits_data();
    void tenthsRoundOnTheDecimalDigits();
    void wellFormedTexts_data();
    void wellFormedTexts();
    void binaryTextsAndNibbles();
    void flagTextWorkIsTheBitOperation();
    void rangeMessage();
};

// Each row pairs typed text with its value in tenths, where an exact half goes to the even
// neighbour: 0.15 is 1.5 tenths and gives 2, 0.25 is 2.5 tenths and also gives 2. Anything beyond
// the half goes up, so 0.251 gives 3.
void TestEntryRules::tenthsRoundOnTheDecimalDigits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("tenths");
    QTest::newRow("123.4") << "123.4" << qint64(1234);
    QTest::newRow("12.34 rounds down") << "12.34" << qint64(123);
    QTest::newRow("0.05 half to even 0") << "0.05" << qint64(0);
    QTest::newRow("0.15 half to even 2") << "0.15" << qint64(2);
    QTest::newRow("0.25 half to even 2") << "0.25" << qint64(2);
    QTest::newRow("0.251 beyond half") << "0.251" << qint64(3);
    // 123.45 is exactly 1234.5 tenths in decimal, so the even 1234 wins. The nearest double lies
    // slightly above 123.45, and rounding its exact value would give 1235; the conversion must
    // work on the typed digits.
    QTest::newRow("123.45 exact half, not binary") << "123.45" << qint64(1234);
    QTest::newRow("whole number") << "20" << qint64(200);
    QTest::newRow("trailing point") << "5." << qint64(50);
    QTest::newRow("leading point") << ".5" << qint64(5);
    QTest::newRow("largest") << "5000000.0" << qint64(50000000);
}

void TestEntryRules::tenthsRoundOnTheDecimalDigits()
{
    QFETCH(QString, text);
    QFETCH(qint64, tenths);
    QCOMPARE(EntryRules::TenthsOf(text), tenths);
}

void TestEntryRules::wellFormedTexts_data()
{
    QTest::addColumn<Param>("param");
    QTest::addColumn<bool>("tenthsMode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("wellFormed");
    QTest::newRow("digits") << Param::TimeOut << false << "30" << true;
    QTest::newRow("empty box") << Param::TimeOut << false << "" << false;
    QTest::newRow("pasted letters") << Param::TimeOut << false << "3x" << false;
    QTest::newRow("pasted blank") << Param::TimeOut << false << " 3" << false;
    // The text is refused for its length alone: it is all digits, but the Time Out box holds two
    // characters.
    QTest::newRow("longer than the box") << Param::TimeOut << false << "255" << false;
    QTest::newRow("point outside tenths") << Param::MaxFlow << false << "12.5" << false;
    QTest::newRow("point in tenths") << Param::MaxFlow << true << "12.5" << true;
    QTest::newRow("two points") << Param::MaxFlow << true << "1.2.5" << false;
    QTest::newRow("point alone") << Param::MaxFlow << true << "." << false;
    // The tenths form admits nine characters, enough for the largest entry, 5000000.0, with its
    // point and one decimal.
    QTest::newRow("nine characters in tenths") << Param::MaxFlow << true << "5000000.0" << true;
    QTest::newRow("pointer") << Param::DataLogPointer << false << "0A00" << true;
    // Hex digits count only in upper case; a lower case letter is refused, not converted.
    QTest::newRow("pointer lower case pasted") << Param::DataLogPointer << false << "0a00" << false;
    QTest::newRow("pointer three characters") << Param::DataLogPointer << false << "200" << false;
    QTest::newRow("user unit") << Param::UserEUString << false << "gA" << true;
    // U+00B3 still fits in one byte, as each of the two characters must; U+0416 in the next row is
    // above 255 and is refused.
    QTest::newRow("user unit Latin-1") << Param::UserEUString << false << QString::fromUtf8("m\u00B3") << true;
    QTest::newRow("user unit beyond 8 bits") << Param::UserEUString << false << QString::fromUtf8("\u0416A") << false;
    QTest::newRow("user unit control character") << Param::UserEUString << false << QStringLiteral("A\t") << false;
    QTest::newRow("user unit one character") << Param::UserEUString << false << "G" << false;
}

void TestEntryRules::wellFormedTexts()
{
    QFETCH(Param, param);
    QFETCH(bool, tenthsMode);
    QFETCH(QString, text);
    QFETCH(bool, wellFormed);
    // The rule is looked up per parameter and mode, and the result is dereferenced unchecked, so a
    // new row needs a parameter that has a dialog entry.
    QCOMPARE(EntryRules::WellFormed(text, *DeviceParameterMap::Dialog(param, tenthsMode)), wellFormed);
}

void TestEntryRules::binaryTextsAndNibbles()
{
    // Runs all 16 nibbles both ways: 10 becomes "1010" by padding to four binary digits and "A" by
    // upper-casing, and each text must convert into the other.
    for (int value = 0; value < 16; ++value) {
        const QString bits = QStringLiteral("%1").arg(value, 4, 2, QLatin1Char('0'));
        const QString digit = QString::number(value, 16).toUpper();
        QCOMPARE(EntryRules::TranslateBinaryToNible(bits), digit);
        QCOMPARE(EntryRules::NibbleToBinary(digit), bits);
    }
    QCOMPARE(EntryRules::TranslateBinaryToNible(QStringLiteral("0111")), QStringLiteral("7"));
    QCOMPARE(EntryRules::TranslateBinaryToNible(QStringLiteral("1011")), QStringLiteral("B"));
    // Too short, too long, a digit other than 0 or 1, and four blanks all give an empty text
    // instead of a digit.
    for (const char *other : {"", "111", "10110", "0121", "    "})
        QCOMPARE(EntryRules::TranslateBinaryToNible(QLatin1String(other)), QString());
    // The reverse direction always yields four characters here: an empty text counts as zero,
    // while more than one digit gives four blanks, which the other function in turn answers with
    // an empty text.
    QCOMPARE(EntryRules::NibbleToBinary(QString()), QStringLiteral("0000"));
    QCOMPARE(EntryRules::NibbleToBinary(QStringLiteral("1F")), QStringLiteral("    "));
}

void TestEntryRules::flagTextWorkIsTheBitOperation()
{
    using DeviceEncoding::OutputFlag;
    // Goes through every byte with both flags, set and cleared, 1024 cases, and takes the numeric
    // WithFlag as the measure for the text version. Example: 01 with ErrorMessagesOff set must
    // read "03", two upper case hex digits with the leading zero kept.
    for (int byte = 0; byte < 256; ++byte) {
        for (OutputFlag flag : {OutputFlag::PulseFromMInterval, OutputFlag::ErrorMessagesOff}) {
            for (bool set : {false, true}) {
                const qint16 expected = DeviceEncoding::WithFlag(static_cast<qint16>(byte), flag, set);
                QCOMPARE(EntryRules::FlagsWithBit(static_cast<qint16>(byte), static_cast<int>(flag), set),
                         QStringLiteral("%1").arg(expected, 2, 16, QLatin1Char('0')).toUpper());
            }
        }
    }
}

void TestEntryRules::rangeMessage()
{
    // The range text brings its own leading blank, and the message puts a carriage return before
    // it. The dialog tests build their expected messages with this same function, so only this
    // check pins the wording.
    QCOMPARE(EntryRules::RangeMessage(QStringLiteral(" permissible range [0-255]")),
             QStringLiteral("The value of the parameter is out of\r permissible range [0-255] Try again!"));
}

// These tests touch no widgets, so a QCoreApplication is enough and no display is needed.
QTEST_GUILESS_MAIN(TestEntryRules)
#include "tst_entry_rules.moc"
