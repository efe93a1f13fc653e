#include "monitor/TerminalText.h"

namespace {
constexpr int MaxPaneLength = 16000;
constexpr int CutLength = 4096;
constexpr QChar Backspace = QChar(8);
} // namespace

QString TerminalText::Received(const QString &pane, const QString &chunk)
{
    QString text = pane.size() > MaxPaneLength ? pane.mid(CutLength) : pane;
    QString add = chunk;
    bool replaceLast = false;
    for (qsizetype at = add.indexOf(Backspace); at >= 0; at = add.indexOf(Backspace)) {
        if (at == 0) {
            replaceLast = replaceLast || !text.isEmpty();
            add.remove(0, 1);
        } else {
            add.remove(at - 1, 2);
        }
    }
    if (replaceLast) text.chop(1);
    add.remove(u'\n');
    add.replace(u'\r', QStringLiteral("\r\n"));
    return text + add;
}
