#pragma once
// Which of the standard editing keys (copy, cut, paste, select all) a focused text
// field can act on now. A field that can act on one keeps the key; one that cannot
// (nothing selected to copy or cut, a read-only field asked to paste) leaves it to the
// window's command of the same shortcut, so Ctrl+C copies a selection and otherwise
// calibrates, as the menu shows.
//
// A terminal pane is no ordinary text field: what it shows is the line's record, so it
// copies a selection but never cuts, and it "pastes" by sending the clipboard's text
// as typed keys (its own key handler does that), which it can do while the clipboard
// holds text.

#include <QKeySequence>

class QKeyEvent;
class QWidget;

namespace EditingKeys {

// The standard editing key an event is, if any.
enum class Key { None, Copy, Cut, Paste, SelectAll };
Key Of(const QKeyEvent &event);

// True when `field` (the focused widget) can act on `key` now.
bool FieldTakes(const QWidget *field, Key key);

// Marks a widget as a terminal pane (see above).
void MarkTerminal(QWidget *pane);
bool IsTerminal(const QWidget *widget);

// The clipboard's text as keys typed in a terminal would go: each line break as the
// carriage return Enter gives, characters beyond Latin-1 left out.
QByteArray ClipboardAsKeys();

} // namespace EditingKeys
