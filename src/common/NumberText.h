#pragma once
// Number and hexadecimal text rules shared by every part of the program.

#include <QString>
#include <QtGlobal>

namespace NumberText {

// The leading-number rule: blanks skipped, an optional sign, digits with an optional
// decimal point and exponent; the rest of the text is ignored; no number reads as 0.
double LeadingNumber(const QString &text);

// Rounds to the nearest integer, a half going to the even neighbour.
qint64 RoundHalfEven(double value);

// A stored numeric setting: leading number, rounded half to even, as a 16-bit value
// (values beyond the 16-bit range are clamped to it).
qint16 ToInt16(const QString &text);

// The meter's memory travels as upper-case hexadecimal: "0" to "9" and "A" to "F";
// its read-back of anything else never matches, so entries and files take only these.
bool IsUpperHexDigit(QChar c);
// Every character of the text is an upper-case hexadecimal digit (an empty text too).
bool IsUpperHexText(const QString &text);
// The text with its lower-case hexadecimal digits ("a" to "f") as upper case and
// every other character as it is: what a box of memory digits takes as typed.
QString UpperHexDigits(const QString &text);
// A hexadecimal digit's value, in either case (as the leading-number rule reads
// them); -1 for any other character.
int HexDigitValue(QChar c);

// Hexadecimal text read by the leading-number rule after a hexadecimal prefix: the
// leading hexadecimal digits are taken; up to four digits read as a signed 16-bit
// value, five to eight as a signed 32-bit value (FFFF gives -1, 00CA gives 202).
// Text without a leading hexadecimal digit reads as 0.
qint32 HexValue(const QString &text);

// Uppercase hexadecimal of the value's low 8 x bytes bits, padded with "0" on the
// left to exactly 2 x bytes characters (300 in 2 bytes gives 012C).
QString HexPad(qint64 value, int bytes);

// Uppercase hexadecimal with one "0" put in front when it is a single digit
// (used for byte counts: 4 gives 04, 16 gives 10).
QString HexCount(int count);

// Uppercase hexadecimal with one "0" put in front when it has fewer than four
// digits (used for log addresses shown to the operator: 0x200 gives 0200).
QString HexAddress(int address);

} // namespace NumberText
