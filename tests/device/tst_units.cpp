// Unit and time-base names, the display reading, the totalizer caption, the flow
// format and the chart viewer's conversion.

#include "device/Units.h"

#include <QLocale>
#include <QtTest>

using namespace Units;

using Digits = std::array<qint16, 5>;
// Checks functions that turn device codes and numbers into the exact text a user sees, blanks and
// rounding included. Code lookups are tried inside and just outside their lists, since a bad code
// must give a defined fallback. The chart conversion is checked from raw strings to the final
// string, covering scaling, unit and time factors and number format in one step. The tests are
// independent, except that the locale test changes a process-wide default and has to put it back.
Q_DECLARE_METATYPE(Digits)

class TestUnits : public QObject
{
    Q_OBJECT
private slots:
    void engUnitName_data();
    void engUnitName();
    void timeBaseName_data();
    void timeBaseName();
    void dialogLists();
    void displayReading_data();
    void displayReading();
    void totalizerCaption_data();
    void totalizerCaption();
    void formatFlowValue_data();
    void formatFlowValue();
    void formatFlowValueIgnoresLocale();
    void chartLists();
    void convertEU_data();
    void convertEU();
};

void TestUnits::engUnitName_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("name");
    const char *names[] = {"LB", "KG", "TON", "TONN", "CFT", "LTR", "CUM", "GAL", "UD"};
    // The position in the array is the unit code, so the order of the names matters.
    for (int code = 0; code < 9; ++code)
        QTest::addRow("%d", code) << code << QString::fromLatin1(names[code]);
    // Codes on either side of the list give four blanks rather than an empty string.
    QTest::newRow("9") << 9 << "    ";
    QTest::newRow("-1") << -1 << "    ";
}

void TestUnits::engUnitName()
{
    QFETCH(int, code);
    QFETCH(QString, name);
    QCOMPARE(EngUnitName(code), name);
}

// The names carry their slash, so they can be put straight after a unit name.
void TestUnits::timeBaseName_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("0") << 0 << "/Sec";
    QTest::newRow("1") << 1 << "/Min";
    QTest::newRow("2") << 2 << "/Hr";
    QTest::newRow("3") << 3 << "/Day";
    QTest::newRow("4") << 4 << "    ";
    QTest::newRow("-1") << -1 << "    ";
}

void TestUnits::timeBaseName()
{
    QFETCH(int, code);
    QFETCH(QString, name);
    QCOMPARE(TimeBaseName(code), name);
}

void TestUnits::dialogLists()
{
    QCOMPARE(EngUnitListTexts(),
             QStringList({"LB", "KG", "TON", "TONN", "CFT", "LTR", "CUM", "GAL", "UD"}));
    // The dialog list has its own wording: no slash, and "Hour" where the label uses "/Hr".
    QCOMPARE(TimeBaseListTexts(), QStringList({"Sec", "Min", "Hour", "Day"}));
    QCOMPARE(UnitLabel(EngUnitName(0), TimeBaseName(0)), QStringLiteral("LB/Sec"));
    // The label is plain joining, so an unknown unit keeps its four blanks in front of the time
    // base.
    QCOMPARE(UnitLabel(EngUnitName(9), TimeBaseName(2)), QStringLiteral("    /Hr"));
}

void TestUnits::displayReading_data()
{
    // The alias Digits is needed for the metatype registration: the comma in std::array<qint16, 5>
    // would split the macro's argument in two.
    QTest::addColumn<Digits>("digits");
    QTest::addColumn<int>("pointCode");
    QTest::addColumn<QString>("text");

    const Digits d12345{1, 2, 3, 4, 5};
    // Codes 0 to 3 put the point after digit code + 1, so code 2 gives 123.45. Code 4 shows no
    // point.
    QTest::newRow("0") << d12345 << 0 << "1.2345";
    QTest::newRow("1") << d12345 << 1 << "12.345";
    QTest::newRow("2") << d12345 << 2 << "123.45";
    QTest::newRow("3") << d12345 << 3 << "1234.5";
    QTest::newRow("4") << d12345 << 4 << "12345";
    // From 5 to 7 the reading grows by code - 4 zeros: code 6 appends two, giving 1234500. Other
    // codes give an empty text.
    QTest::newRow("5") << d12345 << 5 << "123450";
    QTest::newRow("6") << d12345 << 6 << "1234500";
    QTest::newRow("7") << d12345 << 7 << "12345000";
    QTest::newRow("8") << d12345 << 8 << "";
    QTest::newRow("-1") << d12345 << -1 << "";
    QTest::newRow("leading zeros kept") << Digits{0, 0, 1, 5, 0} << 0 << "0.0150";
    // Element 0 is the leftmost digit shown, whatever order the digits were received in.
    QTest::newRow("buffer 00 01 .. 02 .. 03 04") << Digits{4, 3, 2, 1, 0} << 2 << "432.10";
}

void TestUnits::displayReading()
{
    QFETCH(Digits, digits);
    QFETCH(int, pointCode);
    QFETCH(QString, text);
    QCOMPARE(DisplayReadingText(digits, pointCode), text);
}

