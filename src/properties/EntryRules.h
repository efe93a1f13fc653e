#pragma once
// The rules by which the Device Properties dialog reads what the operator typed:
// which keys a box takes, the value of a box's text, whether a text is one the box
// can commit at all, the range message, the tenths of a decimal entry, and the text
// work on the OutputFlags byte. Pure functions over the dialog fields of the
// DeviceParameterMap; no meter traffic.

#include "device/DeviceParameterMap.h"

#include <QChar>
#include <QString>
#include <QtGlobal>

namespace EntryRules {

// What a typed character does in a box of this kind.
enum class Key {
    Insert,          // the box takes it
    Discard,         // dropped without a sound
    DiscardWithBeep, // dropped with a beep (the Data Log Pointer box)
};
Key FilterKey(EntryKind kind, QChar character);

// The value of a text: the number formed by its leading decimal digits (for a
// decimal entry, digits and one decimal point; for hexadecimal entry its leading
// hexadecimal digits); a text without them counts as 0.
double TextValue(const QString &text, EntryKind kind);

// True when the text is something the box can commit: for digits, one to maxLength
// decimal digits; for a decimal entry, at most maxLength characters of digits with
// at most one decimal point and at least one digit; for hexadecimal entry, exactly
// maxLength uppercase hexadecimal digits; for the character entry, exactly maxLength
// printable characters with an 8-bit code each. Pasted text, an empty box and text
// longer than the box fail here.
bool WellFormed(const QString &text, const DialogField &field);

// "The value of the parameter is out of", a carriage return, the range text and
// " Try again!".
QString RangeMessage(const QString &rangeText);

// A well-formed decimal entry times 10, rounded to the nearest integer with a half
// going to the even neighbour, worked on the decimal digits themselves (12.34 gives
// 123, 0.05 gives 0, 0.15 gives 2).
qint64 TenthsOf(const QString &text);

// "0000" ... "1111" give the hexadecimal digit they spell ("1011" gives "B"); any
// other text gives an empty text.
QString TranslateBinaryToNible(const QString &bits);
// The four binary characters of one hexadecimal digit, most significant first
// ("B" gives "1011"; an empty text counts as 0); four blanks when the text's
// hexadecimal value lies outside 0 to 15.
QString NibbleToBinary(const QString &digit);

// The OutputFlags byte with the low-digit bit of the given value (1, 2, 4 or 8) set or cleared, as
// two hexadecimal characters, worked as text: the low digit turned into binary
// characters, the bit's character replaced, turned back, the high digit unchanged.
QString FlagsWithBit(qint16 flags, int bitValue, bool set);

} // namespace EntryRules
