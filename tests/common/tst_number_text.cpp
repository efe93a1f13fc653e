// The leading-number rule, round half to even, the stored-setting conversion and the
// hexadecimal readers and writers every part of the program shares.

#include "common/NumberText.h"

#include <QtTest>

using namespace NumberText;

// Table-driven checks of the number readers and writers: for each test, QtTest first calls the
// slot of the same name ending in _data to fill a table, then runs the test once per row. A row's
// cells are fetched by column name and compared with what the function returns. The rows share no
// state, so they can be added or reordered freely, but each cell must have exactly its column's
// type.
class TestNumberText : public QObject
{
    Q_OBJECT
private slots:
    void leadingNumber_data();
    void leadingNumber();
    void roundHalfEven_data();
    void roundHalfEven();
    void toInt16_data();
    void toInt16();
    void hexValue_data();
    void hexValue();
    void hexPad_data();
    void hexPad();
    void hexCount_data();
    void hexCount();
    void hexAddress_data();
    void hexAddress();
    void upperHex_data();
    void upperHex();
};

void TestNumberText::leadingNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("digits then letters") << "3abc" << 3.0;
    QTest::newRow("no number") << "abc" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("blanks only") << "   " << 0.0;
    // The whole grammar in one row: the blanks are skipped, the sign is taken, 1.5 times ten
    // squared gives 150, and the x ends the number.
    QTest::newRow("blanks, sign, fraction, exponent") << "  -1.5e2x" << -150.0;
    QTest::newRow("tab before the number") << "\t42" << 42.0;
    QTest::newRow("plus and a bare fraction") << "+.5" << 0.5;
    // An e counts as an exponent only when a digit follows it, with or without a sign between.
    // Otherwise the number ends before the e, so "1e" is 1 and "2E+" is 2.
    QTest::newRow("exponent without digits") << "1e" << 1.0;
    QTest::newRow("exponent sign without digits") << "2E+" << 2.0;
    QTest::newRow("negative exponent") << "25e-1" << 2.5;
    QTest::newRow("second point ends it") << "1.2.3" << 1.2;
    QTest::newRow("trailing point") << "7." << 7.0;
    QTest::newRow("sign alone") << "-" << 0.0;
    QTest::newRow("point alone") << "." << 0.0;
    // Blanks are skipped only before the sign. After it a digit or point has to follow, or the
    // result is 0.
    QTest::newRow("sign then blank") << "- 5" << 0.0;
    QTest::newRow("hexadecimal is not decimal") << "FF" << 0.0;
}

void TestNumberText::leadingNumber()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    // QCOMPARE allows doubles a tiny relative difference, but an expected 0 is matched only by 0.
    QCOMPARE(LeadingNumber(text), value);
}

void TestNumberText::roundHalfEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("rounded");
    // Halves are exact in binary, so these rows are true ties: 0.5 goes down to 0 and 1.5 up to 2,
    // the even neighbour each time.
    QTest::newRow("0.5") << 0.5 << qint64(0);
    QTest::newRow("1.5") << 1.5 << qint64(2);
    QTest::newRow("2.5") << 2.5 << qint64(2);
    QTest::newRow("3.5") << 3.5 << qint64(4);
    QTest::newRow("-0.5") << -0.5 << qint64(0);
    QTest::newRow("-1.5") << -1.5 << qint64(-2);
    QTest::newRow("-2.5") << -2.5 << qint64(-2);
    // Just off the tie the nearer whole number wins, even or not: 2.5001 gives 3.
    QTest::newRow("2.4999") << 2.4999 << qint64(2);
    QTest::newRow("2.5001") << 2.5001 << qint64(3);
    QTest::newRow("-2.6") << -2.6 << qint64(-3);
    QTest::newRow("whole") << 7.0 << qint64(7);
}

void TestNumberText::roundHalfEven()
{
    QFETCH(double, value);
    QFETCH(qint64, rounded);
    QCOMPARE(RoundHalfEven(value), rounded);
}

void TestNumberText::toInt16_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("3abc") << "3abc" << 3;
    QTest::newRow("abc") << "abc" << 0;
    QTest::newRow("empty") << "" << 0;
    // The text is read as a leading number and then rounded half to even, so "2.5" becomes 2 and
    // not 3.
    QTest::newRow("2.5 to even") << "2.5" << 2;
    QTest::newRow("3.5 to even") << "3.5" << 4;
    QTest::newRow("-1.5 to even") << "-1.5" << -2;
    QTest::newRow("leading blanks") << "  12" << 12;
    QTest::newRow("largest") << "32767" << 32767;
    QTest::newRow("smallest") << "-32768" << -32768;
    // Values outside the 16-bit range stop at its ends. Wrapping would turn 32768 into -32768.
    QTest::newRow("above the range") << "32768" << 32767;
    QTest::newRow("far above the range") << "1e10" << 32767;
    QTest::newRow("below the range") << "-99999" << -32768;
}

void TestNumberText::toInt16()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(int(ToInt16(text)), value);
}

