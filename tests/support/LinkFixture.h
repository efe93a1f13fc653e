#pragma once
// The link of the main window in front of the in-process simulated meter, with a
// scripted operator and shortened intervals.

#include "ScriptedDialogs.h"
#include "program/AppState.h"
#include "program/StatusPanels.h"
#include "common/EventWait.h"
#include "common/Timing.h"
#include "link/MeterStack.h"
#include "link/ReplyWait.h"
#include "sim/FakeSerialComponent.h"

#include <optional>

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
    Timing::TerminalFrameMs = 20;
    Timing::TerminalStreamFrameMs = 40;
    Timing::ImportPaceMs = 5;
    Timing::LineSettleMs = 150;
}

struct LinkFixture
{
    LinkFixture()
    {
        ShortenIntervals();
        link.SetInterfaceRS232(true);
        QObject::connect(&link, &LinkTransport::PanelText, &panels, &StatusPanels::SetText);
        QObject::connect(&sync, &DeviceSync::PanelText, &panels, &StatusPanels::SetText);
    }

    void Open() { (void)port.SetPortOpen(true); }

    // One read as a routine of its own: the data, empty when it failed, nothing when
    // the port is gone.
    std::optional<QString> Read(const QString &command)
    {
        ReplyWait wait(talk);
        return wait.Read(command);
    }

    AppState state;
    StatusPanels panels;
    ScriptedDialogs dialogs;                // the operator
    FakeSerialComponent port;
    MeterStack meter{port, dialogs, state};
    GuardedDialogs &guarded = meter.Dialogs(); // as the program's routines see the operator
    LinkTransport &link = meter.Link();
    Conversation &talk = meter.Talk();
    MemoryAccess &memory = meter.Memory();
    DeviceSync &sync = meter.Sync();
};
