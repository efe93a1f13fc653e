/*
 * Turns the line's traffic into pieces for a view to append. Received, SentCommand and Typed each
 * build plain text and hand it to add, which splits it into lines and puts in the stamps. Two
 * flags outlive a call: whether the view stands at a line start, shared by all three, and whether
 * the last received character was a carriage return. Calls must therefore come in the order of the
 * traffic.
 */
#include "monitor/TerminalDisplay.h"

namespace {

QString Hex(QChar c)
{
    // Only the low byte is shown, padded to two digits: a line feed gives 0A.
    return QStringLiteral("%1").arg(c.unicode() & 0xFF, 2, 16, QChar(u'0')).toUpper();
}

} // namespace

void TerminalDisplay::SetOptions(const Options &options)
{
    options_ = options;
}

QString TerminalDisplay::StampText(const QTime &time)
{
    return u'[' + time.toString(QStringLiteral("HH:mm:ss.zzz")) + QStringLiteral("] ");
}

void TerminalDisplay::add(QList<Piece> &pieces, Piece::Kind kind, const QString &text, const QTime &time)
{
    // Text goes line by line, so that each line that starts gets its stamp.
    qsizetype at = 0;
    while (at < text.size()) {
        if (atLineStart_ && options_.timeStamps) pieces.append({Piece::Kind::Stamp, StampText(time)});
        const qsizetype end = text.indexOf(u'\n', at);
        const qsizetype next = end < 0 ? text.size() : end + 1;
        const QString part = text.mid(at, next - at);
        // Neighbouring text of one kind merges. With stamps on, "a", line feed, "b" at a line
        // start gives four pieces: stamp, first line, stamp, "b".
        if (!pieces.isEmpty() && pieces.back().kind == kind) pieces.back().text += part;
        else pieces.append({kind, part});
        atLineStart_ = end >= 0;
        at = next;
    }
}

QList<TerminalDisplay::Piece> TerminalDisplay::Received(const QString &chunk, const QTime &time)
{
    QString text;
    for (const QChar c : chunk) {
        const bool carriageReturn = c == u'\r';
        if (options_.hex) {
            text += Hex(c) + (carriageReturn ? u'\n' : u' ');
        } else if (carriageReturn) {
            text += u'\n';
        } else if (c == u'\n') {
            // The flag is kept between calls, so a carriage return ending one chunk and a line
            // feed opening the next still make one line break.
            if (!lastWasCarriageReturn_) text += u'\n';
        } else if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
            text += u'<' + Hex(c) + u'>';
        } else {
            text += c;
        }
        lastWasCarriageReturn_ = carriageReturn;
    }
    QList<Piece> pieces;
    add(pieces, Piece::Kind::Received, text, time);
    return pieces;
}

QList<TerminalDisplay::Piece> TerminalDisplay::SentCommand(const QString &command, const QTime &time)
{
    QList<Piece> pieces;
    if (!options_.sentShown || command.isEmpty()) return pieces;
    // Ends a half-filled line first, so that the command starts its own line and can get its own
    // stamp.
    if (!atLineStart_) add(pieces, Piece::Kind::Received, QStringLiteral("\n"), time);
    add(pieces, Piece::Kind::Sent, QStringLiteral("> ") + command + u'\n', time);
    return pieces;
}

QList<TerminalDisplay::Piece> TerminalDisplay::Typed(const QString &keys, const QTime &time)
{
    QList<Piece> pieces;
    if (!options_.sentShown) return pieces;
    QString text;
    for (const QChar c : keys) {
        if (c == u'\r') text += u'\n';
        else if (c.unicode() < 0x20 || c.unicode() == 0x7F) text += u'<' + Hex(c) + u'>';
        else text += c;
    }
    add(pieces, Piece::Kind::Sent, text, time);
    return pieces;
}
