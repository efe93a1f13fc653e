/*
 * Hooks the report into the meter's write journal and the File menu.
 */
#include "report/ui/ReportInstall.h"

#include "link/MeterStack.h"
#include "program/AppState.h"
#include "program/ui/Shell.h"
#include "report/ui/ReportCommand.h"

namespace ReportInstall {

void Install(Shell &shell, MeterStack &meter, const AppState &state, SettingsStore &store, Sources sources)
{
    // The state is held by reference: it must outlive this hook, and each lookup sees the device
    // as it stands then.
    meter.Memory().Journal().SetBeforeLookup([&state](const QString &count, const QString &address) {
        return CommissioningReport::KnownData(state.Device, count, address);
    });
    shell.On(Command::mnuFileReport, [&shell, &meter, &store, sources = std::move(sources)] {
        ReportCommand::Run(sources(), store, meter.Dialogs(), shell.Window());
    });
}

} // namespace ReportInstall
