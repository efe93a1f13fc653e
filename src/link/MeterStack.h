#pragma once
// Everything that talks to the meter, built in one place: the guarded operator
// dialogs, the link transport on the serial component, the conversation that runs
// one meter routine at a time on that link, memory access and synchronisation of the
// meter copy. The window, kavrin-cli and the tests build this one stack instead of
// repeating the chain, so every read and write goes out through the same link and
// joins the same conversation.
//
// The stack borrows the serial component, the operator's dialogs and the meter copy;
// they must outlive it.

#include "common/GuardedDialogs.h"
#include "link/Conversation.h"
#include "link/DeviceSync.h"
#include "link/LinkTransport.h"
#include "link/MemoryAccess.h"

struct MeterCopy;
class SerialComponent;

class MeterStack
{
public:
    MeterStack(SerialComponent &port, OperatorDialogs &dialogs, MeterCopy &meter);
    MeterStack(const MeterStack &) = delete;
    MeterStack &operator=(const MeterStack &) = delete;

    // The operator's dialogs as the meter routines see them (one box at a time,
    // silent once the program ends).
    GuardedDialogs &Dialogs() { return dialogs_; }
    LinkTransport &Link() { return link_; }
    Conversation &Talk() { return talk_; }
    MemoryAccess &Memory() { return memory_; }
    DeviceSync &Sync() { return sync_; }

private:
    GuardedDialogs dialogs_;
    LinkTransport link_;
    Conversation talk_;
    MemoryAccess memory_;
    DeviceSync sync_;
};
