/*
 * Tells whether a focused widget can use a standard editing key at this moment. Of turns a key
 * event into a Key, and FieldTakes weighs that key against what Look finds in the widget and
 * whether the clipboard holds text. Terminal panes follow rules of their own; they are known by a
 * dynamic property that MarkTerminal sets. ClipboardAsKeys prepares the bytes for a paste into
 * such a pane.
 */
#include "program/ui/EditingKeys.h"

#include <QAbstractSpinBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

constexpr const char *TerminalProperty = "kavrinTerminalPane";

bool ClipboardHasText()
{
    return !QGuiApplication::clipboard()->text().isEmpty();
}

// What a text widget offers: whether it has a selection and whether it can be edited.
struct Field
{
    bool text = false;
    bool selection = false;
    bool editable = false;
};

// Any other widget, or a combo box without a line edit, gives a Field that is false throughout, so
// FieldTakes refuses the key.
Field Look(const QWidget *widget)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(widget)) {
        // A password box copies nothing, as its own menu shows.
        const bool hidden = line->echoMode() != QLineEdit::Normal;
        return {true, line->hasSelectedText() && !hidden, !line->isReadOnly()};
    }
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(widget))
        return {true, plain->textCursor().hasSelection(), !plain->isReadOnly()};
    if (const auto *rich = qobject_cast<const QTextEdit *>(widget))
        return {true, rich->textCursor().hasSelection(), !rich->isReadOnly()};
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return {bool(label->textInteractionFlags() & Qt::TextSelectableByMouse), label->hasSelectedText(), false};
    if (const auto *combo = qobject_cast<const QComboBox *>(widget); combo && combo->lineEdit())
        return Look(combo->lineEdit());
    if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(widget)) {
        // QAbstractSpinBox keeps lineEdit() protected, so its edit is looked up as a child.
        const auto *line = spin->findChild<QLineEdit *>();
        return line ? Look(line) : Field{};
    }
    return {};
}

} // namespace

namespace EditingKeys {

Key Of(const QKeyEvent &event)
{
    if (event.matches(QKeySequence::Copy)) return Key::Copy;
    if (event.matches(QKeySequence::Cut)) return Key::Cut;
    if (event.matches(QKeySequence::Paste)) return Key::Paste;
    if (event.matches(QKeySequence::SelectAll)) return Key::SelectAll;
    return Key::None;
}

bool FieldTakes(const QWidget *field, Key key)
{
    if (!field || key == Key::None) return false;
    const Field look = Look(field);
    // Judged before the ordinary rules and without look.editable, so a read-only pane still takes
    // a paste.
    if (IsTerminal(field)) {
        if (key == Key::Copy) return look.selection;
        if (key == Key::Paste) return ClipboardHasText();
        return false; // its other keys are typed keys
    }
    if (!look.text) return false;
    switch (key) {
    case Key::Copy: return look.selection;
    case Key::Cut: return look.selection && look.editable;
    case Key::Paste: return look.editable && ClipboardHasText();
    // A read-only field leaves select-all to the window, even where its text can be selected.
    case Key::SelectAll: return look.editable;
    case Key::None: break;
    }
    return false;
}

void MarkTerminal(QWidget *pane)
{
    pane->setProperty(TerminalProperty, true);
}

bool IsTerminal(const QWidget *widget)
{
    // A property that was never set reads as an invalid QVariant, which toBool gives as false.
    return widget && widget->property(TerminalProperty).toBool();
}

QByteArray ClipboardAsKeys()
{
    QString text = QGuiApplication::clipboard()->text();
    // Pairs go first: "a\r\nb" becomes "a\rb". With the single line feeds replaced first it would
    // become "a\r\rb", an extra Enter.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    text.replace(u'\n', u'\r');
    QByteArray keys;
    keys.reserve(text.size());
    // é (0xE9) goes in as one byte; € (0x20AC) is left out.
    for (const QChar c : std::as_const(text))
        if (c.unicode() <= 0xFF) keys.append(static_cast<char>(c.unicode()));
    return keys;
}

} // namespace EditingKeys
