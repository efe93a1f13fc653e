/*
 * Turns Return and keypad Enter on a focused, enabled push button into a click, through an event
 * filter on the whole application.
 */
#include "app/EnterPressesButtons.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

EnterPressesButtons::EnterPressesButtons(QObject *parent) : QObject(parent)
{
    qApp->installEventFilter(this);
}

bool EnterPressesButtons::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress) return false;
    auto *button = qobject_cast<QPushButton *>(watched);
    if (!button || !button->hasFocus() || !button->isEnabled() || !button->isVisible()) return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    // Keypad Enter carries KeypadModifier, so that bit is masked out; Ctrl+Enter passes on
    // unhandled.
    if (key->modifiers() & ~Qt::KeypadModifier) return false;
    // A held key presses once.
    if (!key->isAutoRepeat()) button->click();
    return true;
}
