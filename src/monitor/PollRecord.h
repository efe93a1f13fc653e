#pragma once
// What one poll of live update showed, as the CSV reading log and the trend take it:
// the moment it ended, the reading panel's texts and how the poll's reads went.

#include <QDateTime>
#include <QString>
#include <optional>

struct PollRecord
{
    enum class Status {
        Ok,      // every read of the poll got its reply
        NoReply, // a read timed out, or the port went while the poll ran
        Refused, // a line came back that is not the reply asked for (`reason` says why)
    };

    QDateTime time;    // local time, when the poll ended
    QString reading;   // the reading as shown; empty when the poll read none
    QString unit;      // the flow unit
    QString total;     // the totalizer as shown
    QString totalUnit; // the totalizer's unit
    Status status = Status::Ok;
    QString reason;    // for Refused

    // The reading as a number, when it is one.
    std::optional<double> ReadingValue() const;
};
