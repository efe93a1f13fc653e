#pragma once
// The link of the main window in front of the in-process simulated meter, with a
// scripted operator and shortened intervals.

#include "ScriptedDialogs.h"
#include "app/AppState.h"
#include "app/StatusPanels.h"
#include "common/EventWait.h"
#include "common/Timing.h"
#include "link/DeviceSync.h"
#include "link/LinkTransport.h"
#include "link/MemoryAccess.h"
#include "sim/FakeSerialComponent.h"

#include <QTimer>

// Intervals short enough for tests, long enough for the fake meter to answer.
inline void ShortenIntervals()
{
    EventWait::Reset();
    Timing::ReplyTimeoutMs = 150;
    Timing::StatusClearMs = 50;
    Timing::StartupDelayMs = 5;
    Timing::ConnectClockMs = 20;
    Timing::StatusRefreshMs = 5;
    Timing::SettlePauseMs = 10;
    Timing::CloseDrainMs = 60;
    Timing::TerminalDrainMs = 60;
}

struct LinkFixture
{
    LinkFixture()
    {
        ShortenIntervals();
        state.ReadPrefix = QStringLiteral("M3002:");
        state.WritePrefix = QStringLiteral("M3000:");
        state.InterfaceRS232 = true;
        pollTimer.setInterval(1000);
    }

    void Open()
    {
        (void)port.SetPortOpen(true);
    }

    AppState state;
    StatusPanels panels;
    ScriptedDialogs dialogs;
    FakeSerialComponent port;
    QTimer pollTimer;
    LinkTransport link{state, port, dialogs, panels, pollTimer};
    MemoryAccess memory{link, dialogs};
    DeviceSync sync{state, link, memory, dialogs, panels};
};
