#include "program/Shutdown.h"

#include "program/AppState.h"
#include "program/ProgramSettings.h"
#include "program/UnitSlotFile.h"
#include "common/EventWait.h"
#include "common/GuardedDialogs.h"
#include "common/Timing.h"
#include "link/LinkTransport.h"
#include "link/SerialComponent.h"
#include "link/TransmitDrain.h"

Shutdown::Shutdown(AppState &state, SettingsStore &store, SerialComponent &port, LinkTransport &link,
                   GuardedDialogs &dialogs, std::function<void()> closeFiles, std::function<void()> stopUpdate)
    : state_(state), store_(store), port_(port), link_(link), dialogs_(dialogs), closeFiles_(std::move(closeFiles)),
      stopUpdate_(std::move(stopUpdate)), unitSlotPath_(UnitSlotFile::DefaultPath())
{
}

bool Shutdown::Exit()
{
    if (ended_) return false;
    closeFiles_();
    stopUpdate_();
    if (port_.PortOpen()) {
        // A reply still on its way can arrive meanwhile.
        if (!EventWait::For(Timing::UntilRoundedDeadlineMs(Timing::SettlePauseMs))) return false;
        // The operator may have closed the port meanwhile: Exit never opens it.
        link_.Close();
        if (port_.PortOpen()) return false;
    }
    if (state_.UnitCount > 0) UnitSlotFile::Write(unitSlotPath_, state_.UnitCount);
    ProgramSettings(store_, state_).SaveAtClose();
    return true;
}

bool Shutdown::Close()
{
    if (ended_) return true;
    if (port_.PortOpen()
        && TransmitDrain::Drain(port_, dialogs_, Timing::CloseDrainMs) == TransmitDrain::Outcome::Aborted)
        return false;
    // From here on nothing more goes on the wire and no box is shown: routines still
    // waiting unwind quietly.
    ended_ = true;
    link_.End();
    link_.ClosePortOnly();
    closeFiles_();
    ProgramSettings(store_, state_).SaveAtClose();
    dialogs_.End();
    EventWait::AbortAll();
    return true;
}

void Shutdown::Abandon()
{
    link_.End();
    dialogs_.End();
    EventWait::AbortAll();
}
