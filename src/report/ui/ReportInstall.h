#pragma once
// The commissioning report in the main window: every verified write is journalled
// with what the copy held before it, and File > Report saves the report as a PDF.

#include "report/ReportContent.h"

#include <functional>

class MeterStack;
class SettingsStore;
class Shell;

namespace ReportInstall {

// The report's sources come from across the window (the reading, the flow log seen,
// what synchronisation knows): the window gathers them when the report is asked for.
using Sources = std::function<CommissioningReport::Sources()>;

void Install(Shell &shell, MeterStack &meter, const AppState &state, SettingsStore &store, Sources sources);

} // namespace ReportInstall
