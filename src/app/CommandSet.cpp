#include "app/CommandSet.h"

#include "program/ui/Icons.h"
#include "program/ui/EditingKeys.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

CommandSet::CommandSet(QMainWindow *window) : QObject(window), window_(window)
{
    BuildMenus();
    BuildToolBar();
    // The text boxes' standard editing keys would otherwise swallow the window's
    // Ctrl+C, Ctrl+V, Ctrl+X, Ctrl+S and Ctrl+P commands even where they have nothing
    // to act on.
    qApp->installEventFilter(this);
}

void CommandSet::BuildMenus()
{
    QMenu *levels[3] = {nullptr, nullptr, nullptr};
    for (const Commands::MenuLine &line : Commands::MenuBar()) {
        if (line.separator) {
            levels[line.depth - 1]->addSeparator();
            continue;
        }
        QAction *action = nullptr;
        if (line.depth == 0 || line.submenu) {
            QMenu *menu = line.depth == 0 ? window_->menuBar()->addMenu(line.caption)
                                          : levels[line.depth - 1]->addMenu(line.caption);
            menu->setObjectName(line.name);
            menu->setToolTipsVisible(true); // an entry off during Update says why
            levels[line.depth] = menu;
            action = menu->menuAction();
        } else {
            action = levels[line.depth - 1]->addAction(line.caption);
            action->setShortcut(QKeySequence(line.shortcut));
            action->setShortcutContext(Qt::WindowShortcut);
            action->setCheckable(line.checkable);
        }
        action->setObjectName(line.name);
        action->setEnabled(line.enabledAtStart);
        byCommand_.insert(line.id, action);
    }
}

void CommandSet::BuildToolBar()
{
    toolBar_ = new QToolBar(window_);
    toolBar_->setObjectName(QStringLiteral("tbrToolBar"));
    toolBar_->setMovable(false);
    toolBar_->setFloatable(false);
    toolBar_->setIconSize(QSize(24, 24));
    toolBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The toolbar is always shown: keep it out of the window's show/hide context menu.
    toolBar_->toggleViewAction()->setVisible(false);
    window_->addToolBar(Qt::TopToolBarArea, toolBar_);

    for (const Commands::ButtonLine &button : Commands::ToolBar()) {
        if (button.separator) {
            // Places without a button: a run of them is one gap, not a row of lines.
            const QList<QAction *> shown = toolBar_->actions();
            if (shown.isEmpty() || !shown.back()->isSeparator()) toolBar_->addSeparator();
            continue;
        }
        QAction *action = toolBar_->addAction(Icons::ToolbarIcon(button.id), button.toolTip);
        action->setObjectName(button.key);
        action->setToolTip(button.toolTip);
        action->setStatusTip(button.description);
        action->setWhatsThis(button.description);
        action->setEnabled(button.enabledAtStart);
        connect(action, &QAction::triggered, this, [this, id = button.id] { emit ButtonClicked(id); });
        byButton_.insert(button.id, action);
    }
}

QAction *CommandSet::Menu(Command command) const
{
    QAction *action = byCommand_.value(command);
    if (!action) qFatal("command %d is not in the menu bar", static_cast<int>(command));
    return action;
}

QAction *CommandSet::Button(ToolButton button) const
{
    QAction *action = byButton_.value(button);
    if (!action) qFatal("button %d is not on the toolbar", static_cast<int>(button));
    return action;
}

bool CommandSet::IsWindowShortcut(const QKeyCombination &keys) const
{
    for (QAction *action : byCommand_) {
        const QKeySequence shortcut = action->shortcut();
        if (shortcut.count() == 1 && shortcut[0] == keys && action->isEnabled()) return true;
    }
    return false;
}

bool CommandSet::eventFilter(QObject *watched, QEvent *event)
{
    // Before a key becomes a shortcut, the focused widget is asked whether it wants it
    // (ShortcutOverride). A text field that can act on an editing key now (a selection
    // to copy, an editable field to paste into) keeps it; otherwise, for keys that are
    // an enabled command of this window, the answer is "no", so the command runs.
    if (event->type() != QEvent::ShortcutOverride) return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != window_) return false;
    auto *keyEvent = static_cast<QKeyEvent *>(event);
    if (EditingKeys::FieldTakes(widget, EditingKeys::Of(*keyEvent))) {
        keyEvent->accept();
        return true;
    }
    if (!IsWindowShortcut(keyEvent->keyCombination())) return false;
    keyEvent->ignore();
    return true;
}
