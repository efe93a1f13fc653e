/*
 * Runs the job dialog on the loaded details and, once accepted, stores them before the report is
 * built and saved, so they are stored even when Save returns false.
 */
#include "report/ui/ReportCommand.h"

#include "report/ui/JobDialog.h"
#include "report/ui/ReportPdf.h"

bool ReportCommand::Run(const CommissioningReport::Sources &sources, SettingsStore &store, OperatorDialogs &dialogs,
                        QWidget *parent)
{
    JobDialog dialog(JobDetails::Load(store), parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    const JobDetails job = dialog.Details();
    job.Store(store);
    return CommissioningReport::Save(CommissioningReport::Build(sources, job, CommissioningReport::SystemPaper()),
                                     ReportPdf::Render, dialogs);
}
