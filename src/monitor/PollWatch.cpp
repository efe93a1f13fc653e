#include "monitor/PollWatch.h"

#include "monitor/LiveUpdate.h"

PollWatch::PollWatch(LinkTransport &link, LiveUpdate &live, QObject *parent) : QObject(parent), live_(live)
{
    connect(&live_, &LiveUpdate::PollStarted, this, &PollWatch::started);
    connect(&live_, &LiveUpdate::PollFinished, this, [this] { complete_ = true; });
    connect(&live_, &LiveUpdate::PollEnded, this, &PollWatch::ended);
    connect(&link, &LinkTransport::ReadFinished, this,
            [this](quint64, const LinkTransport::Reply &reply) { readFinished(reply); });
}

void PollWatch::started()
{
    watching_ = true;
    complete_ = false;
    noReply_ = false;
    refusal_.clear();
}

void PollWatch::readFinished(const LinkTransport::Reply &reply)
{
    if (!watching_) return;
    // The reason comes with the read's end: what the "Status" panel shows (a line
    // event, its clearing) is no part of the record.
    if (reply.outcome == LinkTransport::Reply::Outcome::Failed) {
        if (reply.reason.isEmpty()) noReply_ = true;
        else if (refusal_.isEmpty()) refusal_ = reply.reason;
    } else if (reply.outcome == LinkTransport::Reply::Outcome::Gone) {
        noReply_ = true;
    }
}

void PollWatch::ended()
{
    if (!watching_) return;
    watching_ = false;
    const LiveUpdate::ReadingPanel &panel = live_.Panel();
    PollRecord record;
    record.time = QDateTime::currentDateTime();
    // The panel still shows the values before for what the poll did not read.
    if (panel.readingLive) record.reading = panel.reading;
    if (panel.unitLive) record.unit = panel.unit;
    if (panel.totalLive) {
        record.total = panel.total;
        record.totalUnit = panel.totalCaption;
    }
    if (!refusal_.isEmpty()) {
        record.status = PollRecord::Status::Refused;
        record.reason = refusal_;
    } else if (noReply_ || !complete_) {
        record.status = PollRecord::Status::NoReply;
    }
    emit Polled(record);
}
