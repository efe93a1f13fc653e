/*
 * Looks up the texts for unit, time-base and decimal-point codes and converts logged frequency
 * samples into the unit a chart shows. The tables are constant and read by position, with InTable
 * guarding the lookups by index. ConvertEU reads the sample and header texts as numbers, forms the
 * fraction of full scale, then the volume in litres, and applies the chosen entry's factor;
 * OneDecimal or GeneralNumber writes the result.
 */
#include "device/Units.h"

#include "common/NumberText.h"

#include <cmath>

namespace Units {

namespace {

const QString FourSpaces = QStringLiteral("    ");

// The position is the meter's code: code 1 gives KG, so a reordered table would mislabel readings.
constexpr std::array<const char *, 9> EngUnitNames{
    "LB", "KG", "TON", "TONN", "CFT", "LTR", "CUM", "GAL", "UD"};
constexpr std::array<const char *, 4> TimeBaseNames{"/Sec", "/Min", "/Hr", "/Day"};
constexpr std::array<const char *, 4> TimeBaseListNames{"Sec", "Min", "Hour", "Day"};

// How the chart viewer turns V (litres per selected time base) into its unit.
enum class ChartFactor { Frequency, FullScale, Mass, Volume };

struct ChartUnit
{
    const char *listText;
    const char *suffix;
    ChartFactor kind;
    // Mass entries multiply grams and Volume entries litres; ConvertEU returns before using it for
    // Frequency and FullScale.
    double factor;
};

// Indexes 0 and 1 hold Freq and %FS, so LB is 2 here but code 0 in EngUnitNames: the two kinds of
// index cannot be interchanged.
constexpr std::array<ChartUnit, 10> ChartUnits{{
    {" Freq", "Hz", ChartFactor::Frequency, 1},
    {" %FS ", "%F.S.", ChartFactor::FullScale, 1},
    {" LB  ", "LB", ChartFactor::Mass, 0.0022046},
    {" KG  ", "KG", ChartFactor::Mass, 0.001},
    {" TON ", "TON", ChartFactor::Mass, 0.000001},
    {" TONN", "TONN", ChartFactor::Mass, 0.000001},
    {" CFT ", "CFT", ChartFactor::Volume, 0.0353147},
    {" LTR ", "LTR", ChartFactor::Volume, 1},
    {" CUM ", "CUM", ChartFactor::Volume, 0.001},
    {" GAL ", "GAL", ChartFactor::Volume, 0.2270207},
}};
// Must follow the place of CFT in ChartUnits, counted from 0. ConvertEU picks the one-decimal
// format by it, so an entry inserted before CFT would make this 7.
constexpr int CubicFeetIndex = 6;

struct ChartTimeBase
{
    const char *listText;
    const char *suffix;
    double seconds;
};

constexpr std::array<ChartTimeBase, 4> ChartTimeBases{{
    {" Sec ", "/Sec", 1},
    {" Min ", "/Min", 60},
    {" Hour", "/Hr", 3600},
    {" Day ", "/Day", 86400},
}};

template <typename Array>
bool InTable(const Array &table, int index)
{
    return index >= 0 && index < static_cast<int>(table.size());
}

// The value rounded to one decimal: the sign, the whole part (empty when it is zero
// and leadingZero is false) and one decimal.
QString OneDecimal(double value, bool leadingZero)
{
    if (!std::isfinite(value)) value = 0;
    // Scaling first rounds the decimal the value was written as (0.15 gives 0.2),
    // not the nearest binary fraction below it.
    const double tenths = std::round(std::abs(value) * 10.0);
    // At least two places, so that the whole part has a digit to take: 0.7 makes 7 tenths, padded
    // to 07, hence whole 0 and decimal 7. Without leadingZero the 0 goes and .7 remains.
    QString digits = QString::number(tenths, 'f', 0).rightJustified(2, u'0');
    QString whole = digits.left(digits.size() - 1);
    if (!leadingZero && whole == u"0") whole.clear();
    const QString sign = value < 0 ? QStringLiteral("-") : QString();
    return sign + whole + u'.' + digits.right(1);
}

// The general number text: up to 15 significant digits, no trailing zeros.
QString GeneralNumber(double value)
{
    if (!std::isfinite(value) || value == 0) return QStringLiteral("0");
    // Fifteen digits hide the binary remainder, so 0.1 + 0.2 gives 0.3; the upper case turns 1e+20
    // into 1E+20.
    return QString::number(value, 'g', 15).toUpper();
}

} // namespace

QString EngUnitName(int code)
{
    return InTable(EngUnitNames, code) ? QString::fromLatin1(EngUnitNames[code]) : FourSpaces;
}

QString TimeBaseName(int code)
{
    return InTable(TimeBaseNames, code) ? QString::fromLatin1(TimeBaseNames[code]) : FourSpaces;
}

QStringList EngUnitListTexts()
{
    QStringList texts;
    for (const char *name : EngUnitNames) texts << QString::fromLatin1(name);
    return texts;
}

QStringList TimeBaseListTexts()
{
    QStringList texts;
    for (const char *name : TimeBaseListNames) texts << QString::fromLatin1(name);
    return texts;
}

QString UnitLabel(const QString &engUnitName, const QString &timeBaseName)
{
    return engUnitName + timeBaseName;
}

// The digits 1 2 3 4 5 give 12.345 with code 1, 12345 with code 4 and 1234500 with code 6. Each
// value is expected to be 0 to 9, because the point's place counts one character per digit.
QString DisplayReadingText(const std::array<qint16, 5> &digits, int pointCode)
{
    if (pointCode < 0 || pointCode > 7) return QString();
    QString text;
    for (qint16 d : digits) text += QString::number(d);
    // Codes 0 to 3 put the point after digit 1 to 4; 4 shows no point; 5 to 7 append
    // one to three zeros.
    if (pointCode <= 3) text.insert(pointCode + 1, u'.');
    else text += QString(pointCode - 4, u'0');
    return text;
}

std::optional<QString> TotalizerCaption(int multiplierCode, const QString &engUnitName)
{
    switch (multiplierCode) {
    case 0: return engUnitName;
    case 1: return QStringLiteral(" K  ") + engUnitName;
    case 2: return QStringLiteral(" M  ") + engUnitName;
    default: return std::nullopt;
    }
}

QString FormatFlowValue(double value)
{
    return OneDecimal(value, true);
}

QStringList ChartUnitListTexts()
{
    QStringList texts;
    for (const ChartUnit &unit : ChartUnits) texts << QString::fromLatin1(unit.listText);
    return texts;
}

QStringList ChartTimeBaseListTexts()
{
    QStringList texts;
    for (const ChartTimeBase &base : ChartTimeBases) texts << QString::fromLatin1(base.listText);
    return texts;
}

QString GetVolUnit(int unitIndex)
{
    return InTable(ChartUnits, unitIndex) ? QString::fromLatin1(ChartUnits[unitIndex].suffix)
                                          : QString();
}

QString GetTimeBase(int timeBaseIndex)
{
    return InTable(ChartTimeBases, timeBaseIndex)
               ? QString::fromLatin1(ChartTimeBases[timeBaseIndex].suffix)
               : QString();
}

double TimeBaseSeconds(int timeBaseIndex)
{
    return InTable(ChartTimeBases, timeBaseIndex) ? ChartTimeBases[timeBaseIndex].seconds : 0;
}

QString ConvertEU(const QString &sample, int unitIndex, int timeBaseIndex,
                  const FlowLogHeader &header, bool tenthsMode)
{
    if (!InTable(ChartUnits, unitIndex)) return QStringLiteral("0");
    const ChartUnit &unit = ChartUnits[unitIndex];
    if (unit.kind == ChartFactor::Frequency) return sample;

    const double frequency = NumberText::LeadingNumber(sample);
    const double scaleFactor = NumberText::LeadingNumber(header.ScaleFactor);
    if (scaleFactor == 0) return QStringLiteral("0");
    // A sample of 500 with a ScaleFactor of 1000000 gives 50, the percentage for a q of 0.5.
    if (unit.kind == ChartFactor::FullScale) return GeneralNumber(frequency * 100000 / scaleFactor);

    // q is the fraction of full scale; V the volume flow in litres per time base.
    const double q = frequency * 1000 / scaleFactor;
    double maxFlow = NumberText::LeadingNumber(header.MaxFlow);
    if (tenthsMode) maxFlow /= 10;
    // Outside the time-base list the volume is 0, which is written as 0, or as .0 for cubic feet.
    const double volume = InTable(ChartTimeBases, timeBaseIndex)
                              ? maxFlow * q * ChartTimeBases[timeBaseIndex].seconds
                              : 0;

    // With 10 litres per second, q 0.5 and Min, volume is 10 * 0.5 * 60 = 300, so 300 LTR or 0.3
    // CUM. For KG a Density of 800000 means 800 grams per litre, so 800 * 300 * 0.001 = 240.
    double result = volume * unit.factor;
    if (unit.kind == ChartFactor::Mass)
        result = NumberText::LeadingNumber(header.Density) / 1000 * volume * unit.factor;
    return unitIndex == CubicFeetIndex ? OneDecimal(result, false) : GeneralNumber(result);
}

} // namespace Units
