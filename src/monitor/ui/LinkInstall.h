#pragma once
// The link as the window shows it: the status panels the link and the
// synchronisation write, the port indicator with the connect-time clock, the Port
// Open command, and the communication monitor (the last command sent, the last
// reply) with the Monitor command that shows or hides it.

#include "monitor/ConnectClock.h"

#include <memory>

class MeterStack;
class Shell;
struct AppState;

namespace LinkInstall {

// The clock lives as long as the window.
std::unique_ptr<ConnectClock> Install(Shell &shell, MeterStack &meter, AppState &state);

// Shows or hides the monitor frame, mnuMonitor checked with it (the Monitor command
// and the load's stored flag).
void ShowMonitor(Shell &shell, bool visible);

} // namespace LinkInstall
