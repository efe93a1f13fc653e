#pragma once
// One reading as kavrin-cli watch prints it: a CSV row with the columns of the
// window's CSV reading log: local time (ISO 8601 with milliseconds and the offset
// from UTC), reading, flow unit, totalizer, totalizer unit, status.

#include <QDateTime>
#include <QString>

namespace ReadingRow {

enum class Status { Ok, NoReply, Refused };

struct Reading
{
    QDateTime time;
    QString reading;
    QString flowUnit;
    QString total;
    QString totalUnit;
    Status status = Status::Ok;
};

// "ok", "no reply", "refused".
QString StatusWord(Status status);
// "2026-12-18T23:01:02.345+01:00"
QString TimeText(const QDateTime &time);
// The heading row.
QString Heading();
// One row, ended by a line feed. A field holding a comma, a double quote or a
// line break is quoted, its double quotes doubled.
QString Row(const Reading &reading);

} // namespace ReadingRow
