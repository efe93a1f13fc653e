/*
 * Turns numbers and text into the hexadecimal payload of the memory commands and back, and tests
 * or changes single flag bits. NumberText does the number conversion; the functions here add byte
 * counts, sign and padding. They share no state, so they can be called in any order.
 */
#include "device/DeviceEncoding.h"

#include "common/NumberText.h"

namespace DeviceEncoding {

QString EncodeInteger(qint64 value, int bytes)
{
    return NumberText::HexPad(value, bytes);
}

qint32 DecodeInteger(const QString &hex, int bytes)
{
    // One byte stays positive after the 16-bit cast (FF gives 255), while two bytes take the sign:
    // FFFF gives -1.
    const qint32 value = NumberText::HexValue(hex.left(2 * bytes));
    // 1- and 2-byte parameters are kept as 16-bit fields.
    return bytes <= 2 ? static_cast<qint16>(value) : value;
}

int DigitOfByte(const QString &byteText)
{
    if (byteText.size() < 2) return 0;
    const char16_t c = byteText[1].unicode();
    return (c >= u'0' && c <= u'9') ? c - u'0' : 0;
}

QString DecodeCharacters(const QString &hex, int bytes)
{
    QString text;
    text.reserve(bytes);
    for (int i = 0; i < bytes; ++i) {
        const int code = NumberText::HexValue(hex.mid(2 * i, 2));
        text.append(QChar(code & 0xFF));
    }
    return text;
}

QString EncodeCharacters(const QString &text, int bytes)
{
    // Character codes are 8-bit, one byte per character, as on the line.
    const QByteArray codes = text.left(bytes).toLatin1();
    QString hex;
    // Without the quint8 cast a code such as E9 would turn negative where char is signed.
    for (char code : codes) hex += NumberText::HexPad(static_cast<quint8>(code), 1);
    for (int i = codes.size(); i < bytes; ++i) hex += QLatin1String("00");
    return hex;
}

QString TextBeforeZero(const QString &text)
{
    const qsizetype zero = text.indexOf(QChar(0));
    return zero < 0 ? text : text.left(zero);
}

bool HasFlag(qint16 flags, OutputFlag flag)
{
    return (flags & static_cast<qint16>(flag)) != 0;
}

qint16 WithFlag(qint16 flags, OutputFlag flag, bool on)
{
    const qint16 bit = static_cast<qint16>(flag);
    return static_cast<qint16>(on ? (flags | bit) : (flags & ~bit));
}

} // namespace DeviceEncoding
