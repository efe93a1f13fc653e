/*
 * Holds the menu bar and the toolbar as two ordered tables and finds a line by its key. Small
 * builder functions fill the rows, with defaults for the rare fields, and each table is built at
 * its first use and then kept unchanged. Separators sit in the same lists as real lines and carry
 * a borrowed key, so code that walks a table has to test the separator flag before it trusts the
 * id.
 */
#include "program/Commands.h"

#include <QtGlobal>

namespace Commands {
namespace {

using U = DuringUpdate;

// The defaults describe a plain entry that Update leaves alone. As they are positional, a
// checkable entry must spell out its Update mark first, and a submenu head both the mark and the
// checkable flag.
MenuLine Line(Command id, const char *name, int depth, const char *caption, const char *shortcut, bool enabled,
              U duringUpdate = U::Stays, bool checkable = false, bool submenu = false)
{
    return {false, id, depth, QString::fromLatin1(name), QString::fromLatin1(caption), QString::fromLatin1(shortcut),
            enabled, checkable, submenu, duringUpdate};
}

MenuLine Separator(int depth)
{
    // mnuFile only fills the id field here; it does not tie the separator to that menu.
    return {true, Command::mnuFile, depth, {}, QStringLiteral("-"), {}, true, false, false, U::Stays};
}

// The design names are the enumerators' names.
#define KAVRIN_LINE(id, ...) Line(Command::id, #id, __VA_ARGS__)

// Row order is menu order, and a row's parent is given by position alone: the nearest row above
// with a smaller depth. mnuTermHex at depth 2 thus belongs to mnuMSComm, and moving a row can
// silently move it to another menu.
QList<MenuLine> BuildMenuBar()
{
    // mnuAutoS must keep the Stays mark, or Update would disable the very entry that stops it.
    // Under mnuMSComm only the submenu's head is marked Off; its entries are Stays, so ForUpdate
    // leaves their own states alone. In each open and close pair the close entry starts disabled.
    // An empty shortcut means the entry has none.
    return {
        KAVRIN_LINE(mnuFile, 0, "&File", "", true),
        KAVRIN_LINE(mnuOpenLog, 1, "&Open Log File...", "F2", true, U::OffRemembered),
        KAVRIN_LINE(mnuCloseLog, 1, "&Close Log File", "Ctrl+F2", false, U::OffRemembered),
        Separator(1),
        KAVRIN_LINE(mnuFileALogO, 1, "Open D&ataLog File", "F3", true, U::OffRemembered),
        KAVRIN_LINE(mnuFileALogC, 1, "Close Da&taLog File", "Ctrl+F3", false, U::OffRemembered),
        KAVRIN_LINE(mnuCsvLogO, 1, "Open CS&V Reading Log...", "", true),
        KAVRIN_LINE(mnuCsvLogC, 1, "Close CSV Readin&g Log", "", false),
        KAVRIN_LINE(mnuCaptureO, 1, "Open Ca&pture Log...", "", true),
        KAVRIN_LINE(mnuCaptureC, 1, "Close Capt&ure Log", "", false),
        Separator(1),
        KAVRIN_LINE(mnuOALF, 1, "Download Flow Log", "F4", true, U::OffRemembered),
        KAVRIN_LINE(mnuFileReport, 1, "Commissioning Report...", "", true),
        Separator(1),
        KAVRIN_LINE(mnuFileExit, 1, "E&xit", "Ctrl+X", true),

        KAVRIN_LINE(mnuCommands, 0, "&Commands", "", true),
        KAVRIN_LINE(mnuCommandsFlow, 1, "&Flow", "Ctrl+F", true),
        Separator(1),
        KAVRIN_LINE(mnuAutoS, 1, "&Update", "Ctrl+U", true, U::Stays, true),
        KAVRIN_LINE(mnuTrend, 1, "&Trend", "Ctrl+T", true, U::Stays, true),

        KAVRIN_LINE(mnuPort, 0, "Comm&Port", "", true),
        KAVRIN_LINE(mnuOpen, 1, "Port &Open", "Ctrl+M", true, U::Off, true),
        Separator(1),
        KAVRIN_LINE(mnuMonitor, 1, "&Monitor", "Ctrl+R", true, U::Stays, true),
        Separator(1),
        KAVRIN_LINE(mnuMSComm, 1, "&Terminal", "", true, U::Off, false, true),
        KAVRIN_LINE(mnuStart, 2, "&Open", "F1", true),
        KAVRIN_LINE(mnuStop, 2, "&Close", "Ctrl+F1", false),
        KAVRIN_LINE(mnuTermStamps, 2, "Time &Stamps", "", true, U::Stays, true),
        KAVRIN_LINE(mnuTermSent, 2, "Sent in Co&lour", "", true, U::Stays, true),
        KAVRIN_LINE(mnuTermHex, 2, "&Hex View", "", true, U::Stays, true),
        Separator(1),
        KAVRIN_LINE(mnuProperties, 1, "Properties...", "Ctrl+P", true, U::Off),

        KAVRIN_LINE(Device, 0, "&Device", "", true),
        KAVRIN_LINE(mnuDeviceSinhronize, 1, "&Synchronize", "Ctrl+S", true, U::Off),
        KAVRIN_LINE(mnuDRec, 1, "&Recorder", "", true, U::Stays, false, true),
        KAVRIN_LINE(mnuDRecStart, 2, "St&art", "F5", false),
        KAVRIN_LINE(mnuDRecStop, 2, "St&op", "Ctrl+F5", false),
        Separator(1),
        KAVRIN_LINE(mnuDProperties, 1, "&Properties...", "Ctrl+D", true, U::Off),

        KAVRIN_LINE(mnuOptions, 0, "&Options", "", true),
        KAVRIN_LINE(mnuOptionsBackDoor, 1, "&BackDoor", "Ctrl+B", true, U::Off),
        KAVRIN_LINE(mnuOptionsMemExport, 1, "MEM &Export", "", true, U::Off),
        KAVRIN_LINE(mnuOptionsMemImport, 1, "MEM &Import", "", true, U::Off),
        KAVRIN_LINE(mnuOptionsCalibrate, 1, "Calibrate", "Ctrl+C", true, U::Off),
        KAVRIN_LINE(mnuOptionsView, 1, "View Log File", "Ctrl+V", true, U::Off),
        KAVRIN_LINE(mnuOptionRescale, 1, "Rescale", "Shift+Ctrl+F1", true, U::Off),
        KAVRIN_LINE(mnuOptionsCompare, 1, "Compare with Table File...", "", true, U::Off),

        KAVRIN_LINE(mnuHelp, 0, "&Help", "", true),
        KAVRIN_LINE(mnuHelpA, 1, "&About", "Ctrl+L", true),
    };
}
#undef KAVRIN_LINE

// The command argument is what links a button to its menu entry; CommandStates uses it to look up
// the remembered and file states.
ButtonLine Button(ToolButton id, const char *key, const char *toolTip, const char *description, Command command,
                  bool enabled, U duringUpdate = U::Stays)
{
    return {false, id, QString::fromLatin1(key), QString::fromLatin1(toolTip), QString::fromLatin1(description),
            command, enabled, duringUpdate};
}

ButtonLine ButtonSeparator()
{
    // The borrowed id is that of a real button, and such a row opens the toolbar. A search by id
    // that skipped the separator test would return this row for OpenLogFile.
    return {true, ToolButton::OpenLogFile, {}, {}, {}, Command::mnuFile, true, U::Stays};
}

// The close buttons and the recorder buttons start disabled like their menu entries:
// nothing is open or recording yet.
QList<ButtonLine> BuildToolBar()
{
    using T = ToolButton;
    using C = Command;
    // The start state and Update mark repeat those of the menu entry and must be changed in both
    // tables, since ForUpdate reads a button's own mark. Go by the command, not the key, to see
    // what a button does: DialPhoneNumber synchronizes and HangUpPhone opens the back door. Rows
    // are toolbar positions, so each separator in the run of four counts as one.
    return {
        ButtonSeparator(),
        Button(T::OpenLogFile, "OpenLogFile", "Open Log File...", "Open Log File...", C::mnuOpenLog, true, U::OffRemembered),
        Button(T::CloseLogFile, "CloseLogFile", "Close Log File", "Close Log File", C::mnuCloseLog, false, U::OffRemembered),
        ButtonSeparator(),
        Button(T::ALogO, "ALogO", "Open Data Log File", "Open Data Log File", C::mnuFileALogO, true, U::OffRemembered),
        Button(T::ALogC, "ALogC", "Close Data Log File", "Close Data Log File", C::mnuFileALogC, false, U::OffRemembered),
        ButtonSeparator(),
        Button(T::StartAS, "StartAS", "Start / Stop Update", "Start Update ", C::mnuAutoS, true),
        ButtonSeparator(),
        Button(T::DialPhoneNumber, "DialPhoneNumber", "Synchronize with Device", "Dial Phone Number...",
               C::mnuDeviceSinhronize, true, U::Off),
        Button(T::HangUpPhone, "HangUpPhone", "Open Back Door", "Hang Up Phone", C::mnuOptionsBackDoor, true, U::Off),
        ButtonSeparator(),
        Button(T::Properties, "Properties", "COM Port Properties...", "Properties...", C::mnuProperties, true, U::Off),
        ButtonSeparator(),
        Button(T::TransmitTextFile, "TransmitTextFile", "Communication Monitor On/Off", "Transmit Text File...",
               C::mnuMonitor, true),
        ButtonSeparator(),
        ButtonSeparator(),
        ButtonSeparator(),
        ButtonSeparator(),
        Button(T::RStart, "RStart", "Start Recorder", "Start Recorder", C::mnuDRecStart, false),
        Button(T::RStop, "RStop", "Stop Recorder", "Stop Recorder ", C::mnuDRecStop, false),
    };
}

} // namespace

const QList<MenuLine> &MenuBar()
{
    // Built once, on the first call, and const from then on, so references to its lines, such as
    // those Of returns, stay valid for the rest of the run.
    static const QList<MenuLine> lines = BuildMenuBar();
    return lines;
}

const QList<ButtonLine> &ToolBar()
{
    // Kept the same way as the menu table: one shared instance, never rebuilt.
    static const QList<ButtonLine> lines = BuildToolBar();
    return lines;
}

// A linear search that returns the first match, so a command listed twice would show only its
// upper line.
const MenuLine &Of(Command command)
{
    for (const MenuLine &line : MenuBar()) {
        if (!line.separator && line.id == command) return line;
    }
    // Reached when an enumerator was added without a row. qFatal ends the program and does not
    // return, which is why no return statement follows.
    qFatal("command %d has no line in the menu bar", static_cast<int>(command));
}

const ButtonLine &Of(ToolButton button)
{
    for (const ButtonLine &line : ToolBar()) {
        // The separator test comes first because a separator's id equals OpenLogFile.
        if (!line.separator && line.id == button) return line;
    }
    qFatal("toolbar button %d has no place on the toolbar", static_cast<int>(button));
}

} // namespace Commands
