#pragma once
// The meter's unit and time-base codes as the texts the program shows, the meter's
// display reading, the totalizer caption, the one-decimal flow format, and the chart
// viewer's unit conversion of logged frequency samples. Numbers are always written with
// a period as the decimal point and without separators, whatever the user's locale.

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>
#include <optional>

namespace Units {

// "LB" ... "UD" for the engineering-unit codes 0 to 8; four spaces for any other code.
QString EngUnitName(int code);
// "/Sec", "/Min", "/Hr", "/Day" for the time-base codes 0 to 3; four spaces otherwise.
QString TimeBaseName(int code);
// The entries of the Device Properties dialog's unit list ("LB" ... "UD") and
// time-base list ("Sec", "Min", "Hour", "Day"), in code order.
QStringList EngUnitListTexts();
QStringList TimeBaseListTexts();

// The unit shown beside the flow reading: the two names joined, e.g. LB/Sec.
QString UnitLabel(const QString &engUnitName, const QString &timeBaseName);

// The meter's display reading from its five digits (d1, the most significant, first)
// and its decimal-point code; empty for a code outside 0 to 7. Leading zeros are kept.
QString DisplayReadingText(const std::array<qint16, 5> &digits, int pointCode);

// The caption beside the totalizer: the unit, " K  " or " M  " before it for the
// thousands and millions multipliers. nullopt for any other code: the caption stays.
std::optional<QString> TotalizerCaption(int multiplierCode, const QString &engUnitName);

// The value with exactly one decimal, at least one digit before the point, a minus sign
// when the rounded value is negative (so -0.04 gives 0.0) and no separators. The
// decimal rounding halves away from zero (0.25 gives 0.3).
QString FormatFlowValue(double value);

// The chart viewer's unit list (" Freq", " %FS ", " LB  " ... " GAL ") and time-base
// list (" Sec ", " Min ", " Hour", " Day ").
QStringList ChartUnitListTexts();
QStringList ChartTimeBaseListTexts();

// The suffix of a chart unit entry ("Hz", "%F.S.", "LB" ...) or time-base entry
// ("/Sec" ...); empty for an index outside the list (no entry selected).
QString GetVolUnit(int unitIndex);
QString GetTimeBase(int timeBaseIndex);
// The seconds of a chart time-base entry (60 for " Min "); 0 outside the list.
double TimeBaseSeconds(int timeBaseIndex);

// The header values of a flow log file, as read from its first line.
struct FlowLogHeader
{
    QString MaxFlow;     // litres per second (tenths in TenthsMode)
    QString ScaleFactor; // thousandths of the factor
    QString Density;     // thousandths of a gram per litre
};

// One logged frequency sample converted into the chart unit and time base: the sample
// text unchanged for Freq, otherwise the number in general form (up to 15 significant
// digits, no trailing zeros, an exponent only for very large or small magnitudes), or
// "######.0" for cubic feet (".7" below 1). Texts read by the leading-number rule.
// A unit index outside the list gives "0", and so does any conversion that would
// divide by a ScaleFactor of 0.
QString ConvertEU(const QString &sample, int unitIndex, int timeBaseIndex,
                  const FlowLogHeader &header, bool tenthsMode);

} // namespace Units
