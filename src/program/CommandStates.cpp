#include "program/CommandStates.h"

namespace CommandStates {

namespace {

// The file commands as the logs stand; the download is always there.
QHash<Command, bool> FileCommands(const OpenLogs &logs)
{
    return {
        {Command::mnuOpenLog, !logs.communications}, {Command::mnuCloseLog, logs.communications},
        {Command::mnuFileALogO, !logs.data},         {Command::mnuFileALogC, logs.data},
        {Command::mnuOALF, true},
    };
}

} // namespace

States ForUpdate(bool active, const OpenLogs &logs)
{
    const QHash<Command, bool> remembered = FileCommands(logs);
    States states;
    for (const Commands::MenuLine &line : Commands::MenuBar()) {
        if (line.separator || line.duringUpdate == DuringUpdate::Stays) continue;
        const bool restored = line.duringUpdate == DuringUpdate::Off || remembered.value(line.id);
        states.menus.insert(line.id, !active && restored);
    }
    for (const Commands::ButtonLine &button : Commands::ToolBar()) {
        if (button.separator || button.duringUpdate == DuringUpdate::Stays) continue;
        const bool restored = button.duringUpdate == DuringUpdate::Off || remembered.value(button.command);
        states.buttons.insert(button.id, !active && restored);
    }
    return states;
}

States ForFiles(bool updateActive, const OpenLogs &logs, bool recorderOn)
{
    const QHash<Command, bool> files = FileCommands(logs);
    const QHash<Command, bool> commands = {
        {Command::mnuOpenLog, files.value(Command::mnuOpenLog) && !updateActive},
        {Command::mnuCloseLog, files.value(Command::mnuCloseLog) && !updateActive},
        {Command::mnuFileALogO, files.value(Command::mnuFileALogO) && !updateActive},
        {Command::mnuFileALogC, files.value(Command::mnuFileALogC) && !updateActive},
        {Command::mnuDRecStart, logs.data && !recorderOn},
        {Command::mnuDRecStop, logs.data && recorderOn},
    };
    States states;
    states.menus = commands;
    // A button does its menu entry's work and follows its state.
    for (const Commands::ButtonLine &button : Commands::ToolBar()) {
        if (!button.separator && commands.contains(button.command))
            states.buttons.insert(button.id, commands.value(button.command));
    }
    return states;
}

} // namespace CommandStates
