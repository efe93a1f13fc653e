#pragma once
// File > Commissioning Report: the job's details asked first (the names last given
// offered again and kept for the next time), then the file, then the report saved.

#include "report/ReportContent.h"

class QWidget;
class SettingsStore;

namespace ReportCommand {

// True when the report has been saved; Cancel in the job dialog ends it with nothing
// asked, kept or written.
bool Run(const CommissioningReport::Sources &sources, SettingsStore &store, OperatorDialogs &dialogs,
         QWidget *parent);

} // namespace ReportCommand
