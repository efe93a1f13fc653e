#pragma once
// The live trend's data: the readings of the last few minutes (1, 10 or 60) in a ring
// of fixed size, so an hour of polling costs no more memory than a minute once the
// ring is full. A poll without a reading is kept as a gap; the traces the chart draws
// break at gaps and start anew when the unit changes.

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
    void Clear();

    qsizetype Size() const { return size_; }
    qsizetype Capacity() const { return ring_.size(); }
    // Oldest first.
    const Point &At(qsizetype index) const { return ring_[(head_ + index) % ring_.size()]; }
    std::optional<qint64> NewestMs() const;
    QList<Trace> Traces() const;

    // A trace's points as a chart `columns` pixels wide needs them: in each column
    // only its first, lowest, highest and last point (in time order), so the line
    // looks the same and an hour costs no more to draw than the pixels it covers.
    static QList<QPointF> Thinned(const QList<QPointF> &points, double fromX, double toX, int columns);

private:
    void dropOutOfWindow();

    QList<Point> ring_;
    qsizetype head_ = 0; // oldest point
    qsizetype size_ = 0;
    qint64 windowMs_ = DefaultWindowMinutes * 60000LL;
};
