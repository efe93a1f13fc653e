#pragma once
// What the technician tells the commissioning report once per job: whom and where
// it is for, who did it, the result and the remarks. The four names are kept in the
// settings store and offered again for the next report; result and remarks belong
// to one report only.

#include <QString>

class SettingsStore;

struct JobDetails
{
    enum class Result {
        Open,           // not chosen: the paper leaves both boxes to tick
        Passed,
        NeedsAttention,
    };

    QString customer;
    QString site;
    QString meterTag;
    QString technician;
    Result result = Result::Open;
    QString remarks;

    // The names as last stored; result and remarks start empty.
    static JobDetails Load(const SettingsStore &store);
    void Store(SettingsStore &store) const;
};
