#include "monitor/TerminalPane.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

namespace {
constexpr int MaxPaneLength = 16000;
constexpr int CutLength = 4096;
constexpr QChar Backspace = QChar(8);
} // namespace

QString TerminalPane::Received(const QString &pane, const QString &chunk)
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

void TerminalPane::ShowReceivedText(const QString &chunk)
{
    // Keys typed with local echo (or while the port is closed) go straight into the
    // widget; the pane's text is what it shows, so take those edits over first.
    const QString shownNow = pane_->toPlainText();
    if (shownNow != QString(text_).remove(u'\r'))
        text_ = QString(shownNow).replace(u'\n', QStringLiteral("\r\n"));
    text_ = Received(text_, chunk);
    // The widget keeps lines apart by itself: carriage return and line feed are one
    // line break there.
    QString shown = text_;
    shown.remove(u'\r');
    pane_->setPlainText(shown);
    pane_->moveCursor(QTextCursor::End);
    pane_->verticalScrollBar()->setValue(pane_->verticalScrollBar()->maximum());
}

void TerminalPane::Clear()
{
    text_.clear();
    pane_->clear();
}
