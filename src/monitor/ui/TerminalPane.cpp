#include "monitor/ui/TerminalPane.h"

#include "program/ui/EditingKeys.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

qsizetype ShownLength(const QString &text)
{
    return text.size() - text.count(u'\r');
}

QString Shown(QString text)
{
    return text.remove(u'\r');
}

} // namespace

TerminalPane::TerminalPane(QPlainTextEdit *pane, QObject *parent) : QObject(parent), pane_(pane)
{
    // A stream of hours would otherwise keep every change for undo.
    pane_->setUndoRedoEnabled(false);
    // Received text is laid out as it comes, without shaping: the pane's font needs
    // none.
    QFont font = pane_->font();
    font.setStyleStrategy(QFont::PreferNoShaping);
    pane_->setFont(font);
    // A flat scroll bar: it is redrawn with every frame of a stream.
    pane_->verticalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { background: #eef1f4; width: 14px; margin: 0; border: none; }"
        " QScrollBar::handle:vertical { background: #b4bdc7; min-height: 28px; margin: 2px 3px; border-radius: 4px; }"
        " QScrollBar::handle:vertical:hover { background: #98a3af; }"
        " QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; border: none; }"
        " QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }"));
    // It fills its own background: nothing behind it is painted with it.
    pane_->verticalScrollBar()->setAutoFillBackground(true);
    connect(pane_->document(), &QTextDocument::contentsChange, this, [this](int, int removed, int added) {
        if (!syncing_ && (removed > 0 || added > 0)) localEdit_ = true;
    });
    pane_->installEventFilter(this);
    pane_->viewport()->installEventFilter(this);
    EditingKeys::MarkTerminal(pane_);
    pane_->setTabChangesFocus(true);
    shownLength_ = pane_->document()->characterCount() - 1;
}

void TerminalPane::takeLocalEdits()
{
    if (!localEdit_) return;
    // Keys typed with local echo (or while the port is closed) went straight into
    // the widget; the pane's text is what it shows.
    Flush();
    text_ = pane_->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
    shownLength_ = pane_->document()->characterCount() - 1;
    localEdit_ = false;
}

void TerminalPane::Show(const QList<TerminalText::Filtered> &chunks)
{
    takeLocalEdits();
    for (const TerminalText::Filtered &filtered : chunks) take(filtered);
    Flush();
}

void TerminalPane::take(const TerminalText::Filtered &filtered)
{
    const TerminalText::Change change = TerminalText::Apply(text_, filtered);

    if (!change.cut.isEmpty()) {
        qsizetype cut = ShownLength(change.cut);
        const qsizetype kept = shownLength_ - cutShown_ - removeShown_;
        if (cut <= kept) {
            cutShown_ += cut;
        } else {
            // The cut reaches into text the widget has not shown yet.
            cutShown_ += kept;
            append_.remove(0, cut - kept);
        }
    }
    if (change.removedLast && change.removed != u'\r') {
        if (!append_.isEmpty()) append_.chop(1);
        else if (shownLength_ - cutShown_ - removeShown_ > 0) ++removeShown_;
    }
    append_ += Shown(filtered.text);
    pending_ = true;
}

void TerminalPane::ShowReceivedText(const QString &chunk)
{
    Show({TerminalText::Filter(chunk)});
}

void TerminalPane::Flush()
{
    // A pane hidden in its window (the panel view) is brought up to date when it is
    // shown.
    if (!pending_ || (!pane_->isVisible() && pane_->window()->isVisible())) return;
    syncing_ = true;
    QTextCursor cursor(pane_->document());
    cursor.beginEditBlock();
    if (cutShown_ > 0) {
        cursor.setPosition(0);
        cursor.setPosition(int(cutShown_), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    if (removeShown_ > 0) {
        const int end = pane_->document()->characterCount() - 1;
        cursor.setPosition(end - int(removeShown_));
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    cursor.movePosition(QTextCursor::End);
    if (!append_.isEmpty()) cursor.insertText(append_);
    cursor.endEditBlock();
    syncing_ = false;

    shownLength_ = pane_->document()->characterCount() - 1;
    cutShown_ = 0;
    removeShown_ = 0;
    append_.clear();
    pending_ = false;
    toEnd();
}

void TerminalPane::toEnd()
{
    // The caret moves along with text added where it stands; it is moved only when
    // the operator has put it elsewhere. The last line shows at the bottom.
    if (!pane_->textCursor().atEnd()) pane_->moveCursor(QTextCursor::End);
    QScrollBar *bar = pane_->verticalScrollBar();
    if (bar->value() != bar->maximum()) bar->setValue(bar->maximum());
}

void TerminalPane::Clear()
{
    syncing_ = true;
    pane_->clear();
    syncing_ = false;
    text_.clear();
    shownLength_ = 0;
    cutShown_ = 0;
    removeShown_ = 0;
    append_.clear();
    pending_ = false;
    localEdit_ = false;
}

bool TerminalPane::pasteAsKeys()
{
    // Each character goes as a typed one would; where it is not swallowed (local echo,
    // a closed port) the pane pastes the text itself.
    bool swallowed = true;
    for (const char c : EditingKeys::ClipboardAsKeys()) swallowed = keyHandler_(c) && swallowed;
    return swallowed;
}

bool TerminalPane::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        // What the operator edits is what is shown.
        Flush();
        if (watched != pane_ || !keyHandler_) break;
        const auto *key = static_cast<QKeyEvent *>(event);
        const EditingKeys::Key editing = EditingKeys::Of(*key);
        if (editing == EditingKeys::Key::Copy && pane_->textCursor().hasSelection()) break;
        if (editing == EditingKeys::Key::Paste) {
            if (!pasteAsKeys()) break;
            toEnd();
            return true;
        }
        // Tab goes on to the command line beside the pane.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) break;
        const QString text = key->text();
        if (text.size() != 1 || text[0].unicode() > 0xFF) break;
        if (keyHandler_(static_cast<char>(text[0].unicode()))) {
            toEnd();
            return true;
        }
        break;
    }
    case QEvent::Show:
        if (watched == pane_) Flush();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::InputMethod:
    case QEvent::Drop:
    case QEvent::ContextMenu:
        Flush();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
