#pragma once
// What the program knows of the meter: the configuration copy and the texts taken
// from the meter's replies. Synchronisation and live update fill it; the dialogs read
// and update it after each confirmed write.

#include "device/DeviceConfig.h"

#include <QString>

struct MeterCopy
{
    DeviceConfig Device;

    // The configuration block as last read (ConfigBlockCopy is emptied when a
    // synchronisation could not read it), and the raw data of the single reads.
    QString ConfigBlockText;
    QString ConfigBlockCopy;
    bool SyncPending = false;
    QString EngUnitCodeHex;
    QString FluidDensityHex;
    QString UserKFactorHex;
    QString UserEUBlockHex;

    // Texts derived from the copy.
    QString FlowReading;
    QString FormattedValue;
    QString EngUnitName;
    QString TimeBaseName;
    // EngUnitName followed by TimeBaseName, shown beside the reading and in "EngUnit".
    QString UnitLabel;
};
