#include "monitor/ui/TerminalPane.h"

#include "monitor/TerminalText.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

void TerminalPane::ShowReceivedText(const QString &chunk)
{
    // Keys typed with local echo (or while the port is closed) go straight into the
    // widget; the pane's text is what it shows, so take those edits over first.
    const QString shownNow = pane_->toPlainText();
    if (shownNow != QString(text_).remove(u'\r'))
        text_ = QString(shownNow).replace(u'\n', QStringLiteral("\r\n"));
    text_ = TerminalText::Received(text_, chunk);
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
