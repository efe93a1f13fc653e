#pragma once
// Turns each poll of live update into a PollRecord: it watches how the poll's reads
// end on the link (reply, time-out, a rejected line with the reason its read ended
// with, the port gone) and takes the reading panel as the poll left it.
//
// A record holds only what its poll read: a value the poll did not read (its read or
// one before it failed, the port went, the configuration could not be read) is
// empty, never the one before, and a poll that did not read everything says
// "no reply" (or "refused" with the reason).

#include "link/LinkTransport.h"
#include "monitor/PollRecord.h"

#include <QObject>

class LiveUpdate;

class PollWatch : public QObject
{
    Q_OBJECT
public:
    // Each record is stamped with the local time its poll ended.
    PollWatch(LinkTransport &link, LiveUpdate &live, QObject *parent = nullptr);

signals:
    void Polled(const PollRecord &record);

private:
    void started();
    void ended();
    void readFinished(const LinkTransport::Reply &reply);

    LiveUpdate &live_;
    bool watching_ = false;
    bool complete_ = false;
    bool noReply_ = false;
    QString refusal_; // reason of the first read of the poll that was refused
};
