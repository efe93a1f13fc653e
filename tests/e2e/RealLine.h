#pragma once
// What the end-to-end tests share: intervals shortened for a test run but with a reply
// time-out that a real line at 9600 baud answers well within, and a serial component
// whose every port number names the simulator's terminal.

#include "LinkFixture.h"
#include "link/QtSerialComponent.h"

#include <memory>

// A 0x50-byte reply is 162 characters, about 170 ms at 9600 baud.
inline void ShortenIntervalsForRealLine()
{
    ShortenIntervals();
    Timing::ReplyTimeoutMs = 1500;
    Timing::ConnectClockMs = 50;
    Timing::CloseDrainMs = 2000;
    Timing::TerminalDrainMs = 2000;
}

inline std::unique_ptr<QtSerialComponent> PortOnLink(const QString &link)
{
    return std::make_unique<QtSerialComponent>([link](int) { return link; });
}
