/*
 * Keeps timed readings in a ring and derives from them what a chart needs. Add and
 * SetWindowMinutes both drop points too old for the window, measured from the newest point and not
 * from the clock. Traces cuts the ring into runs of readings, Shown keeps the runs in the newest
 * unit, and CursorAt searches those, worked out anew at each call. Points must be added in rising
 * time, since the dropping and the search rely on it.
 */
#include "monitor/TrendBuffer.h"

#include <QDateTime>
#include <QStringList>

#include <algorithm>
#include <cmath>

const QList<int> &TrendBuffer::WindowChoices()
{
    static const QList<int> choices = {1, 10, 60};
    return choices;
}

qsizetype TrendBuffer::DefaultCapacity()
{
    const int longest = *std::max_element(WindowChoices().begin(), WindowChoices().end());
    // 60 minutes at 1000 ms give 3600 intervals, and so 3601 points with both ends.
    return qsizetype(longest) * 60000 / ShortestPollMs + 1;
}

// At least one slot, as positions are taken modulo the ring's size.
TrendBuffer::TrendBuffer(qsizetype capacity) : ring_(std::max<qsizetype>(capacity, 1)) {}

void TrendBuffer::SetWindowMinutes(int minutes)
{
    windowMs_ = qint64(minutes) * 60000;
    // A shorter window drops points at once; a longer one set later does not bring them back.
    dropOutOfWindow();
}

void TrendBuffer::Add(qint64 ms, std::optional<double> value, const QString &unit)
{
    if (size_ == ring_.size()) {
        // Full: the oldest point gives its place.
        head_ = (head_ + 1) % ring_.size();
        --size_;
    }
    ring_[(head_ + size_) % ring_.size()] = Point{ms, value, unit};
    ++size_;
    dropOutOfWindow();
}

void TrendBuffer::Break(qint64 ms)
{
    // A gap already there (a failed read) breaks the line as well.
    if (size_ == 0 || !At(size_ - 1).value) return;
    Add(ms, std::nullopt, At(size_ - 1).unit);
}

void TrendBuffer::Clear()
{
    head_ = 0;
    size_ = 0;
}

std::optional<qint64> TrendBuffer::NewestMs() const
{
    if (size_ == 0) return std::nullopt;
    return At(size_ - 1).ms;
}

void TrendBuffer::dropOutOfWindow()
{
    if (size_ == 0) return;
    const qint64 oldestKept = At(size_ - 1).ms - windowMs_;
    // A point exactly as old as the window stays: with the newest at 700000 and a window of
    // 600000, 100000 is kept and 99999 goes.
    while (size_ > 0 && At(0).ms < oldestKept) {
        ring_[head_] = Point{}; // lets go of its unit text
        head_ = (head_ + 1) % ring_.size();
        --size_;
    }
}

QList<TrendBuffer::Trace> TrendBuffer::Traces() const
{
    QList<Trace> traces;
    bool open = false; // the last trace still takes points
    QString lastUnit;
    for (qsizetype i = 0; i < size_; ++i) {
        const Point &point = At(i);
        if (!point.value) {
            open = false;
            continue;
        }
        // Compared with the last reading, not the last point, so a change of unit across a gap is
        // noticed too.
        const bool unitChanged = !traces.isEmpty() && point.unit != lastUnit;
        if (!open || unitChanged) {
            traces.append(Trace{point.unit, {}, unitChanged});
            open = true;
        }
        traces.back().points.append(QPointF(double(point.ms), *point.value));
        lastUnit = point.unit;
    }
    return traces;
}

TrendBuffer::Line TrendBuffer::Shown() const
{
    Line line;
    const QList<Trace> traces = Traces();
    if (traces.isEmpty()) return line;
    line.unit = traces.back().unit;
    QStringList hidden;
    for (const Trace &trace : traces) {
        if (trace.unit == line.unit) line.pieces.append(trace.points);
        else if (!hidden.contains(trace.unit)) hidden.append(trace.unit);
    }
    // A later change overwrites the note, so for units A, B, A it gives the time of the return to
    // A and names B as hidden.
    for (const Trace &trace : traces)
        if (trace.unitChanged && trace.unit == line.unit) {
            const QString at = QDateTime::fromMSecsSinceEpoch(qint64(trace.points.front().x())).toString(QStringLiteral("HH:mm:ss"));
            line.note = QStringLiteral("Unit changed to %1 at %2; the readings in %3 before it are not drawn on this axis.")
                            .arg(line.unit, at, hidden.join(QStringLiteral(", ")));
        }
    return line;
}

std::optional<TrendBuffer::Readout> TrendBuffer::CursorAt(double ms) const
{
    const Line line = Shown();
    const QPointF *nearest = nullptr;
    for (const QList<QPointF> &piece : line.pieces) {
        const auto byX = [](const QPointF &point, double value) { return point.x() < value; };
        // Finds the first reading at or after the time; that one and the one before it are the
        // piece's only candidates. Halfway between 1000 and 3000 the later wins, as the second one
        // tried must be strictly nearer.
        auto it = std::lower_bound(piece.cbegin(), piece.cend(), ms, byX);
        for (auto candidate : {it, it == piece.cbegin() ? piece.cend() : it - 1}) {
            if (candidate == piece.cend()) continue;
            if (!nearest || std::abs(candidate->x() - ms) < std::abs(nearest->x() - ms)) nearest = &*candidate;
        }
    }
    if (!nearest) return std::nullopt;
    const qint64 at = qint64(nearest->x());
    return Readout{at, QDateTime::fromMSecsSinceEpoch(at).toString(QStringLiteral("HH:mm:ss")),
                   QString::number(nearest->y(), 'g', 10) + u' ' + line.unit};
}

QByteArray TrendBuffer::Csv(const Span &ms) const
{
    QByteArray csv = "time,reading,unit\r\n";
    for (qsizetype i = 0; i < size_; ++i) {
        const Point &point = At(i);
        if (!ms.Contains(double(point.ms))) continue;
        // An explicit offset from UTC makes the ISO text carry it; plain local time would be
        // written without one.
        csv += QDateTime::fromMSecsSinceEpoch(point.ms).toOffsetFromUtc(
                   QDateTime::fromMSecsSinceEpoch(point.ms).offsetFromUtc())
                   .toString(Qt::ISODateWithMs)
                   .toUtf8()
               + ',' + (point.value ? QByteArray::number(*point.value, 'g', 10) : QByteArray()) + ','
               + point.unit.toUtf8() + "\r\n";
    }
    return csv;
}
