#pragma once
// The main window's commands as data: every menu, menu entry and toolbar button with
// its design name, caption, shortcut, start state and what live update does to it.
// The command set builds the menu bar and the toolbar from these tables; the window
// binds routines to the typed keys.

#include <QList>
#include <QMetaType>
#include <QString>

enum class Command {
    mnuFile, mnuOpenLog, mnuCloseLog, mnuFileALogO, mnuFileALogC, mnuOALF, mnuFileReport, mnuFileExit,
    mnuCommands, mnuCommandsFlow, mnuAutoS,
    mnuPort, mnuOpen, mnuMonitor, mnuMSComm, mnuStart, mnuStop, mnuProperties,
    Device, mnuDeviceSinhronize, mnuDRec, mnuDRecStart, mnuDRecStop, mnuDProperties,
    mnuOptions, mnuOptionsBackDoor, mnuOptionsMemExport, mnuOptionsMemImport, mnuOptionsCalibrate,
    mnuOptionsView, mnuOptionRescale, mnuOptionsCompare,
    mnuHelp, mnuHelpA,
    mnuCsvLogO, mnuCsvLogC, mnuCaptureO, mnuCaptureC, mnuTrend, mnuTermStamps, mnuTermSent, mnuTermHex,
};

enum class ToolButton {
    OpenLogFile, CloseLogFile, ALogO, ALogC, StartAS, DialPhoneNumber, HangUpPhone, Properties,
    TransmitTextFile, RStart, RStop,
};

// What Update does to a command while it polls the meter.
enum class DuringUpdate {
    Stays,          // unchanged
    Off,            // disabled, enabled again when Update stops
    OffRemembered,  // disabled, then back to its remembered state (the file commands)
};

namespace Commands {

// One line of the menu bar. Depth 0 is a menu of the bar, 1 an entry of that menu,
// 2 an entry of the submenu above it.
struct MenuLine
{
    bool separator;
    Command id;
    int depth;
    QString name;
    QString caption;
    QString shortcut;
    bool enabledAtStart;
    bool checkable;
    bool submenu;
    DuringUpdate duringUpdate;
};

// One toolbar position; `command` is the menu entry whose work the button does.
struct ButtonLine
{
    bool separator;
    ToolButton id;
    QString key;
    QString toolTip;
    QString description;
    Command command;
    bool enabledAtStart;
    DuringUpdate duringUpdate;
};

const QList<MenuLine> &MenuBar();
const QList<ButtonLine> &ToolBar();

// The line of a command or button; a key without a line fails loudly.
const MenuLine &Of(Command command);
const ButtonLine &Of(ToolButton button);

} // namespace Commands

// Commands and buttons travel in signals and in tests' tables of cases.
Q_DECLARE_METATYPE(Command)
Q_DECLARE_METATYPE(ToolButton)
