#pragma once
// The main window's command set: the whole menu bar and the toolbar tbrToolBar, built
// onto a QMainWindow from the tables of Commands. Menu entries are QActions named as in the window's design
// (mnuOpenLog, mnuFileExit, ...); toolbar buttons are QActions named by their key
// ("OpenLogFile", ...). The window connects the menu actions' triggered() signals to
// its routines and dispatches toolbar clicks by key through MenuForButton.
//
// Menu shortcuts win over the standard editing keys of text boxes inside the window
// (Ctrl+C, Ctrl+V, Ctrl+X, ...): while an entry with that shortcut is enabled, a text
// box of this window does not claim the key, so the command runs.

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

    // A menu entry or a menu (whose menuAction() is returned) by design name, e.g.
    // "mnuOpenLog", "mnuMSComm", "Device"; nullptr for an unknown name.
    QAction *Menu(const QString &name) const;
    QAction *Menu(Command command) const;
    QAction *Button(ToolButton button) const;
    // A toolbar button by key, e.g. "OpenLogFile"; nullptr for an unknown key.
    QAction *Button(const QString &key) const;
    // The menu entry a toolbar key stands for (exact, case-sensitive); nullptr for a
    // key that matches none. The window runs the routine it connected to that entry:
    // it should not call trigger() on it, which does nothing while the entry is
    // disabled (the Recorder entries start so) and flips a check mark.
    QAction *MenuForButton(const QString &key) const;

    QToolBar *ToolBar() const { return toolBar_; }

signals:
    // Every toolbar click, with the button's key.
    void ButtonClicked(const QString &key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildMenus();
    void BuildToolBar();
    bool IsWindowShortcut(const QKeyCombination &keys) const;

    QMainWindow *window_;
    QToolBar *toolBar_ = nullptr;
    QHash<QString, QAction *> menus_;
    QHash<QString, QAction *> buttons_;
    QHash<Command, QAction *> byCommand_;
    QHash<ToolButton, QAction *> byButton_;
};
