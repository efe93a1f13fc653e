#pragma once
// The calibration controllers in front of the in-process simulated meter: the meter
// is set up and synchronised, then the wire, the messages and the "Status" panel
// start empty. The password dialogs are played by a script: the entry typed, or
// Cancel.

#include "LinkFixture.h"
#include "calibration/FullScaleRescale.h"
#include "calibration/MemoryWrite.h"
#include "calibration/ScaleFactorAdjustment.h"
#include "calibration/StatusLine.h"
#include "device/ConfirmedValues.h"

#include <QStringList>
#include <functional>
#include <optional>

struct CalibrationFixture
{
    explicit CalibrationFixture(const std::function<void(MeterModel &)> &setUp = {}, bool synchronise = true)
    {
        if (setUp) setUp(f.port.Meter());
        f.Open();
        if (synchronise) f.sync.SynchronizeDevice();
        // Each synchronisation that reaches the line shows its progress.
        QObject::connect(&f.sync, &DeviceSync::ProgressShown, [this](bool shown) { synchronisations += shown ? 1 : 0; });
        Clear();
    }

    void Clear()
    {
        f.port.ClearWrites();
        f.dialogs.messages.clear();
        f.dialogs.beeps = 0;
        f.panels.SetText(StatusPanel::Status, QStringLiteral("Status: "));
    }

    QStringList Commands() const { return f.port.WrittenCommands(); }
    QStringList Writes() const { return Commands().filter(QStringLiteral("M3000:")); }

    // The meter answers the next `commands` commands, then nothing more.
    void SilentAfter(int commands) { f.port.Meter().faults().silentAfter = f.port.Meter().CommandCount() + commands; }

    QString Status() const { return f.panels.Text(StatusPanel::Status); }

    // The password dialog: the entries typed, first to last; nothing is Cancel.
    ServiceAccess::Prompt Prompt()
    {
        return [this](const std::function<bool(const QString &)> &accepts) {
            ++prompts;
            ServiceAccess::DialogEnd end;
            const std::optional<QString> entry = entries.isEmpty() ? std::nullopt : entries.takeFirst();
            if (entry) end.granted = accepts(*entry);
            else end.cancelled = true;
            return end;
        };
    }

    LinkFixture f;
    StatusLine status{f.link};
    QList<std::optional<QString>> entries;
    int prompts = 0;
    int synchronisations = 0; // since the set-up
};
