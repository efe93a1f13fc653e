/*
 * Resolves backspaces and line ends within a chunk without looking at the pane, and leaves a flag
 * for Apply where a backspace reaches back beyond the chunk.
 */
#include "monitor/TerminalText.h"

namespace {
constexpr QChar Backspace = QChar(8);
} // namespace

namespace TerminalText {

Filtered Filter(const QString &chunk)
{
    Filtered filtered;
    // Most chunks hold no control character of the rule: they pass as they are.
    if (!chunk.contains(Backspace) && !chunk.contains(u'\n') && !chunk.contains(u'\r')) {
        filtered.text = chunk;
        return filtered;
    }
    QString add = chunk;
    for (qsizetype at = add.indexOf(Backspace); at >= 0; at = add.indexOf(Backspace)) {
        if (at == 0) {
            filtered.replacesLast = true;
            add.remove(0, 1);
        } else {
            // Takes the backspace and the character before it: a, b, backspace, backspace, c
            // becomes a, backspace, c and then c.
            add.remove(at - 1, 2);
        }
    }
    // Must come before the replacement, or it would take out the line feeds put in there.
    add.remove(u'\n');
    add.replace(u'\r', QStringLiteral("\r\n"));
    filtered.text = std::move(add);
    return filtered;
}

Change Apply(QString &pane, const Filtered &filtered)
{
    Change change;
    qsizetype cut = 0;
    // The length is measured before the new text is added: 20100 characters lose 8192, since one
    // cut would still leave 16004.
    for (qsizetype left = pane.size(); left > MaxPaneLength; left -= CutLength) cut += CutLength;
    if (cut > 0) {
        change.cut = pane.left(cut);
        pane.remove(0, cut);
    }
    if (filtered.replacesLast && !pane.isEmpty()) {
        change.removedLast = true;
        change.removed = pane.back();
        pane.chop(1);
    }
    pane += filtered.text;
    return change;
}

QString Received(const QString &pane, const QString &chunk)
{
    QString text = pane;
    Apply(text, Filter(chunk));
    return text;
}

} // namespace TerminalText