// An empty result means that the caption already shown stays as it is, which differs from setting
// it to an empty text.
void TestUnits::totalizerCaption_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<bool>("changes");
    QTest::addColumn<QString>("caption");
    QTest::newRow("none") << 0 << "LB" << true << "LB";
    QTest::newRow("thousands") << 1 << "LB" << true << " K  LB";
    QTest::newRow("millions") << 2 << "GAL" << true << " M  GAL";
    QTest::newRow("3 leaves it") << 3 << "LB" << false << "";
    QTest::newRow("-1 leaves it") << -1 << "LB" << false << "";
}

void TestUnits::totalizerCaption()
{
    QFETCH(int, code);
    QFETCH(QString, unit);
    QFETCH(bool, changes);
    QFETCH(QString, caption);
    const std::optional<QString> result = TotalizerCaption(code, unit);
    QCOMPARE(result.has_value(), changes);
    // The optional is read only in rows that expect a value, since dereferencing an empty one is
    // undefined.
    if (changes) QCOMPARE(*result, caption);
}

// The format has exactly one decimal, a point and no grouping, and rounds halves away from zero.
void TestUnits::formatFlowValue_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("0.04") << 0.04 << "0.0";
    QTest::newRow("1234567.89") << 1234567.89 << "1234567.9";
    QTest::newRow("123.4") << 123.4 << "123.4";
    QTest::newRow("1234 tenths") << 1234 / 10.0 << "123.4";
    QTest::newRow("zero") << 0.0 << "0.0";
    QTest::newRow("whole number") << 5000000.0 << "5000000.0";
    QTest::newRow("carry into whole part") << 9.96 << "10.0";
    QTest::newRow("half away from zero") << 0.25 << "0.3";
    // As a double, 0.15 lies slightly below 0.15, so rounding the binary value would give 0.1. The
    // expected 0.2 means that rounding works on the number as written in decimal.
    QTest::newRow("written decimal half") << 0.15 << "0.2";
    QTest::newRow("negative") << -2.34 << "-2.3";
    QTest::newRow("negative half") << -0.05 << "-0.1";
    // The sign survives even when the digits round to zero.
    QTest::newRow("negative rounding to zero keeps its sign") << -0.04 << "-0.0";
    QTest::newRow("no separators") << 12345678.0 << "12345678.0";
}

void TestUnits::formatFlowValue()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(FormatFlowValue(value), text);
}

void TestUnits::formatFlowValueIgnoresLocale()
{
    // A default-constructed QLocale is a copy of the current default, kept here for restoring.
    const QLocale previous;
    // German writes a decimal comma and groups with points, so any use of the default locale would
    // show up in the text.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString flow = FormatFlowValue(1234567.89);
    const QString converted = ConvertEU(QStringLiteral("25"), 7, 0,
                                        {QStringLiteral("1"), QStringLiteral("1000"), QString()}, false);
    // Restored before the compares, because a failing QCOMPARE returns at once and would leave
    // later tests running in German.
    QLocale::setDefault(previous);
    QCOMPARE(flow, QStringLiteral("1234567.9"));
    QCOMPARE(converted, QStringLiteral("25"));
}

void TestUnits::chartLists()
{
    // The chart list starts with two entries the dialog list lacks, so its codes are shifted by
    // two: LB is 0 for EngUnitName but 2 here.
    QCOMPARE(ChartUnitListTexts(), QStringList({" Freq", " %FS ", " LB  ", " KG  ", " TON ",
                                                " TONN", " CFT ", " LTR ", " CUM ", " GAL "}));
    QCOMPARE(ChartTimeBaseListTexts(), QStringList({" Sec ", " Min ", " Hour", " Day "}));
    const QStringList suffixes{"Hz", "%F.S.", "LB", "KG", "TON", "TONN", "CFT", "LTR", "CUM", "GAL"};
    for (int i = 0; i < suffixes.size(); ++i) QCOMPARE(GetVolUnit(i), suffixes[i]);
    const QStringList bases{"/Sec", "/Min", "/Hr", "/Day"};
    for (int i = 0; i < bases.size(); ++i) QCOMPARE(GetTimeBase(i), bases[i]);
    // Outside their lists these lookups give an empty string, unlike the four blanks of
    // EngUnitName and TimeBaseName.
    QCOMPARE(GetVolUnit(-1), QString());
    QCOMPARE(GetVolUnit(10), QString());
    QCOMPARE(GetTimeBase(-1), QString());
    QCOMPARE(GetTimeBase(4), QString());
}

