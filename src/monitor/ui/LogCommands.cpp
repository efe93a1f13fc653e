#include "monitor/ui/LogCommands.h"

#include "monitor/DataLogRecorder.h"
#include "monitor/TerminalSession.h"
#include "program/AppState.h"
#include "program/ui/Shell.h"

#include <QAction>

namespace LogCommands {

CommandStates::OpenLogs OpenLogs(const TerminalSession &session, const DataLogRecorder &recorder)
{
    return {session.LogOpen(), recorder.DataLogOpen()};
}

void Show(Shell &shell, const CommandStates::States &states)
{
    for (auto menu = states.menus.begin(); menu != states.menus.end(); ++menu)
        shell.Action(menu.key())->setEnabled(menu.value());
    for (auto button = states.buttons.begin(); button != states.buttons.end(); ++button)
        shell.Button(button.key())->setEnabled(button.value());
}

void Install(Shell &shell, AppState &state, TerminalSession &session, DataLogRecorder &recorder)
{
    const auto show = [&shell, &state, &session, &recorder] {
        Show(shell, CommandStates::ForFiles(state.UpdateActive, OpenLogs(session, recorder), recorder.RecorderOn()));
    };
    QObject::connect(&recorder, &DataLogRecorder::StateChanged, &recorder, show);
    QObject::connect(&session, &TerminalSession::LogStateChanged, &session, show);
}

} // namespace LogCommands
