#pragma once
// The main window's command set: the whole menu bar and the toolbar tbrToolBar, built
// onto a QMainWindow from the tables of Commands. Menu entries are QActions named as in the window's design
// (mnuOpenLog, mnuFileExit, ...); toolbar buttons are QActions named by their key
// ("OpenLogFile", ...). The window connects the menu actions' triggered() signals to
// its routines; a toolbar click comes with its button, whose line names the entry it
// stands for.
//
// The standard editing keys of a text box inside the window (Ctrl+C, Ctrl+V, Ctrl+X)
// edit where the box can act on them now (EditingKeys); elsewhere, and while an entry
// with that shortcut is enabled, a text box of this window does not claim the key, so
// the command runs. Other shortcuts (Ctrl+S, Ctrl+P, ...) are always the window's.

#include "program/Commands.h"

#include <QHash>
#include <QObject>
#include <QString>

class QAction;
class QMainWindow;
class QToolBar;

class CommandSet : public QObject
{
    Q_OBJECT
public:
    explicit CommandSet(QMainWindow *window);

    // A menu entry or a menu (whose menuAction() is returned), named as in the
    // window's design (mnuOpenLog, mnuMSComm, Device, ...).
    QAction *Menu(Command command) const;
    // A toolbar button, named by its key (OpenLogFile, ...).
    QAction *Button(ToolButton button) const;

    QToolBar *ToolBar() const { return toolBar_; }

signals:
    // Every toolbar click, with its button.
    void ButtonClicked(ToolButton button);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildMenus();
    void BuildToolBar();
    bool IsWindowShortcut(const QKeyCombination &keys) const;

    QMainWindow *window_;
    QToolBar *toolBar_ = nullptr;
    QHash<Command, QAction *> byCommand_;
    QHash<ToolButton, QAction *> byButton_;
};
