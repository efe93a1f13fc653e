#pragma once
// The program-wide variables every window shares: the interface and timing choices,
// the live-update switch, the menu states and what the program knows of the meter.
// Plain data: one thread, no notification; whoever changes a field also updates what
// shows it. The link keeps its own state (LinkTransport), the interface it cuts
// replies for included; nothing of it lives here.

#include "device/MeterCopy.h"

#include <QString>
#include <QtGlobal>

struct AppState : MeterCopy
{
    // Values kept in the settings store.
    bool EchoEnabled = false;
    qint16 UpdateRateIndex = 0;
    qint16 LogIntervalIndex = 0;
    qint16 UnitCount = 0;
    qint16 CurrentUnit = 1; // saved as "Cur_unit" at every close
    // The monitor frame's flag as stored ("Com_monitor"): the frame shows while it is 1.
    qint16 ComMonitorSetting = 0;
    bool MonitorVisible() const { return ComMonitorSetting == 1; }
    qint16 DevInfoFlag = 0;

    // Main window and live update.
    bool UpdateActive = false; // whether Update runs; live update alone switches it
    QString DeviceName;
    QString LastOpenedPath;

    // The service access code is kept only as its salted hash (see ServiceAccessCode.h).
    QString ServiceAccessCodeHash;
};
