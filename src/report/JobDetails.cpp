/*
 * Moves the four names of a job between JobDetails and one section of the settings store. Load and
 * Store share that section and its keys, so a name added to one must be added to the other to
 * survive until the next report.
 */
#include "report/JobDetails.h"

#include "program/SettingsStore.h"
#include "common/SettingsKeys.h"

JobDetails JobDetails::Load(const SettingsStore &store)
{
    const QString section = SettingsKeys::Report();
    JobDetails job;
    job.customer = store.ReadIn(section, SettingsKeys::Customer());
    job.site = store.ReadIn(section, SettingsKeys::Site());
    job.meterTag = store.ReadIn(section, SettingsKeys::MeterTag());
    job.technician = store.ReadIn(section, SettingsKeys::Technician());
    return job;
}

void JobDetails::Store(SettingsStore &store) const
{
    const QString section = SettingsKeys::Report();
    store.WriteIn(section, SettingsKeys::Customer(), customer);
    store.WriteIn(section, SettingsKeys::Site(), site);
    store.WriteIn(section, SettingsKeys::MeterTag(), meterTag);
    store.WriteIn(section, SettingsKeys::Technician(), technician);
}
