#pragma once
// Live update in the main window: the poll with its Start/Stop (Update) and Flow
// commands and the Synchronize command, the reading card it fills with the reading's
// liveness, the start-up progress box, the status panels it writes and the commands
// Update turns off while it runs. The features that follow Update hear it through the
// shell.

#include "monitor/LiveUpdate.h"
#include "monitor/PollWatch.h"
#include "monitor/ReadingLiveness.h"
#include "monitor/ui/ReadingCardView.h"
#include "monitor/ui/UpdateCommands.h"

#include <functional>
#include <memory>

class MeterStack;
class Shell;
struct AppState;

namespace LiveUpdateInstall {

// What the window keeps while it lives.
struct Live
{
    std::unique_ptr<LiveUpdate> live;
    std::unique_ptr<PollWatch> polls; // each poll's record, for the liveness and the comforts
    std::unique_ptr<ReadingLiveness> liveness;
    std::unique_ptr<UpdateCommands> commands;
    std::unique_ptr<ReadingCardView> card;
};

// The window's hooks the feature ties into.
struct Hooks
{
    // Which logs are open: their commands come back as they stand when Update stops.
    std::function<CommandStates::OpenLogs()> openLogs;
};

std::unique_ptr<Live> Install(Shell &shell, MeterStack &meter, AppState &state, const Hooks &hooks);

} // namespace LiveUpdateInstall
