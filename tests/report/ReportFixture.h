#pragma once
// A simulated meter synchronised, its writes journalled as the window journals
// them, and the report's sources taken from it.

#include "LinkFixture.h"
#include "report/ReportContent.h"

struct ReportFixture
{
    ReportFixture()
    {
        f.memory.Journal().SetBeforeLookup([this](const QString &count, const QString &address) {
            return CommissioningReport::KnownValue(f.state.Device, count, address);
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

    ReportContent Content(std::optional<ReportContent::Chart> chart = std::nullopt)
    {
        return CommissioningReport::Build({f.state, f.port, f.link.InterfaceRS232(), f.sync.ConfigKnown(), f.memory.Journal().Entries(),
                                           QStringLiteral("12.5 LB/Sec"), QStringLiteral("00001234 LB"), chart,
                                           QDateTime(QDate(2026, 12, 18), QTime(22, 50))});
    }

    LinkFixture f;
};
