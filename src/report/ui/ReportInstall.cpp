#include "report/ui/ReportInstall.h"

#include "link/MeterStack.h"
#include "program/AppState.h"
#include "program/ui/Shell.h"
#include "report/ui/ReportPdf.h"

namespace ReportInstall {

void Install(Shell &shell, MeterStack &meter, const AppState &state, Sources sources)
{
    meter.Memory().Journal().SetBeforeLookup([&state](const QString &count, const QString &address) {
        return CommissioningReport::KnownValue(state.Device, count, address);
    });
    shell.On(Command::mnuFileReport, [&meter, sources = std::move(sources)] {
        CommissioningReport::Save(CommissioningReport::Build(sources()), ReportPdf::Render, meter.Dialogs());
    });
}

} // namespace ReportInstall
