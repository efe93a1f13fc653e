#pragma once
// How parameter values travel in the hexadecimal payload of the memory commands:
// two uppercase hexadecimal characters per byte, lowest address first; integers most
// significant byte first. Every decoder takes the characters that are there: a reply
// shorter than the field reads as the value of what it holds (nothing reads as 0), and
// characters that are not hexadecimal end the number, so no reply can make them fail.

#include <QChar>
#include <QString>
#include <QtGlobal>

namespace DeviceEncoding {

// The value in uppercase hexadecimal, padded with "0" to exactly 2 x bytes characters
// (300 in 2 bytes gives 012C).
QString EncodeInteger(qint64 value, int bytes);

// The first 2 x bytes characters read as one hexadecimal number: 1 and 2 bytes as a
// signed 16-bit value (8000 reads -32768), 4 bytes as a signed 32-bit value.
qint32 DecodeInteger(const QString &hex, int bytes);

// The decimal digit a byte's text carries in its second character; A to F, anything
// else and a missing character read as 0.
int DigitOfByte(const QString &byteText);

// The given number of bytes as character codes; a missing byte gives character 0.
QString DecodeCharacters(const QString &hex, int bytes);

// Each character's 8-bit code as two hexadecimal characters, then "00" bytes up to the
// given count ("GA" in 3 bytes gives 474100). Characters beyond the count are dropped.
QString EncodeCharacters(const QString &text, int bytes);

// The text up to its first zero character, as the dialog shows a character parameter.
QString TextBeforeZero(const QString &text);

// The bits of OutputFlags the program interprets; the other bits are kept as they are.
enum class OutputFlag : qint16 {
    PulseFromMInterval = 0x01, // 1: pulse output follows the measurement interval
    ErrorMessagesOff = 0x02,   // 1: the meter's error messages are disabled
};

bool HasFlag(qint16 flags, OutputFlag flag);
// The flags with one bit set or cleared and every other bit unchanged.
qint16 WithFlag(qint16 flags, OutputFlag flag, bool on);

} // namespace DeviceEncoding
