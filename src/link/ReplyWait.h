#pragma once
// One meter routine's side of the conversation. Constructing it on a conversation
// joins the routine under way (or, outside any routine, begins an operator routine of
// its own) and
// opens the port when it is closed; made while a box waits for the operator, it gives
// up at once; each Read and Write waits for the line to be
// free, sends one command and, for a read, waits for its own reply; destruction ends
// what it began.

#include "link/LinkTransport.h"

#include <QString>
#include <optional>

class Conversation;

class ReplyWait
{
public:
    explicit ReplyWait(Conversation &talk);
    ~ReplyWait();
    ReplyWait(const ReplyWait &) = delete;
    ReplyWait &operator=(const ReplyWait &) = delete;

    // False when the port is closed and could not be opened, or was lost earlier in
    // this routine: the routine gives up without a message of its own.
    bool PortReady() const { return portReady_; }

    // The data part of the read's own reply; empty when the read failed (time-out or
    // a reply that is not the one asked for: the routine shows its own message);
    // nothing at all when the port is gone (closed, lost, the program ending: the
    // routine ends without a message of its own).
    std::optional<QString> Read(const QString &command);
    // Sends a write command. False when the port is gone.
    bool Write(const QString &command);

private:
    bool portReady();

    Conversation &talk_;
    LinkTransport &link_;
    bool portReady_ = false;
    bool refused_ = false; // made while a box was open
};
