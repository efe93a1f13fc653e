#pragma once
// The File menu's log commands and their toolbar buttons follow the open logs: the
// communications log, the data log and its recorder (CommandStates' rule, which
// Update's state is part of).

#include "program/CommandStates.h"

class DataLogRecorder;
class Shell;
class TerminalSession;
struct AppState;

namespace LogCommands {

CommandStates::OpenLogs OpenLogs(const TerminalSession &session, const DataLogRecorder &recorder);

// From here on the commands follow each change of either log.
void Install(Shell &shell, AppState &state, TerminalSession &session, DataLogRecorder &recorder);

} // namespace LogCommands
