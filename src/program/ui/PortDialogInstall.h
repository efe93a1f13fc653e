#pragma once
// The port and interface settings in the window: the Properties command opens the
// "CommPort Properties" dialog on the port's settings (PortProperties), as a routine
// of its own, so the program's routines wait while it is open; its choices write the
// status panels.

#include "program/PortProperties.h"

#include <memory>

class MeterStack;
class SettingsStore;
class Shell;
struct AppState;

namespace PortDialogInstall {

// The intervals the dialog's two timing lists offer. The window ties the chosen
// intervals to the timers that use them.
std::unique_ptr<PortProperties> Install(Shell &shell, MeterStack &meter, AppState &state, SerialComponent &port,
                                        SettingsStore &store, PortProperties::Intervals intervals);

} // namespace PortDialogInstall
