#pragma once
// The program-wide variables every window shares: the link's reply state, the command
// prefixes, the interface and timing choices, the live-update switch, the texts
// derived from meter reads and the configuration copy. Plain data: one thread, no
// notification; whoever changes a field also updates what shows it.

#include "device/DeviceConfig.h"

#include <QString>
#include <QtGlobal>

struct AppState
{
    // Link and command state.
    QString ReadPrefix;
    QString WritePrefix;
    qint16 ExpectedLength = 0;
    bool AwaitingReply = false;
    bool ReplyReady = false;
    QString ReplyText;
    QString ReplyBuffer;
    qint32 ReplyCharCount = 0;
    bool ReplyColonSeen = false;
    bool ReplyComplete = false;
    qint16 TimeoutCount = 0;
    bool TimeoutSeen = false;

    // Values kept in the settings store.
    bool InterfaceRS232 = false;
    bool EchoEnabled = false;
    qint16 UpdateRateIndex = 0;
    qint16 LogIntervalIndex = 0;
    qint16 UnitCount = 0;
    qint16 CurrentUnit = 0;
    qint16 ComMonitorSetting = 0;
    bool MonitorVisible = false;
    qint16 DevInfoFlag = 0;

    // Main window and live update.
    bool UpdateActive = false;
    QString DeviceName;
    bool MenuStateOpenLog = false;
    bool MenuStateCloseLog = false;
    bool MenuStateDataLogOpen = false;
    bool MenuStateDataLogClose = false;
    bool MenuStateDownloadLog = false;
    QString FlowReading;
    QString FormattedValue;
    QString EngUnitName;
    QString TimeBaseName;

    // Meter data.
    DeviceConfig Device;
    QString ConfigBlockText;
    QString ConfigBlockCopy;
    QString LastOpenedPath;
    bool SyncPending = false;
    QString EngUnitCodeHex;
    QString FluidDensityHex;
    QString UserKFactorHex;
    QString UserEUBlockHex;

    // EngUnitName followed by TimeBaseName, shown beside the reading and in "EngUnit".
    QString UnitLabel;

    // The service access code is kept only as its salted hash (see ServiceAccessCode.h).
    QString ServiceAccessCodeHash;
};
