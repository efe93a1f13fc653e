/*
 * Builds live update and the parts that hang on it, then joins them by signals. Polls reach the
 * reading's liveness through the poll watch, the card view draws from live update and the
 * liveness, and a switch of Update goes to the commands, the shell's features and the liveness in
 * turn. Live update has to exist first, and the reading's parts before the commands, because each
 * step uses pointers the one before it filled in. The caller owns the whole set.
 */
#include "monitor/ui/LiveUpdateInstall.h"

#include "link/MeterStack.h"
#include "program/StatusPanels.h"
#include "program/ui/Shell.h"

#include <QAction>
#include <QProgressBar>

namespace LiveUpdateInstall {

namespace {

// The start-up connection's box, shown by the synchronisation and by live update's
// own start-up.
void InstallProgress(Shell &shell, MeterStack &meter, LiveUpdate &live)
{
    const Shell::ProgressBox box = shell.Progress();
    // The box is captured by value, since the local one is gone when the signals arrive. Frame and
    // bar are switched together, whichever of the two sources reports.
    auto showProgress = [box](bool visible) {
        box.frame->setVisible(visible);
        box.bar->setVisible(visible);
    };
    QObject::connect(&meter.Sync(), &DeviceSync::ProgressShown, box.bar, showProgress);
    QObject::connect(&live, &LiveUpdate::ProgressShown, box.bar, showProgress);
    QObject::connect(&meter.Sync(), &DeviceSync::ProgressChanged, box.bar, &QProgressBar::setValue);
    QObject::connect(&live, &LiveUpdate::ProgressChanged, box.bar, &QProgressBar::setValue);
}

// The reading card and whether its values are live: the last poll's outcome, Update,
// the port, and the port lost under Update.
void InstallReading(Shell &shell, MeterStack &meter, Live &l)
{
    // The order matters: the watch needs live update, and the card view needs the liveness made
    // just before it.
    l.polls = std::make_unique<PollWatch>(meter.Link(), *l.live);
    l.liveness = std::make_unique<ReadingLiveness>();
    l.card = std::make_unique<ReadingCardView>(shell.Reading(), *l.live, *l.liveness);
    ReadingLiveness *liveness = l.liveness.get();
    const LiveUpdate *live = l.live.get();
    // PanelChanged comes for other changes too, so the flag is looked at each time and only a lost
    // port is passed on; a panel without the flag does not take the loss back.
    QObject::connect(live, &LiveUpdate::PanelChanged, liveness, [live, liveness] {
        if (live->Panel().portLost) liveness->PortLost();
    });
    // Only the status Ok counts as a good poll; each other status reaches the liveness as a failed
    // one.
    QObject::connect(l.polls.get(), &PollWatch::Polled, liveness,
                     [liveness](const PollRecord &poll) { liveness->PollEnded(poll.status == PollRecord::Status::Ok); });
    QObject::connect(&meter.Link(), &LinkTransport::PortSwitched, liveness, &ReadingLiveness::PortSwitched);
}

void InstallCommands(Shell &shell, MeterStack &meter, Live &l, const Hooks &hooks)
{
    LiveUpdate *live = l.live.get();
    shell.OnRoutine(Command::mnuCommandsFlow, [live] { live->FlowCommand(); });
    shell.OnRoutine(Command::mnuAutoS, [live] { live->StartStopUpdate(); });
    shell.OnRoutine(Command::mnuDeviceSinhronize, [&meter] { meter.Sync().SynchronizeDevice(); });
    // The check mark follows what live update reports, so it also changes when Update is switched
    // by something other than this command.
    QObject::connect(live, &LiveUpdate::UpdateCheckChanged, shell.Action(Command::mnuAutoS), &QAction::setChecked);

    // Update switched: first the commands it turns off or gives back, then the
    // features that follow it, then the reading's liveness.
    l.commands = std::make_unique<UpdateCommands>(shell, hooks.openLogs);
    UpdateCommands *commands = l.commands.get();
    QObject::connect(live, &LiveUpdate::UpdateSwitched, live, [&shell, commands](bool active) {
        commands->Show(active);
        shell.UpdateSwitched(active);
    });
    // Qt calls the slots of a signal in the order they were connected, so this connection has to
    // stay below the one above to keep the liveness last.
    QObject::connect(live, &LiveUpdate::UpdateSwitched, l.liveness.get(), &ReadingLiveness::UpdateSwitched);
}

} // namespace

std::unique_ptr<Live> Install(Shell &shell, MeterStack &meter, AppState &state, const Hooks &hooks)
{
    auto parts = std::make_unique<Live>();
    Live &l = *parts;
    l.live = std::make_unique<LiveUpdate>(state, meter.Link(), meter.Talk(), meter.Memory(), meter.Sync(),
                                          meter.Dialogs());
    QObject::connect(l.live.get(), &LiveUpdate::PanelText, &shell.Panels(), &StatusPanels::SetText);
    InstallProgress(shell, meter, *l.live);
    InstallReading(shell, meter, l);
    InstallCommands(shell, meter, l, hooks);
    return parts;
}

} // namespace LiveUpdateInstall
