#pragma once
// The plain terminal in the window: the session (the line's traffic while Update is
// off, typed keys, the communications log), the terminal pane over the shell's text
// view, and the command line below it, shown with the pane; the Terminal Open and
// Close commands switch between the panels and the pane, the Open and Close Log
// commands start and end the communications log (its name in the caption).

#include "monitor/TerminalCommandLine.h"
#include "monitor/TerminalSession.h"
#include "monitor/ui/TerminalPane.h"

#include <memory>

class MeterStack;
class SettingsStore;
class Shell;
struct AppState;

namespace TerminalInstall {

// What the window keeps while it lives.
struct Terminal
{
    std::unique_ptr<TerminalSession> session;
    std::unique_ptr<TerminalPane> pane;
    std::unique_ptr<TerminalCommandLine> commandLine; // the whole lines typed and their history
};

// The command line's history is kept in the store.
std::unique_ptr<Terminal> Install(Shell &shell, MeterStack &meter, AppState &state, SettingsStore &store);

} // namespace TerminalInstall
