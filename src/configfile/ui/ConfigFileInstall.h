#pragma once
// The configuration table commands in the main window: export to a file, import
// into the meter, and compare the meter with a file.

class MeterStack;
class Shell;
struct AppState;

namespace ConfigFileInstall {

void Install(Shell &shell, MeterStack &meter, AppState &state);

} // namespace ConfigFileInstall
