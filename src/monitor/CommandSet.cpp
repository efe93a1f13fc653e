/*
 * Builds the main window's menu bar and toolbar from two constant tables and keeps the resulting
 * actions in lookups by name and by key. The constructor builds both, then installs an event
 * filter on the whole application. A toolbar click goes out as ButtonClicked with the button's
 * key, and MenuForButton turns that key into the menu entry behind it. The enabled flags in the
 * tables are starting values; the filter asks the actions for their current state, so enabling or
 * disabling one also changes which keys are taken from the text boxes.
 */
#include "monitor/CommandSet.h"

#include "app/Icons.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace {

// One line of the menu bar. Depth 0 is a menu of the bar, 1 an entry of that menu,
// 2 an entry of the submenu above it. A null name is a separator line.
struct MenuLine
{
    // A line joins the latest menu built one depth up, so a parent must stand before its entries
    // in the table.
    int depth;
    const char *name;
    const char *caption;
    // Read for plain entries only; on a line that makes a menu or submenu, this and checkable have
    // no effect. Empty text means no shortcut.
    const char *shortcut;
    bool enabled;
    bool checkable;
    // Set on a depth 1 line that opens a submenu; the depth 2 lines after it land there.
    bool submenu;
};

constexpr MenuLine MenuBarLines[] = {
    {0, "mnuFile", "&File", "", true, false, false},
    {1, "mnuOpenLog", "&Open Log File...", "F2", true, false, false},
    {1, "mnuCloseLog", "&Close Log File", "Ctrl+F2", false, false, false},
    {1, nullptr, "-", "", true, false, false},
    {1, "mnuFileALogO", "Open D&ataLog File", "F3", true, false, false},
    {1, "mnuFileALogC", "Close Da&taLog File", "Ctrl+F3", false, false, false},
    {1, nullptr, "-", "", true, false, false},
    {1, "mnuOALF", "Download Flow Log", "F4", true, false, false},
    {1, nullptr, "-", "", true, false, false},
    {1, "mnuFileExit", "E&xit", "Ctrl+X", true, false, false},

    {0, "mnuCommands", "&Commands", "", true, false, false},
    {1, "mnuCommandsFlow", "&Flow", "Ctrl+F", true, false, false},
    {1, nullptr, "-", "", true, false, false},
    {1, "mnuAutoS", "&Update", "Ctrl+U", true, true, false},

    {0, "mnuPort", "Comm&Port", "", true, false, false},
    {1, "mnuOpen", "Port &Open", "Ctrl+M", true, true, false},
    {1, nullptr, "-", "", true, false, false},
    {1, "mnuMonitor", "&Monitor", "Ctrl+R", true, true, false},
    {1, nullptr, "-", "", true, false, false},
    {1, "mnuMSComm", "&Terminal", "", true, false, true},
    {2, "mnuStart", "&Open", "F1", true, false, false},
    {2, "mnuStop", "&Close", "Ctrl+F1", false, false, false},
    {1, nullptr, "-", "", true, false, false},
    {1, "mnuProperties", "Properties...", "Ctrl+P", true, false, false},

    {0, "Device", "&Device", "", true, false, false},
    {1, "mnuDeviceSinhronize", "&Synchronize", "Ctrl+S", true, false, false},
    {1, "mnuDRec", "&Recorder", "", true, false, true},
    {2, "mnuDRecStart", "St&art", "F5", false, false, false},
    {2, "mnuDRecStop", "St&op", "Ctrl+F5", false, false, false},
    {1, nullptr, "-", "", true, false, false},
    {1, "mnuDProperties", "&Properties...", "Ctrl+D", true, false, false},

    {0, "mnuOptions", "&Options", "", true, false, false},
    {1, "mnuOptionsBackDoor", "&BackDoor", "Ctrl+B", true, false, false},
    {1, "mnuOptionsMemExport", "MEM &Export", "", true, false, false},
    {1, "mnuOptionsMemImport", "MEM &Import", "", true, false, false},
    {1, "mnuOptionsCalibrate", "Calibrate", "Ctrl+C", true, false, false},
    {1, "mnuOptionsView", "View Log File", "Ctrl+V", true, false, false},
    {1, "mnuOptionRescale", "Rescale", "Shift+Ctrl+F1", true, false, false},

    {0, "mnuHelp", "&Help", "", true, false, false},
    {1, "mnuHelpA", "&About", "Ctrl+L", true, false, false},
};

