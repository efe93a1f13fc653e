#pragma once
// The meter behind kavrin-cli: the same meter stack the window builds (link,
// conversation, memory access and synchronisation), on the line the command line
// names. Each step runs as one operator routine of the conversation; a step fails
// when it showed any message (every failure of a meter routine shows one) or its
// port was lost.

#include "program/AppState.h"
#include "cli/CliOptions.h"
#include "link/MeterStack.h"
#include "link/QtSerialComponent.h"
#include "monitor/LiveUpdate.h"
#include "monitor/PollRecord.h"

#include <functional>

class CliDialogs;

class MeterSession
{
public:
    MeterSession(const CliOptions &options, CliDialogs &dialogs);
    ~MeterSession();
    MeterSession(const MeterSession &) = delete;
    MeterSession &operator=(const MeterSession &) = delete;

    // Hands the line settings to the port. False (the refusal shown) when it takes
    // them not.
    bool Configure();

    // Runs the routine as the operator's; true when it showed no message and kept
    // its port.
    bool Step(const std::function<void()> &routine);
    // Reads the configuration: the block and the single reads.
    bool Synchronize();
    // One poll as live update reads it: the display, the unit and the totalizer,
    // after a synchronisation when the configuration is not known since the port
    // opened. A reply the link refused gives its reason.
    PollRecord Poll();

    // The device the port opens (or would open now): --device, else the binding of
    // the Com number.
    QString DevicePath() const { return resolver_(options_.com); }

    AppState &State() { return state_; }
    LinkTransport &Link() { return meter_.Link(); }
    Conversation &Talk() { return meter_.Talk(); }
    MemoryAccess &Memory() { return meter_.Memory(); }
    DeviceSync &Sync() { return meter_.Sync(); }
    LiveUpdate &Live() { return live_; }
    OperatorDialogs &Dialogs() { return meter_.Dialogs(); }

private:
    const CliOptions &options_;
    CliDialogs &dialogs_;
    AppState state_;
    QtSerialComponent::DeviceResolver resolver_;
    QtSerialComponent port_;
    MeterStack meter_;
    LiveUpdate live_;
};
