#pragma once
// A simulated meter synchronised, its writes journalled as the window journals
// them, and the report's sources taken from it.

#include "LinkFixture.h"
#include "report/ReportContent.h"

struct ReportFixture
{
    // The meter's password in these tests: a number that shows nowhere else in a
    // report, so that finding it anywhere means it leaked.
    static constexpr int Password = 739;
    static QString PasswordHex() { return QStringLiteral("02E3"); }

    ReportFixture()
    {
        f.state.DeviceName = QStringLiteral("M30  ");
        f.port.Meter().SetValue(0x0138, 2, Password);
        f.memory.Journal().SetBeforeLookup([this](const QString &count, const QString &address) {
            return CommissioningReport::KnownData(f.state.Device, count, address);
        });
        f.Open();
        f.sync.SynchronizeDevice();
    }

    // A write as Device Properties makes it: the copy follows a confirmed one.
    bool WriteMaxFlow(qint32 value)
    {
        const QString data = QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0')).toUpper();
        if (f.memory.WriteRamData(QStringLiteral("04"), QStringLiteral("0105"), data) != data) return false;
        f.state.Device.MaxFlow = value;
        return true;
    }

    static JobDetails Job()
    {
        JobDetails job;
        job.customer = QStringLiteral("Nordhaven Water Board");
        job.site = QStringLiteral("Pump Station Elm Road");
        job.meterTag = QStringLiteral("FT-4711");
        job.technician = QStringLiteral("Rosa Quist");
        job.result = JobDetails::Result::Passed;
        job.remarks = QStringLiteral("Flanges re-tightened after the leak test.");
        return job;
    }

    // 22:50 at one hour east of UTC.
    static QDateTime Created() { return QDateTime(QDate(2026, 12, 18), QTime(22, 50), Qt::OffsetFromUTC, 3600); }
    static QDateTime ReadAt() { return QDateTime(QDate(2026, 12, 18), QTime(22, 49, 57), Qt::OffsetFromUTC, 3600); }

    ReportContent Content(std::optional<ReportContent::Chart> chart = std::nullopt, const JobDetails &job = Job(),
                          ReportContent::Paper paper = ReportContent::Paper::A4)
    {
        return CommissioningReport::Build(
            {f.state, f.port, f.link.InterfaceRS232(), f.sync.ConfigKnown(), f.memory.Journal().Entries(),
             CommissioningReport::LastReading(QStringLiteral("12.5"), QStringLiteral("LB/Sec"), QStringLiteral("00001234"),
                                              QStringLiteral(" K  LB"), ReadAt(), true, false),
             chart, Created()},
            job, paper);
    }

    LinkFixture f;
};
