/*
 * Builds the calibration controllers, gives each its panel and menu command, and returns them to
 * the caller as one object. Controllers come before their panels and commands, which refer to
 * them. Both password prompts use the shell's window as parent, and the hooks link the feature to
 * live update, the command lock and the tab order.
 */
#include "calibration/ui/CalibrationInstall.h"

#include "calibration/ui/AccessDialog.h"
#include "calibration/ui/CalibratePanel.h"
#include "calibration/ui/MemWritePanel.h"
#include "calibration/ui/RescalePanel.h"
#include "link/MeterStack.h"
#include "program/AppState.h"
#include "program/ui/Shell.h"

#include <QPushButton>

namespace CalibrationInstall {

std::unique_ptr<Calibration> Install(Shell &shell, MeterStack &meter, AppState &state, ConfirmedValues &confirmed,
                                     const Hooks &hooks)
{
    auto parts = std::make_unique<Calibration>();
    // The command handlers keep this reference after Install returns. It stays valid because the
    // structure lives on the heap and only its owning pointer moves; the caller must hold the
    // result for as long as the commands can be triggered.
    Calibration &c = *parts;
    // Created first, since the rescale and the adjustment are both given a reference to it.
    c.statusLine = std::make_unique<StatusLine>(meter.Link());

    c.memoryWrite = std::make_unique<MemoryWrite>(meter.Memory(), meter.Talk(), meter.Dialogs(),
                                                  frmEthernet::Prompt(shell.Window()), state.ServiceAccessCodeHash);
    new MemWritePanel(shell.ServicePanel(Shell::ServiceFrame::MemoryWrite), *c.memoryWrite, meter.Dialogs());
    shell.On(Command::mnuOptionsBackDoor, [&c] { c.memoryWrite->BackDoor(); });

    c.rescale = std::make_unique<FullScaleRescale>(state, meter.Memory(), meter.Talk(), meter.Dialogs(), *c.statusLine,
                                                   frmRescale::Prompt(shell.Window()), meter.Sync());
    new RescalePanel(shell.ServicePanel(Shell::ServiceFrame::Rescale), *c.rescale);
    shell.OnRoutine(Command::mnuOptionRescale, [&c] { c.rescale->Command(); });
    QObject::connect(c.rescale.get(), &FullScaleRescale::ConfigChanged, &meter.Sync(),
                     &DeviceSync::ShowSampleTimeAndMaxFlow);
    // The controller is also the context object, so the hook is disconnected when the rescale is
    // destroyed.
    QObject::connect(c.rescale.get(), &FullScaleRescale::Shown, c.rescale.get(), hooks.rescaleShown);

    c.adjustment = std::make_unique<ScaleFactorAdjustment>(state, confirmed, meter.Memory(), meter.Talk(), *c.statusLine,
                                                           meter.Dialogs(), hooks.startStopUpdate, meter.Sync());
    auto *calibratePanel = new CalibratePanel(shell.ServicePanel(Shell::ServiceFrame::Calibrate), *c.adjustment);
    // Cancel of this panel is handed over as the control at which the service panels' tab order
    // ends.
    hooks.servicePanelsTabEnd(calibratePanel->cmdCancel);
    shell.OnRoutine(Command::mnuOptionsCalibrate, [&c] { c.adjustment->Command(); });
    // Only switching off matters here. It closes the panel when live update stops for whatever
    // reason, including a stop that Cancel itself asked for, where UpdateStopped finds the panel
    // already closed.
    shell.OnUpdateSwitched(c.adjustment.get(), [&c](bool active) {
        if (!active) c.adjustment->UpdateStopped();
    });
    return parts;
}

} // namespace CalibrationInstall
