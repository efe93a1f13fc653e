/*
 * Computes enabled states from the command tables and the program state, without touching a
 * widget. ForUpdate walks the tables and answers for the lines that Update affects; ForFiles
 * answers for a fixed set of log and recorder commands. Both results are partial: a command
 * missing from them is one the rule has no say in, not a disabled one.
 */
#include "program/CommandStates.h"

#include "program/AppState.h"

namespace CommandStates {

namespace {

// An OffRemembered command needs a row here: value() gives false for a missing key, which would
// leave the command disabled after Update stops.
QHash<Command, bool> Remembered(const AppState &state)
{
    return {
        {Command::mnuOpenLog, state.MenuStateOpenLog},       {Command::mnuCloseLog, state.MenuStateCloseLog},
        {Command::mnuFileALogO, state.MenuStateDataLogOpen}, {Command::mnuFileALogC, state.MenuStateDataLogClose},
        {Command::mnuOALF, state.MenuStateDownloadLog},
    };
}

} // namespace

States ForUpdate(bool active, const AppState &state)
{
    const QHash<Command, bool> remembered = Remembered(state);
    States states;
    for (const Commands::MenuLine &line : Commands::MenuBar()) {
        if (line.separator || line.duringUpdate == DuringUpdate::Stays) continue;
        // Off lines come back enabled; the others take their remembered state. With mnuCloseLog
        // remembered as false, it stays disabled when Update stops.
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

States ForFiles(const AppState &state, bool dataLogOpen, bool recorderOn)
{
    const bool update = state.UpdateActive;
    // The recorder pair needs an open data log and ignores Update; with the log open, exactly one
    // of the two is enabled.
    const QHash<Command, bool> commands = {
        {Command::mnuOpenLog, state.MenuStateOpenLog && !update},
        {Command::mnuCloseLog, state.MenuStateCloseLog && !update},
        {Command::mnuFileALogO, state.MenuStateDataLogOpen && !update},
        {Command::mnuFileALogC, state.MenuStateDataLogClose && !update},
        {Command::mnuDRecStart, dataLogOpen && !recorderOn},
        {Command::mnuDRecStop, dataLogOpen && recorderOn},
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
