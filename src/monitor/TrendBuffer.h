#pragma once
// The live trend's data: the readings of the last few minutes (1, 10 or 60) in a ring
// of fixed size, so an hour of polling costs no more memory than a minute once the
// ring is full. A poll without a reading, and the moment Update stopped or the port
// went, are kept as gaps; the traces the chart draws break at gaps and start anew when
// the unit changes. What the chart reads off it (the line of the unit shown, the
// cursor, the statistics, the CSV of a stretch of time) is worked out here too.

#include "chart/PlotViewport.h"

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QString>
#include <optional>

class TrendBuffer
{
public:
    // The windows the operator chooses from, in minutes.
    static const QList<int> &WindowChoices();
    static constexpr int DefaultWindowMinutes = 10;
    // The shortest poll interval, which sizes the ring for the longest window.
    static constexpr int ShortestPollMs = 1000;

    // `capacity` points at most (by default enough for the longest window at the
    // shortest poll interval).
    explicit TrendBuffer(qsizetype capacity = DefaultCapacity());
    static qsizetype DefaultCapacity();

    struct Point
    {
        qint64 ms = 0;                // time, milliseconds since the epoch
        std::optional<double> value;  // none: a gap
        QString unit;
    };

    // One line of the chart: consecutive readings in one unit.
    struct Trace
    {
        QString unit;
        QList<QPointF> points;  // x: milliseconds since the epoch
        bool unitChanged = false; // the trace before it was in another unit
    };

    void SetWindowMinutes(int minutes);
    int WindowMinutes() const { return windowMs_ / 60000; }
    qint64 WindowMs() const { return windowMs_; }

    // Adds a poll's point; points that fall out of the window (measured back from
    // the newest) are dropped.
    void Add(qint64 ms, std::optional<double> value, const QString &unit);
    // The readings stop here (Update stopped, the port went): the line breaks, and
    // the next reading, however much later, starts a new piece.
    void Break(qint64 ms);
    void Clear();

    qsizetype Size() const { return size_; }
    qsizetype Capacity() const { return ring_.size(); }
    // Oldest first.
    const Point &At(qsizetype index) const { return ring_[(head_ + index) % ring_.size()]; }
    std::optional<qint64> NewestMs() const;
    QList<Trace> Traces() const;

    // What the chart draws: the pieces of the newest unit's line, one axis in that
    // unit. A line in an earlier unit has no place on it and is left out, and the
    // note says so.
    struct Line
    {
        QString unit;
        QList<QList<QPointF>> pieces;
        QString note; // empty when every reading shown is in the one unit
    };
    Line Shown() const;

    // What the cursor reads at a time: the nearest reading of the line shown.
    struct Readout
    {
        qint64 ms = 0;
        QString time;  // "10:00:04"
        QString value; // "12.5 LTR/Min"
    };
    std::optional<Readout> CursorAt(double ms) const;
    // The polls within `ms` (milliseconds since the epoch) as CSV: "time,reading,unit"
    // with the local time in ISO 8601 and an empty reading for a gap; CR LF line ends.
    QByteArray Csv(const Span &ms) const;

private:
    void dropOutOfWindow();

    QList<Point> ring_;
    qsizetype head_ = 0; // oldest point
    qsizetype size_ = 0;
    qint64 windowMs_ = DefaultWindowMinutes * 60000LL;
};
