/*
 * Holds actions off by switching each one off again whenever it changes under the lock; widgets
 * are switched off once and not watched.
 */
#include "app/CommandLock.h"

#include <QAction>
#include <QWidget>

CommandLock::CommandLock(QList<QAction *> actions, QList<QWidget *> widgets, QObject *parent)
    : QObject(parent), actions_(std::move(actions)), widgets_(std::move(widgets))
{
    for (QAction *action : std::as_const(actions_)) {
        // Switching off emits changed again; that nested call finds the action disabled and stops.
        connect(action, &QAction::changed, this, [this, action] {
            if (locked_ && action->isEnabled()) action->setEnabled(false);
        });
    }
}

void CommandLock::Lock()
{
    locked_ = true;
    for (QAction *action : std::as_const(actions_)) action->setEnabled(false);
    // A widget switched off itself stays off while its parent is switched on.
    for (QWidget *widget : std::as_const(widgets_)) widget->setEnabled(false);
}

void CommandLock::Unlock()
{
    locked_ = false;
    // Widgets come back on even if they were off before Lock; actions stay off.
    for (QWidget *widget : std::as_const(widgets_)) widget->setEnabled(true);
}
