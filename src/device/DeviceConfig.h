#pragma once
// The program's copy of the meter's configuration parameters. One instance lives in
// the MeterCopy; synchronisation fills it and every confirmed write updates its field.

#include <QString>
#include <QtGlobal>
#include <array>

struct DeviceConfig
{
    qint16 MeasureInterval = 0;
    qint16 mAScale = 0;
    qint16 ResponseTime = 0;
    qint16 EUTimeBase = 0;
    qint32 MaxFlow = 0;
    qint16 TotalMultiplierCode = 0;
    qint16 Correction1Pct = 0;
    qint32 MinFlow = 0;
    qint16 Correction2Pct = 0;
    qint16 Correction3Pct = 0;
    qint32 ScaleFactor = 0;
    qint16 AFCorrection = 0;
    qint16 BFCorrection = 0;
    qint16 HighFreqCutoff = 0;
    qint16 DevicePassword = 0;
    qint16 mAOffset = 0;
    qint16 TurbulenceWindow = 0;
    qint16 LowFreqCutoff = 0;
    qint16 DisplayPointCode = 0;
    qint32 FluidDensity = 0;
    qint32 UserKFactor = 0;
    qint16 EngUnitCode = 0;
    QString UserEUString;
    qint16 LogInterval = 0;
    qint16 TimeOut = 0;
    qint16 OutputFlags = 0;
    qint32 DataLogPointer = 0;

    // The five display digits, d1 (most significant) first.
    std::array<qint16, 5> DisplayDigits{};
    // The totalizer reading, eight digits, most significant first.
    QString TotalText;
};
