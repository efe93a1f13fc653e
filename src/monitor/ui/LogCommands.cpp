/*
 * Works out the log commands' states anew after each change of the data log, its recorder or the
 * communications log. Both signals run the same lambda, which holds references, so the shell,
 * state, session and recorder must outlive the connections.
 */
#include "monitor/ui/LogCommands.h"

#include "monitor/DataLogRecorder.h"
#include "monitor/TerminalSession.h"
#include "program/AppState.h"
#include "program/ui/Shell.h"

namespace LogCommands {

CommandStates::OpenLogs OpenLogs(const TerminalSession &session, const DataLogRecorder &recorder)
{
    return {session.LogOpen(), recorder.DataLogOpen()};
}

void Install(Shell &shell, AppState &state, TerminalSession &session, DataLogRecorder &recorder)
{
    const auto show = [&shell, &state, &session, &recorder] {
        shell.ShowStates(CommandStates::ForFiles(state.UpdateActive, OpenLogs(session, recorder), recorder.RecorderOn()));
    };
    QObject::connect(&recorder, &DataLogRecorder::StateChanged, &recorder, show);
    QObject::connect(&session, &TerminalSession::LogStateChanged, &session, show);
}

} // namespace LogCommands
