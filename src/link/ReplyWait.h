#pragma once
// The protocol every routine that talks to the meter follows. Constructing it opens the
// port when it is closed and pauses the live-update poll; each Send waits for any reply
// still outstanding, sends one command, shows it in the monitor and waits until its
// reply is complete or timed out; the end of the routine (destruction) lets the poll
// run again while live update is on.

#include <QString>

class LinkTransport;

class ReplyWait
{
public:
    explicit ReplyWait(LinkTransport &link);
    ~ReplyWait();
    ReplyWait(const ReplyWait &) = delete;
    ReplyWait &operator=(const ReplyWait &) = delete;

    // False when the port is closed and could not be opened: the routine gives up
    // without a message of its own (the port's refusal has been shown).
    bool PortReady() const { return portReady_; }

    // Sends one command and returns the data part of its reply: empty when the read
    // timed out, the port closed or the program is shutting down. For a write command
    // the result has no meaning.
    QString Send(const QString &command);

private:
    void pausePoll();

    LinkTransport &link_;
    bool portReady_ = false;
};
