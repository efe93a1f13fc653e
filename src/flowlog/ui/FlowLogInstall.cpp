/*
 * Ties two menu commands to modal windows, the download of the meter's log and the chart viewer,
 * around one shared sample table. Each command builds its worker and window on the stack, runs the
 * window to its end and then hands the samples with a line on their source to `seen`.
 */
#include "flowlog/ui/FlowLogInstall.h"

#include "flowlog/FlowLogDownload.h"
#include "flowlog/FlowLogViewer.h"
#include "flowlog/ui/frmAutoTune.h"
#include "flowlog/ui/frmMemLog.h"
#include "link/MeterStack.h"
#include "program/AppState.h"
#include "program/ui/Shell.h"

namespace FlowLogInstall {

std::unique_ptr<FlowLogTable> Install(Shell &shell, MeterStack &meter, AppState &state, Seen seen)
{
    auto table = std::make_unique<FlowLogTable>();
    // The handlers capture the table itself, not the unique_ptr, so the reference stays good when
    // ownership moves to the caller, who must keep the table while the commands can fire.
    FlowLogTable &samples = *table;
    // Neither dialog is a meter routine: the download hands each Read to the
    // conversation itself, and the viewer never talks to the meter.
    shell.On(Command::mnuOALF, [&shell, &meter, &state, &samples, seen] {
        if (!meter.Dialogs().Confirm(QStringLiteral("  Do you want to Save Flow Memory Log into the File?  "))) return;
        FlowLogDownload download(state.Device, samples, meter.Link(), meter.Talk(), meter.Memory(), meter.Dialogs());
        frmMemLog dialog(download, state.Device, meter.Dialogs(), shell.Window());
        dialog.exec();
        seen(samples, QStringLiteral("Downloaded from the meter"));
    });
    shell.On(Command::mnuOptionsView, [&shell, &meter, &state, &samples, seen] {
        FlowLogViewer viewer(state.Device, state.LastOpenedPath, samples, meter.Dialogs());
        frmAutoTune window(viewer, meter.Dialogs(), shell.Window());
        window.exec();
        seen(samples, QStringLiteral("From the file ") + state.LastOpenedPath);
    });
    return table;
}

} // namespace FlowLogInstall
