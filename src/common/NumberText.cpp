/*
 * Reads and writes numbers as decimal and hexadecimal text. LeadingNumber and HexValue take the
 * usable start of a text and fall back to 0, so their callers get no sign of a failure. ToInt16
 * chains LeadingNumber, RoundHalfEven and a clamp, while HexValue builds on HexDigitValue. The
 * functions share no state.
 */
#include "common/NumberText.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace NumberText {

namespace {

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

} // namespace

bool IsUpperHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'F');
}

bool IsUpperHexText(const QString &text)
{
    return std::all_of(text.begin(), text.end(), IsUpperHexDigit);
}

QString UpperHexDigits(const QString &text)
{
    QString upper = text;
    // Not toUpper(), which would also change letters beyond f.
    for (QChar &c : upper)
        if (c >= u'a' && c <= u'f') c = QChar(c.unicode() - u'a' + u'A');
    return upper;
}

int HexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    return -1;
}

double LeadingNumber(const QString &text)
{
    int i = 0;
    const int n = text.size();
    while (i < n && isBlank(text[i])) ++i;
    const int start = i;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) ++i;
    int digits = 0;
    // isDigit() also accepts digits of other scripts; the limit of 128 keeps to 0 to 9.
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) { ++i; ++digits; }
    if (i < n && text[i] == u'.') {
        ++i;
        while (i < n && text[i].isDigit() && text[i].unicode() < 128) { ++i; ++digits; }
    }
    if (digits == 0) return 0.0;
    int end = i;
    // An exponent counts only when digits follow it.
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        // The end moves only once exponent digits are found: 12e+ reads as 12, and 1.5e2x as 150.
        int j = i + 1;
        if (j < n && (text[j] == u'+' || text[j] == u'-')) ++j;
        int expDigits = 0;
        while (j < n && text[j].isDigit() && text[j].unicode() < 128) { ++j; ++expDigits; }
        if (expDigits > 0) end = j;
    }
    bool ok = false;
    const double value = text.mid(start, end - start).toDouble(&ok);
    return ok ? value : 0.0;
}

qint64 RoundHalfEven(double value)
{
    if (!std::isfinite(value)) return 0;
    const double floor = std::floor(value);
    // The floor goes downwards for negatives too, so the half test needs no sign case: -2.5 has
    // floor -3, which is odd, and gives -2; 2.5 gives 2.
    const double diff = value - floor;
    double rounded;
    if (diff < 0.5) rounded = floor;
    else if (diff > 0.5) rounded = floor + 1.0;
    else rounded = (std::fmod(floor, 2.0) == 0.0) ? floor : floor + 1.0;
    // Casting a double outside the qint64 range is undefined, so values near the limits saturate
    // first.
    if (rounded >= 9.2e18) return std::numeric_limits<qint64>::max();
    if (rounded <= -9.2e18) return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(rounded);
}

qint16 ToInt16(const QString &text)
{
    const qint64 v = RoundHalfEven(LeadingNumber(text));
    if (v > std::numeric_limits<qint16>::max()) return std::numeric_limits<qint16>::max();
    if (v < std::numeric_limits<qint16>::min()) return std::numeric_limits<qint16>::min();
    return static_cast<qint16>(v);
}

qint32 HexValue(const QString &text)
{
    int i = 0;
    const int n = text.size();
    while (i < n && isBlank(text[i])) ++i;
    quint32 value = 0;
    int digits = 0;
    while (i < n && digits < 8) {
        const int d = HexDigitValue(text[i]);
        if (d < 0) break;
        value = (value << 4) | static_cast<quint32>(d);
        ++digits;
        ++i;
    }
    // Leading zeros count as digits, so FFFF is -1 but 0FFFF is 65535.
    if (digits <= 4) return static_cast<qint16>(static_cast<quint16>(value));
    return static_cast<qint32>(value);
}

QString HexPad(qint64 value, int bytes)
{
    const int width = 2 * bytes;
    // Shifting a 64-bit value by 64 is undefined, hence the full mask from 8 bytes up. For 2 bytes
    // the mask is FFFF, so -1 gives FFFF.
    const quint64 mask = bytes >= 8 ? ~quint64(0) : ((quint64(1) << (8 * bytes)) - 1);
    return QString::number(static_cast<quint64>(value) & mask, 16).toUpper().rightJustified(width, u'0');
}

QString HexCount(int count)
{
    const QString hex = QString::number(count, 16).toUpper();
    return hex.size() < 2 ? u'0' + hex : hex;
}

QString HexAddress(int address)
{
    const QString hex = QString::number(address, 16).toUpper();
    // At most one zero is added: 0x20 gives 020.
    return hex.size() < 4 ? u'0' + hex : hex;
}

} // namespace NumberText
