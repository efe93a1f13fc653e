#pragma once
// Which commands are enabled, by the two rules that switch them: Update (the commands
// that must not run while the poll talks to the meter) and the open files (the log
// and recorder commands). Pure: facts in, enabled states out; the window shows them.
// The file commands follow whether the logs are open, as their owners say.

#include "program/Commands.h"

#include <QHash>

namespace CommandStates {

// Which logs are open, as the terminal session and the recorder have them.
struct OpenLogs
{
    bool communications = false; // the communications log (*.tlg)
    bool data = false;           // the data log (*.log)
};

struct States
{
    QHash<Command, bool> menus;
    QHash<ToolButton, bool> buttons;
};

// Update switched on or off: while it runs every command marked Off or OffRemembered
// is disabled; when it stops, the file commands come back as the logs stand (each
// log's Open while it is closed, its Close while it is open) and the others are
// enabled.
States ForUpdate(bool active, const OpenLogs &logs);

// The file and recorder commands (menu entries and their buttons) as the logs and the
// recorder stand; the file commands stay off while Update runs.
States ForFiles(bool updateActive, const OpenLogs &logs, bool recorderOn);

} // namespace CommandStates
