#pragma once
// Which commands are enabled, by the two rules that switch them: Update (the commands
// that must not run while the poll talks to the meter) and the open files (the log
// and recorder commands). Pure: state in, enabled states out; the window shows them.

#include "program/Commands.h"

#include <QHash>

struct AppState;

namespace CommandStates {

struct States
{
    QHash<Command, bool> menus;
    QHash<ToolButton, bool> buttons;
};

// Update switched on or off: while it runs every command marked Off or OffRemembered
// is disabled; when it stops, the file commands come back to the states remembered
// for them and the others are enabled.
States ForUpdate(bool active, const AppState &state);

// The file and recorder commands (menu entries and their buttons) as the logs and the
// recorder stand; the file commands stay off while Update runs.
States ForFiles(const AppState &state, bool dataLogOpen, bool recorderOn);

} // namespace CommandStates
