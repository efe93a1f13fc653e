#include "monitor/TrendBuffer.h"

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
    return qsizetype(longest) * 60000 / ShortestPollMs + 1;
}

TrendBuffer::TrendBuffer(qsizetype capacity) : ring_(std::max<qsizetype>(capacity, 1)) {}

void TrendBuffer::SetWindowMinutes(int minutes)
{
    windowMs_ = qint64(minutes) * 60000;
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

QList<QPointF> TrendBuffer::Thinned(const QList<QPointF> &points, double fromX, double toX, int columns)
{
    if (columns <= 0 || toX <= fromX || points.size() <= 4 * qsizetype(columns)) return points;
    const double width = (toX - fromX) / columns;
    QList<QPointF> kept;
    kept.reserve(4 * columns);
    qsizetype first = 0;
    while (first < points.size()) {
        const qint64 column = qint64(std::floor((points[first].x() - fromX) / width));
        qsizetype last = first;
        qsizetype low = first, high = first;
        while (last + 1 < points.size() && qint64(std::floor((points[last + 1].x() - fromX) / width)) == column) {
            ++last;
            if (points[last].y() < points[low].y()) low = last;
            if (points[last].y() > points[high].y()) high = last;
        }
        // In time order, each point once.
        qsizetype picks[4] = {first, std::min(low, high), std::max(low, high), last};
        qsizetype previous = -1;
        for (qsizetype pick : picks) {
            if (pick == previous) continue;
            kept.append(points[pick]);
            previous = pick;
        }
        first = last + 1;
    }
    return kept;
}
