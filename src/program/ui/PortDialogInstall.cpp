/*
 * Creates the port settings object, binds the Properties command to a modal dialog on it and
 * passes its texts on to the status panels.
 */
#include "program/ui/PortDialogInstall.h"

#include "link/MeterStack.h"
#include "program/StatusPanels.h"
#include "program/ui/Shell.h"
#include "program/ui/frmProperties.h"

namespace PortDialogInstall {

std::unique_ptr<PortProperties> Install(Shell &shell, MeterStack &meter, AppState &state, SerialComponent &port,
                                        SettingsStore &store, PortProperties::Intervals intervals)
{
    auto properties = std::make_unique<PortProperties>(state, port, meter.Link(), store, meter.Dialogs(),
                                                       std::move(intervals));
    // The bound routine keeps this plain pointer, so the caller must hold the returned object for
    // as long as the command can run.
    PortProperties *p = properties.get();
    shell.OnRoutine(Command::mnuProperties, [&shell, p] {
        frmProperties dialog(*p, shell.Window());
        dialog.exec();
    });
    QObject::connect(p, &PortProperties::PanelText, &shell.Panels(), &StatusPanels::SetText);
    return properties;
}

} // namespace PortDialogInstall
