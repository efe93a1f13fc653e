/*
 * Keeps a second text view over the terminal pane and fills it with the traffic as the display
 * options shape it. Traffic is recorded even while no option is on, so switching one on can replay
 * what came before. Live text passes through display_ into pending_, and Flush moves it from there
 * into the view, by timer for received text and at once for sent text. The event filter keeps the
 * view's size, palette and focus in step with the pane and passes keys back to it.
 */
#include "monitor/ui/TerminalOptionsView.h"

#include "common/Timing.h"

#include "program/ui/EditingKeys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCharFormat>
#include <QTextCursor>
#include <utility>

namespace {

// Lightness runs from 0 to 255, so 128 splits the scale in half: a white base gives 255 and counts
// as light.
bool Dark(const QPalette &palette)
{
    return palette.color(QPalette::Base).lightness() < 128;
}

QTextCharFormat Format(const QPalette &palette, TerminalDisplay::Piece::Kind kind)
{
    const bool dark = Dark(palette);
    QTextCharFormat format;
    format.setBackground(palette.color(QPalette::Base));
    switch (kind) {
    case TerminalDisplay::Piece::Kind::Received:
        format.setForeground(palette.color(QPalette::Text));
        break;
    case TerminalDisplay::Piece::Kind::Sent:
        // Warm, against the pane's blue received text.
        format.setForeground(dark ? QColor(0xff, 0xb8, 0x6c) : QColor(0xa0, 0x40, 0x00));
        break;
    case TerminalDisplay::Piece::Kind::Stamp:
        format.setForeground(dark ? QColor(0x9a, 0xa4, 0xae) : QColor(0x5a, 0x63, 0x6d));
        break;
    }
    return format;
}

} // namespace

// The view is a child of the pane: it is deleted with it, and the pane's rect, starting at 0,0,
// serves directly as its geometry.
TerminalOptionsView::TerminalOptionsView(QPlainTextEdit *pane, QObject *parent)
    : QObject(parent), pane_(pane), view_(new QPlainTextEdit(pane))
{
    view_->setObjectName(QStringLiteral("txtTermOptions"));
    view_->setReadOnly(true);
    view_->setUndoRedoEnabled(false);
    view_->setMaximumBlockCount(MaxLines);
    view_->setFont(pane_->font());
    view_->setPalette(pane_->palette());
    view_->setGeometry(pane_->rect());
    view_->hide();
    view_->installEventFilter(this);
    pane_->installEventFilter(this);
    frame_.setSingleShot(true);
    connect(&frame_, &QTimer::timeout, this, &TerminalOptionsView::Flush);
    EditingKeys::MarkTerminal(view_);
}

void TerminalOptionsView::SetOptions(const TerminalDisplay::Options &options)
{
    // What is already there is shown again the new way, and the view goes on from
    // where that leaves it.
    display_ = TerminalDisplay();
    // The options go into a fresh display before the replay, so nothing carried over from earlier
    // text affects the result.
    display_.SetOptions(options);
    view_->clear();
    pending_.clear(); // the replay holds it too
    if (options.Any()) {
        take(traffic_.Replay(display_));
        Flush();
    }
    view_->setVisible(options.Any());
    // Focus moves only if the pane had it, so switching an option does not take it from another
    // control.
    if (options.Any() && pane_->hasFocus()) view_->setFocus();
}

void TerminalOptionsView::Received(const QString &chunk)
{
    // One clock reading serves both the record and the live display, so the two cannot differ in
    // time.
    const QTime now = QTime::currentTime();
    traffic_.Add(TerminalTraffic::Kind::Received, chunk, now);
    if (display_.CurrentOptions().Any()) take(display_.Received(chunk, now));
}

void TerminalOptionsView::SentCommand(const QString &command)
{
    const QTime now = QTime::currentTime();
    traffic_.Add(TerminalTraffic::Kind::SentCommand, command, now);
    if (!display_.CurrentOptions().Any()) return;
    take(display_.SentCommand(command, now));
    // Received text still waiting stands earlier in pending_, so this flush puts it in ahead of
    // the command.
    Flush();
}

void TerminalOptionsView::Typed(const QByteArray &keys)
{
    const QTime now = QTime::currentTime();
    // Latin-1 maps each byte to one character, whatever its value.
    const QString typed = QString::fromLatin1(keys);
    traffic_.Add(TerminalTraffic::Kind::Typed, typed, now);
    if (!display_.CurrentOptions().Any()) return;
    take(display_.Typed(typed, now));
    Flush();
}

void TerminalOptionsView::take(const QList<TerminalDisplay::Piece> &pieces)
{
    // The timer starts with the first piece of a batch; restarting it for each chunk would put the
    // display off for as long as a fast stream lasts.
    if (pending_.isEmpty() && !pieces.isEmpty() && !frame_.isActive()) frame_.start(Timing::TerminalFrameMs);
    for (const TerminalDisplay::Piece &piece : pieces) {
        // Neighbours of one kind are joined: received "AB", received "CD", then sent "X" become
        // two pieces, "ABCD" and "X", and so two insertions.
        if (!pending_.isEmpty() && pending_.back().kind == piece.kind) pending_.back().text += piece.text;
        else pending_.append(piece);
    }
}

void TerminalOptionsView::Flush()
{
    frame_.stop();
    if (pending_.isEmpty()) return;
    const QList<TerminalDisplay::Piece> pieces = std::exchange(pending_, {});
    // A separate cursor inserts the text, so a selection in the view is not replaced by it. The
    // edit block makes the batch one change to the layout.
    QTextCursor cursor(view_->document());
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    for (const TerminalDisplay::Piece &piece : pieces) cursor.insertText(piece.text, Format(view_->palette(), piece.kind));
    cursor.endEditBlock();
    QScrollBar *bar = view_->verticalScrollBar();
    bar->setValue(bar->maximum());
}

bool TerminalOptionsView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == pane_) {
        if (event->type() == QEvent::Resize) view_->setGeometry(pane_->rect());
        // A click or Tab that reaches the covered pane is passed on, so the view in sight holds
        // the focus.
        if (event->type() == QEvent::FocusIn && view_->isVisible()) view_->setFocus();
        if (event->type() == QEvent::PaletteChange) view_->setPalette(pane_->palette());
    } else if (watched == view_ && event->type() == QEvent::KeyPress) {
        // Typing is the pane's: it sends the key or shows it as it does without options.
        auto *key = static_cast<QKeyEvent *>(event);
        // What is selected here is copied from here.
        if (EditingKeys::Of(*key) == EditingKeys::Key::Copy && view_->textCursor().hasSelection()) return false;
        QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(), key->count());
        // sendEvent runs the pane's event filters too, so its key handler sees the key, and it
        // returns only when done, so a copy on the stack is enough.
        QCoreApplication::sendEvent(pane_, &copy);
        return true;
    }
    return QObject::eventFilter(watched, event);
}
