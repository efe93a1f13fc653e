/*
 * Stateless checks and conversions for the text of a dialog box. FilterKey judges one character as
 * it arrives; WellFormed judges the whole text, because length, the number of decimal points and
 * pasted characters show only there. TextValue reads a number leniently, while TenthsOf works
 * digit by digit and counts on a text that WellFormed accepts as a decimal entry. FlagsWithBit
 * changes one bit by way of NibbleToBinary and TranslateBinaryToNible.
 */
#include "properties/EntryRules.h"

#include "common/NumberText.h"

namespace EntryRules {

namespace {

bool IsDecimalDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}


} // namespace

Key FilterKey(EntryKind kind, QChar c)
{
    switch (kind) {
    case EntryKind::Digits: return IsDecimalDigit(c) ? Key::Insert : Key::Discard;
    case EntryKind::DecimalNumber: return IsDecimalDigit(c) || c == u'.' ? Key::Insert : Key::Discard;
    // Lower-case letters are refused too: the meter's read-back is upper case.
    case EntryKind::HexDigits: return NumberText::IsUpperHexDigit(c) ? Key::Insert : Key::DiscardWithBeep;
    case EntryKind::AnyCharacters: return Key::Insert;
    case EntryKind::ListIndex: return Key::Discard;
    }
    return Key::Discard;
}

// Reading stops at the first character that does not fit, and the caller is not told: as Digits,
// "12a4" gives 12.
double TextValue(const QString &text, EntryKind kind)
{
    double value = 0;
    if (kind == EntryKind::HexDigits) {
        for (QChar c : text) {
            const int digit = NumberText::HexDigitValue(c);
            if (digit < 0) break;
            value = value * 16 + digit;
        }
        return value;
    }
    qsizetype i = 0;
    for (; i < text.size() && IsDecimalDigit(text[i]); ++i) value = value * 10 + (text[i].unicode() - u'0');
    if (kind == EntryKind::DecimalNumber && i < text.size() && text[i] == u'.') {
        double scale = 0.1;
        // For "3.25" this adds 0.1 * 2 and then 0.01 * 5 to the 3. The sum is binary floating
        // point, so it can lie a hair off the typed decimal.
        for (++i; i < text.size() && IsDecimalDigit(text[i]); ++i, scale /= 10) value += scale * (text[i].unicode() - u'0');
    }
    return value;
}

bool WellFormed(const QString &text, const DialogField &field)
{
    if (text.isEmpty() || text.size() > field.maxLength) return false;
    switch (field.entry) {
    case EntryKind::Digits:
        for (QChar c : text)
            if (!IsDecimalDigit(c)) return false;
        return true;
    case EntryKind::DecimalNumber: {
        int points = 0;
        int digits = 0;
        for (QChar c : text) {
            if (c == u'.') ++points;
            else if (IsDecimalDigit(c)) ++digits;
            else return false;
        }
        // "5." and ".5" pass; "." has no digit and "1.2.3" has two points, so both are refused.
        return points <= 1 && digits > 0;
    }
    case EntryKind::HexDigits:
        if (text.size() != field.maxLength) return false;
        for (QChar c : text)
            if (!NumberText::IsUpperHexDigit(c)) return false;
        return true;
    case EntryKind::AnyCharacters:
        if (text.size() != field.maxLength) return false;
        // One byte per character on the meter: nothing beyond an 8-bit code, and no
        // control character (a zero byte would end the text).
        for (QChar c : text)
            if (c.unicode() > 0xFF || c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0)) return false;
        return true;
    case EntryKind::ListIndex: return false;
    }
    return false;
}

QString RangeMessage(const QString &rangeText)
{
    return QStringLiteral("The value of the parameter is out of\r") + rangeText + QStringLiteral(" Try again!");
}

// The first fraction digit is shifted in behind the whole part, or a 0 when there is none: "12.34"
// gives 123 before rounding, "7" gives 70. Characters are not checked here, so the text must be
// well-formed already.
qint64 TenthsOf(const QString &text)
{
    const qsizetype point = text.indexOf(u'.');
    const QString whole = point < 0 ? text : text.left(point);
    const QString fraction = point < 0 ? QString() : text.mid(point + 1);
    qint64 tenths = 0;
    for (QChar c : whole) tenths = tenths * 10 + (c.unicode() - u'0');
    tenths = tenths * 10 + (fraction.isEmpty() ? 0 : fraction[0].unicode() - u'0');
    // What lies below a tenth decides the rounding: more than half rounds up, exactly
    // half goes to the even neighbour.
    const QString rest = fraction.mid(1);
    if (rest.isEmpty() || rest[0] < u'5') return tenths;
    bool beyondHalf = rest[0] > u'5';
    for (qsizetype i = 1; !beyondHalf && i < rest.size(); ++i) beyondHalf = rest[i] != u'0';
    // With beyondHalf false this is an exact half: "0.25" has 2 tenths, even, and stays 2, while
    // "0.15" goes from 1 to 2. "0.251" goes to 3 because of its last digit.
    if (beyondHalf || tenths % 2 != 0) ++tenths;
    return tenths;
}

QString TranslateBinaryToNible(const QString &bits)
{
    if (bits.size() != 4) return {};
    int value = 0;
    for (QChar c : bits) {
        if (c != u'0' && c != u'1') return {};
        // "1011" runs through 1, 2, 5 and 11.
        value = value * 2 + (c == u'1' ? 1 : 0);
    }
    return QString::number(value, 16).toUpper();
}

QString NibbleToBinary(const QString &digit)
{
    const int value = digit.isEmpty() ? 0 : NumberText::HexValue(digit);
    // The blanks keep the result four characters long; TranslateBinaryToNible turns them into an
    // empty text.
    if (value < 0 || value > 15) return QStringLiteral("    ");
    QString bits;
    for (int bit = 3; bit >= 0; --bit) bits += (value >> bit) & 1 ? u'1' : u'0';
    return bits;
}

QString FlagsWithBit(qint16 flags, int bitValue, bool set)
{
    const QString byte = NumberText::HexPad(flags, 1);
    QString bits = NibbleToBinary(byte.right(1));
    // The binary text is most significant bit first: bit 0 is its last character.
    int bit = 0;
    while (bit < 3 && (1 << bit) != bitValue) ++bit;
    // With the byte "A5" and bitValue 2, bit is 1 and "0101" becomes "0111", so the result is
    // "A7". The search ends at 3 at the latest, which keeps the index inside the four characters.
    bits[3 - bit] = set ? u'1' : u'0';
    return byte.left(1) + TranslateBinaryToNible(bits);
}

} // namespace EntryRules
