#pragma once
// The text the simulator streams with --stream: numbered lines of printable text,
// each ended by carriage return and line feed, then one closing line. Whoever
// receives it can check it line by line against the same lines.

#include <QByteArray>
#include <QtGlobal>

namespace TextStream {

// The character that starts the stream (STX), as a terminal would type it.
inline constexpr char StartCharacter = 0x02;

// Line `index` (from 0): six digits, a blank, a fixed text, CR LF.
inline QByteArray Line(qint64 index)
{
    return QByteArray::number(index).rightJustified(6, '0')
           + " flow 6.50 L/s  total 000123.4  ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz\r\n";
}

// The line after the last one.
inline QByteArray End()
{
    return QByteArrayLiteral("-- end of stream --\r\n");
}

} // namespace TextStream
