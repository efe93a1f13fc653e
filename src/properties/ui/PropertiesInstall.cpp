/*
 * Registers the menu command that synchronises with the meter, then opens the properties dialog
 * and, if it is accepted, asks for a status refresh.
 */
#include "properties/ui/PropertiesInstall.h"

#include "link/MeterStack.h"
#include "program/AppState.h"
#include "program/ui/Shell.h"
#include "properties/DeviceProperties.h"
#include "properties/ui/frmDProp.h"

namespace PropertiesInstall {

void Install(Shell &shell, MeterStack &meter, AppState &state, ConfirmedValues &confirmed, const Hooks &hooks)
{
    // The hooks are copied, but the other four are held by reference and must outlive the
    // registered routine.
    shell.OnRoutine(Command::mnuDProperties, [&shell, &meter, &state, &confirmed, hooks] {
        state.CurrentUnit = 1;
        meter.Sync().SynchronizeDevice();
        if (shell.Ended()) return;
        DeviceProperties editor(state, confirmed, meter.Memory(), meter.Dialogs(), hooks.displayedFlowUnit);
        // The dialog works on the editor by reference, so the editor is declared first and
        // destroyed last.
        frmDProp dialog(editor, shell.Window());
        dialog.PlaceBy(shell.PanelArea());
        meter.Talk().WaitForOperator([&] {
            if (dialog.exec() == QDialog::Accepted) hooks.refreshStatusSoon();
        });
    });
}

} // namespace PropertiesInstall