// The expected figures follow q = sample * 1000 / ScaleFactor and V = q * MaxFlow, then a unit
// factor and the seconds in the time base. All header values arrive as text.
void TestUnits::convertEU_data()
{
    QTest::addColumn<QString>("sample");
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("timeBase");
    QTest::addColumn<QString>("maxFlow");
    QTest::addColumn<QString>("scaleFactor");
    QTest::addColumn<QString>("density");
    QTest::addColumn<bool>("tenths");
    QTest::addColumn<QString>("result");

    // Sample 50 with ScaleFactor 100000 is half of full scale (q = 0.5).
    QTest::newRow("LTR per minute") << "50" << 7 << 1 << "20" << "100000" << "1000" << false << "600";
    QTest::newRow("LTR per minute, tenths") << "50" << 7 << 1 << "20" << "100000" << "1000" << true << "60";
    QTest::newRow("LTR per day") << "50" << 7 << 3 << "20" << "100000" << "1000" << false << "864000";
    QTest::newRow("CFT, V = 100") << "50" << 6 << 0 << "200" << "100000" << "1000" << false << "3.5";
    // CFT alone is cut to one decimal and drops the zero before the point; CUM below keeps its
    // "0.6".
    QTest::newRow("CFT, V = 20") << "50" << 6 << 0 << "40" << "100000" << "1000" << false << ".7";
    QTest::newRow("CFT, V = -20") << "-50" << 6 << 0 << "40" << "100000" << "1000" << false << "-.7";
    QTest::newRow("CFT, V = 0") << "0" << 6 << 0 << "40" << "100000" << "1000" << false << ".0";
    QTest::newRow("CUM") << "50" << 8 << 1 << "20" << "100000" << "1000" << false << "0.6";
    QTest::newRow("GAL factor") << "50" << 9 << 1 << "20" << "100000" << "1000" << false << "136.21242";
    // Density is in thousandths of a gram per litre: 1000000 is 1000 g/L, so 600 litres weigh 600
    // kg.
    QTest::newRow("KG at 1000 g/L") << "50" << 3 << 1 << "20" << "100000" << "1000000" << false << "600";
    QTest::newRow("LB at 1 g/L") << "50" << 2 << 1 << "20" << "100000" << "1000" << false << "1.32276";
    QTest::newRow("TON") << "50" << 4 << 1 << "20" << "100000" << "1000000" << false << "0.6";
    QTest::newRow("TONN same factor") << "50" << 5 << 1 << "20" << "100000" << "1000000" << false << "0.6";
    QTest::newRow("%FS") << "50" << 1 << 0 << "20" << "100000" << "1000" << false << "50";
    // A percentage of full scale has no time unit, so a missing time base does no harm here, while
    // LTR without one gives "0".
    QTest::newRow("%FS ignores the time base") << "50" << 1 << -1 << "20" << "100000" << "1000" << false << "50";
    // Only the leading number of the sample is used.
    QTest::newRow("trailing text") << "12.5 Hz" << 1 << 0 << "20" << "100000" << "1000" << false << "12.5";
    QTest::newRow("empty sample") << "" << 7 << 0 << "20" << "100000" << "1000" << false << "0";
    // Freq returns the sample text itself, so even a ScaleFactor of 0 does not matter.
    QTest::newRow("Freq unchanged") << "12.5 Hz" << 0 << 2 << "20" << "0" << "1000" << false << "12.5 Hz";
    QTest::newRow("no time base") << "50" << 7 << -1 << "20" << "100000" << "1000" << false << "0";
    QTest::newRow("unit outside the list") << "50" << 10 << 0 << "20" << "100000" << "1000" << false << "0";
    QTest::newRow("no unit selected") << "50" << -1 << 0 << "20" << "100000" << "1000" << false << "0";
    // A ScaleFactor that is zero or not a number gives "0" instead of a division by zero.
    QTest::newRow("ScaleFactor 0, %FS") << "50" << 1 << 0 << "20" << "0" << "1000" << false << "0";
    QTest::newRow("ScaleFactor 0, LTR") << "50" << 7 << 0 << "20" << "0" << "1000" << false << "0";
    QTest::newRow("ScaleFactor text") << "50" << 7 << 0 << "20" << "\"abc\"" << "1000" << false << "0";
    QTest::newRow("header with blanks and decimals") << "50" << 7 << 1 << "20 " << "100000.0" << "1000" << false << "600";
    // 1e20 * 1000 / 1 * 100 is 1E+25. Exponents are written with a capital E, a sign and at least
    // two digits.
    QTest::newRow("large gets exponent") << "1e20" << 1 << 0 << "20" << "1" << "1000" << false << "1E+25";
    QTest::newRow("small gets exponent") << "1e-10" << 1 << 0 << "20" << "1" << "1000" << false << "1E-05";
    QTest::newRow("15 significant digits") << "1" << 1 << 0 << "20" << "300000" << "1000" << false << "0.333333333333333";
}

void TestUnits::convertEU()
{
    QFETCH(QString, sample);
    QFETCH(int, unit);
    QFETCH(int, timeBase);
    QFETCH(QString, maxFlow);
    QFETCH(QString, scaleFactor);
    QFETCH(QString, density);
    QFETCH(bool, tenths);
    QFETCH(QString, result);
    // The header is filled by position: maximum flow, scale factor, density. All three are
    // strings, so a swap would still compile.
    QCOMPARE(ConvertEU(sample, unit, timeBase, FlowLogHeader{maxFlow, scaleFactor, density}, tenths),
             result);
}

QTEST_GUILESS_MAIN(TestUnits)
#include "tst_units.moc"