// One toolbar position; a null key is a separator. 'menu' is the entry the button
// does the work of.
struct ToolBarButton
{
    // Serves as icon key, object name, action data and ButtonClicked argument at once, so a change
    // here reaches all four.
    const char *key;
    const char *toolTip;
    const char *description;
    // Must equal a name in MenuBarLines, otherwise MenuForButton finds no action for the button.
    const char *menu;
    bool enabled;
};

// The close buttons and the recorder buttons start disabled like their menu entries:
// nothing is open or recording yet.
constexpr ToolBarButton ToolBarButtons[] = {
    {nullptr, nullptr, nullptr, nullptr, true},
    {"OpenLogFile", "Open Log File...", "Open Log File...", "mnuOpenLog", true},
    {"CloseLogFile", "Close Log File", "Close Log File", "mnuCloseLog", false},
    {nullptr, nullptr, nullptr, nullptr, true},
    {"ALogO", "Open Data Log File", "Open Data Log File", "mnuFileALogO", true},
    {"ALogC", "Close Data Log File", "Close Data Log File", "mnuFileALogC", false},
    {nullptr, nullptr, nullptr, nullptr, true},
    {"StartAS", "Start / Stop Update", "Start Update ", "mnuAutoS", true},
    {nullptr, nullptr, nullptr, nullptr, true},
    {"DialPhoneNumber", "Synchronize with Device", "Dial Phone Number...", "mnuDeviceSinhronize", true},
    {"HangUpPhone", "Open Back Door", "Hang Up Phone", "mnuOptionsBackDoor", true},
    {nullptr, nullptr, nullptr, nullptr, true},
    {"Properties", "COM Port Properties...", "Properties...", "mnuProperties", true},
    {nullptr, nullptr, nullptr, nullptr, true},
    {"TransmitTextFile", "Communication Monitor On/Off", "Transmit Text File...", "mnuMonitor", true},
    {nullptr, nullptr, nullptr, nullptr, true},
    {nullptr, nullptr, nullptr, nullptr, true},
    {nullptr, nullptr, nullptr, nullptr, true},
    {nullptr, nullptr, nullptr, nullptr, true},
    {"RStart", "Start Recorder", "Start Recorder", "mnuDRecStart", false},
    {"RStop", "Stop Recorder", "Stop Recorder ", "mnuDRecStop", false},
};

} // namespace

CommandSet::CommandSet(QMainWindow *window) : QObject(window), window_(window)
{
    BuildMenus();
    BuildToolBar();
    // The text boxes' standard editing keys would otherwise swallow the window's
    // Ctrl+C, Ctrl+V, Ctrl+X, Ctrl+S and Ctrl+P commands.
    qApp->installEventFilter(this);
}