void TestNumberText::hexValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint32>("value");
    // Four digits are read as a signed 16-bit number: FFFF is 65535, less 65536 gives -1.
    QTest::newRow("FFFF is -1") << "FFFF" << -1;
    QTest::newRow("8000 is the 16-bit minimum") << "8000" << -32768;
    QTest::newRow("7FFF") << "7FFF" << 32767;
    QTest::newRow("00CA") << "00CA" << 202;
    QTest::newRow("two digits") << "0F" << 15;
    // The number of digits decides the sign, not the value alone: FF stays 255, although FFFF is
    // negative.
    QTest::newRow("FF in two digits is positive") << "FF" << 255;
    QTest::newRow("lower case") << "00ca" << 202;
    QTest::newRow("eight digits FFFFFFFF") << "FFFFFFFF" << -1;
    QTest::newRow("eight digits 80000000") << "80000000" << std::numeric_limits<qint32>::min();
    // Leading zeros count as digits. FFFF alone is -1, but with eight digits the number is 32 bits
    // wide and stays 65535.
    QTest::newRow("eight digits keep 0000FFFF positive") << "0000FFFF" << 65535;
    QTest::newRow("eight digits 00012345") << "00012345" << 0x12345;
    QTest::newRow("five digits") << "1FFFF" << 0x1FFFF;
    QTest::newRow("not hexadecimal") << "ZZ" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("leading blanks") << "  00CA" << 202;
    QTest::newRow("rest ignored") << "1Gxx" << 1;
}

void TestNumberText::hexValue()
{
    QFETCH(QString, text);
    QFETCH(qint32, value);
    QCOMPARE(HexValue(text), value);
}

// The upper-case rule of the meter's memory, and the digit values either case reads.
void TestNumberText::upperHex_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("upper");
    QTest::addColumn<int>("firstValue");
    QTest::addColumn<QString>("folded"); // as a box of memory digits takes it
    QTest::newRow("digits and capitals") << "09AF" << true << 0 << "09AF";
    QTest::newRow("lower case") << "0a" << false << 0 << "0A";
    QTest::newRow("lower case first") << "f0" << false << 15 << "F0";
    QTest::newRow("letter past F") << "G" << false << -1 << "G";
    // Folding changes only a to f, so other lower-case letters come back as they were.
    QTest::newRow("letters past f stay lower case") << "gz" << false << -1 << "gz";
    QTest::newRow("backquote before a") << "`" << false << -1 << "`";
    QTest::newRow("slash before 0") << "/" << false << -1 << "/";
    QTest::newRow("colon after 9") << ":" << false << -1 << ":";
    QTest::newRow("at before A") << "@" << false << -1 << "@";
    QTest::newRow("blank inside") << "0 1" << false << 0 << "0 1";
    // An empty text passes the upper-case rule because no character breaks it. Its -1 comes from
    // the test itself, not from HexDigitValue.
    QTest::newRow("empty") << "" << true << -1 << "";
}

void TestNumberText::upperHex()
{
    QFETCH(QString, text);
    QFETCH(bool, upper);
    QFETCH(int, firstValue);
    QFETCH(QString, folded);
    QCOMPARE(IsUpperHexText(text), upper);
    QCOMPARE(UpperHexDigits(text), folded);
    // The check of a whole text has to agree with the check of each character. Starting from true
    // gives the empty text the same answer in both.
    bool each = true;
    for (QChar c : text) each = each && IsUpperHexDigit(c);
    QCOMPARE(each, upper);
    // front() may not be called on an empty string, so that row is given -1 here.
    QCOMPARE(text.isEmpty() ? -1 : HexDigitValue(text.front()), firstValue);
}

void TestNumberText::hexPad_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("300 in 2 bytes") << qint64(300) << 2 << "012C";
    QTest::newRow("0 in 1 byte") << qint64(0) << 1 << "00";
    QTest::newRow("30 in 1 byte") << qint64(30) << 1 << "1E";
    // Negative values are written in two's complement, cut to the asked width: the low 8 bits of
    // -1 are FF.
    QTest::newRow("-1 in 1 byte") << qint64(-1) << 1 << "FF";
    QTest::newRow("-1 in 2 bytes") << qint64(-1) << 2 << "FFFF";
    QTest::newRow("-1 in 4 bytes") << qint64(-1) << 4 << "FFFFFFFF";
    QTest::newRow("too wide keeps the low bytes") << qint64(0x1234) << 1 << "34";
    QTest::newRow("4 bytes") << qint64(0xCA) << 4 << "000000CA";
}

void TestNumberText::hexPad()
{
    QFETCH(qint64, value);
    QFETCH(int, bytes);
    QFETCH(QString, text);
    QCOMPARE(HexPad(value, bytes), text);
}

void TestNumberText::hexCount_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << "00";
    QTest::newRow("4") << 4 << "04";
    QTest::newRow("15") << 15 << "0F";
    QTest::newRow("16") << 16 << "10";
    QTest::newRow("80") << 80 << "50";
    // Two digits are the least width, not a limit: unlike HexPad, a larger count grows to three
    // digits.
    QTest::newRow("256 is not cut") << 256 << "100";
}

void TestNumberText::hexCount()
{
    QFETCH(int, count);
    QFETCH(QString, text);
    QCOMPARE(HexCount(count), text);
}

void TestNumberText::hexAddress_data()
{
    QTest::addColumn<int>("address");
    QTest::addColumn<QString>("text");
    QTest::newRow("0x200") << 0x200 << "0200";
    QTest::newRow("0x1E9") << 0x1E9 << "01E9";
    // An address that already has four digits gets no 0 in front, while 0x200 becomes 0200.
    QTest::newRow("0x7FFF") << 0x7FFF << "7FFF";
    QTest::newRow("0x7EFF") << 0x7EFF << "7EFF";
    // Only one "0" goes in front, whatever the length.
    QTest::newRow("0x10") << 0x10 << "010";
    QTest::newRow("0") << 0 << "00";
}

void TestNumberText::hexAddress()
{
    QFETCH(int, address);
    QFETCH(QString, text);
    QCOMPARE(HexAddress(address), text);
}

// Nothing here needs an event loop, so the tests run without an application object.
QTEST_APPLESS_MAIN(TestNumberText)
#include "tst_number_text.moc"
