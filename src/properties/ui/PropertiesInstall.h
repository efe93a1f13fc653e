#pragma once
// The Device Properties command in the main window: it reads the meter afresh and
// shows the dialog beside the panels, as a meter routine.

#include <functional>

class ConfirmedValues;
class MeterStack;
class QString;
class Shell;
struct AppState;

namespace PropertiesInstall {

// What the dialog asks of live update: the flow unit the reading shows, and a status
// refresh once the dialog's changes are in.
struct Hooks
{
    std::function<QString()> displayedFlowUnit;
    std::function<void()> refreshStatusSoon;
};

void Install(Shell &shell, MeterStack &meter, AppState &state, ConfirmedValues &confirmed, const Hooks &hooks);

} // namespace PropertiesInstall