void CommandSet::BuildMenus()
{
    // The latest menu made at each depth. For example, mnuMSComm fills levels[1], so mnuStart and
    // mnuStop are added to it; the depth 1 separator that follows goes to levels[0], back in the
    // CommPort menu.
    QMenu *levels[3] = {nullptr, nullptr, nullptr};
    for (const MenuLine &line : MenuBarLines) {
        if (!line.name) {
            // A separator needs depth 1 or more, since depth 0 would index before the array.
            levels[line.depth - 1]->addSeparator();
            continue;
        }
        const QString name = QString::fromLatin1(line.name);
        const QString caption = QString::fromLatin1(line.caption);
        QAction *action = nullptr;
        if (line.depth == 0 || line.submenu) {
            QMenu *menu = line.depth == 0 ? window_->menuBar()->addMenu(caption)
                                          : levels[line.depth - 1]->addMenu(caption);
            menu->setObjectName(name);
            levels[line.depth] = menu;
            // A menu is represented by its own action, so menus and submenus can be looked up and
            // disabled by name like plain entries.
            action = menu->menuAction();
        } else {
            action = levels[line.depth - 1]->addAction(caption);
            action->setShortcut(QKeySequence(QString::fromLatin1(line.shortcut)));
            action->setShortcutContext(Qt::WindowShortcut);
            action->setCheckable(line.checkable);
        }
        action->setObjectName(name);
        action->setEnabled(line.enabled);
        // Separators never get here, so the lookup holds named lines only. A repeated name would
        // replace the earlier action.
        menus_.insert(name, action);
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

    for (const ToolBarButton &button : ToolBarButtons) {
        if (!button.key) {
            toolBar_->addSeparator();
            continue;
        }
        const QString key = QString::fromLatin1(button.key);
        QAction *action = toolBar_->addAction(Icons::ToolbarIcon(key), QString::fromLatin1(button.toolTip));
        action->setObjectName(key);
        action->setData(key);
        action->setToolTip(QString::fromLatin1(button.toolTip));
        action->setStatusTip(QString::fromLatin1(button.description));
        action->setWhatsThis(QString::fromLatin1(button.description));
        action->setEnabled(button.enabled);
        // The key is captured by value because the loop's variable is gone by the time of a click.
        // The button does not trigger its menu entry itself; that is left to whoever receives the
        // signal.
        connect(action, &QAction::triggered, this, [this, key] { emit ButtonClicked(key); });
        buttons_.insert(key, action);
    }
}

// Null for a name that is not in the table, so a mistyped name shows up only when the result is
// used.
QAction *CommandSet::Menu(const QString &name) const
{
    return menus_.value(name);
}

QAction *CommandSet::Button(const QString &key) const
{
    return buttons_.value(key);
}

// Goes by the table, not by the key's wording: "HangUpPhone" gives mnuOptionsBackDoor. An unknown
// key gives null, and separators are skipped because they have no key to compare.
QAction *CommandSet::MenuForButton(const QString &key) const
{
    for (const ToolBarButton &button : ToolBarButtons) {
        if (button.key && key == QLatin1String(button.key)) return Menu(QString::fromLatin1(button.menu));
    }
    return nullptr;
}

// Reads the shortcuts from the actions themselves rather than from the table, so a shortcut
// changed at run time counts at once.
bool CommandSet::IsWindowShortcut(const QKeyCombination &keys) const
{
    for (QAction *action : menus_) {
        const QKeySequence shortcut = action->shortcut();
        // The count test must come first: menus and entries without a shortcut have an empty
        // sequence with no element 0. A disabled entry does not claim its key, so Ctrl+F2 stays
        // with the focused widget until mnuCloseLog is enabled.
        if (shortcut.count() == 1 && shortcut[0] == keys && action->isEnabled()) return true;
    }
    return false;
}

bool CommandSet::eventFilter(QObject *watched, QEvent *event)
{
    // Before a key becomes a shortcut, the focused widget and its parents are asked
    // whether they want it (ShortcutOverride). A text box says yes to its editing
    // keys. For keys that are an enabled command of this window, the question is
    // answered "no" on every widget of the window, so the command runs.
    if (event->type() != QEvent::ShortcutOverride) return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    // The filter sees events for the whole application. A dialog is a window of its own, so Ctrl+C
    // in its text boxes still copies even though it is the Calibrate command here.
    if (!widget || widget->window() != window_) return false;
    auto *keyEvent = static_cast<QKeyEvent *>(event);
    if (!IsWindowShortcut(keyEvent->keyCombination())) return false;
    // Both steps are needed: ignore leaves the key unclaimed, so Qt goes on to try it as a
    // shortcut, and returning true keeps the event from the text box, which would accept it.
    keyEvent->ignore();
    return true;
}
