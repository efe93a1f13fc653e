#pragma once
// The calibration feature in the main window: service access (the back door and the
// memory write panel), the full-scale rescale and the scale factor adjustment, each
// controller with its panel in the service-panel column and its command.

#include "calibration/FullScaleRescale.h"
#include "calibration/MemoryWrite.h"
#include "calibration/ScaleFactorAdjustment.h"
#include "calibration/StatusLine.h"

#include <functional>
#include <memory>

struct AppState;
class ConfirmedValues;
class MeterStack;
class QWidget;
class Shell;

namespace CalibrationInstall {

// The controllers the window keeps while it lives.
struct Calibration
{
    std::unique_ptr<StatusLine> statusLine;
    std::unique_ptr<MemoryWrite> memoryWrite;
    std::unique_ptr<FullScaleRescale> rescale;
    std::unique_ptr<ScaleFactorAdjustment> adjustment;
};

// The window's hooks the feature ties into.
struct Hooks
{
    std::function<void()> startStopUpdate;     // the Update command
    std::function<void(bool open)> rescaleShown; // the rescale's command lock
    // The last control of the service panels, from which Tab goes on down the window.
    std::function<void(QWidget *last)> servicePanelsTabEnd;
};

std::unique_ptr<Calibration> Install(Shell &shell, MeterStack &meter, AppState &state, ConfirmedValues &confirmed,
                                     const Hooks &hooks);

} // namespace CalibrationInstall
