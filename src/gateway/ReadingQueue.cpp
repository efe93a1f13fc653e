/*
 * Numbers each reading, holds it in waiting_ and mirrors it to disk until the broker has
 * acknowledged it or the bound lets it go. Open must come first: it opens both files and rebuilds
 * the list and the counters from them. Whatever is numbered up to ackedThrough_ is done with, even
 * while its line is still in the queue file; rewrite() cuts such lines away later.
 */
#include "gateway/ReadingQueue.h"

#include "gateway/GatewayMessages.h"

#include <QDir>
#include <QSaveFile>

namespace {

// The state line is rewritten in place at a fixed length, so a write never grows the
// file and a full disk cannot stop it.
constexpr int StateLineBytes = 80;
// Acknowledged readings left at the head of the file are cut away once they are
// more than the waiting ones and this much.
constexpr qint64 CompactSlackBytes = 64 * 1024;

} // namespace

ReadingQueue::ReadingQueue(const QString &folder, qint64 maxBytes, QObject *parent)
    : QObject(parent), folder_(folder), maxBytes_(maxBytes),
      queueFile_(QDir(folder).filePath(QStringLiteral("queue"))),
      stateFile_(QDir(folder).filePath(QStringLiteral("state")))
{
}

bool ReadingQueue::Open(QString *error)
{
    if (!QDir().mkpath(folder_)) {
        *error = folder_ + QStringLiteral(": the state folder cannot be made");
        return false;
    }
    if (!stateFile_.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        *error = stateFile_.fileName() + QStringLiteral(": ") + stateFile_.errorString();
        return false;
    }
    // An empty state file, as on the first start, does not split into four fields, so the counters
    // stay zero.
    const QList<QByteArray> numbers = stateFile_.readAll().simplified().split(' ');
    if (numbers.size() == 4) {
        lastSeq_ = numbers[0].toLongLong();
        ackedThrough_ = numbers[1].toLongLong();
        drop_ = {numbers[2].toLongLong(), numbers[3].toLongLong()};
    }
    if (!queueFile_.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        *error = queueFile_.fileName() + QStringLiteral(": ") + queueFile_.errorString();
        return false;
    }
    const QByteArray bytes = queueFile_.readAll();
    // A torn last line (the gateway killed while writing it) is cut off.
    const qint64 whole = bytes.lastIndexOf('\n') + 1;
    bool stale = false;
    for (const QByteArray &line : bytes.left(whole).split('\n')) {
        if (line.isEmpty()) continue;
        const qint64 seq = GatewayMessages::SequenceOf(line);
        // Add writes the queue line before the state line, so after a kill between the two only
        // the queue knows the newest number.
        lastSeq_ = std::max(lastSeq_, seq);
        if (seq <= ackedThrough_) {
            stale = true;
            continue;
        }
        waiting_.append({seq, line, false});
        waitingBytes_ += line.size() + 1;
    }
    // When the cut fails, the file is written anew from memory instead.
    if (whole < bytes.size() && !queueFile_.resize(whole)) stale = true;
    if (stale) rewrite();
    // append() writes at the current position, which therefore has to be the end.
    queueFile_.seek(queueFile_.size());
    return true;
}

qint64 ReadingQueue::Add(const std::function<QByteArray(qint64)> &make)
{
    const Entry entry{++lastSeq_, make(lastSeq_), false};
    const qint64 bytes = entry.message.size() + 1;
    // Room is made before the new entry joins the list, so it cannot be dropped itself.
    if (waitingBytes_ + bytes > maxBytes_) dropOldest(bytes);
    waiting_.append(entry);
    waitingBytes_ += bytes;
    append(entry);
    writeState();
    return entry.seq;
}

void ReadingQueue::Acknowledge(qint64 seq)
{
    bool advanced = false;
    for (Entry &entry : waiting_) {
        if (entry.seq != seq) continue;
        entry.acknowledged = true;
        // Only an acknowledged head is removed. With 5, 6 and 7 waiting, an answer for 6 just
        // marks it; the answer for 5 then removes both and ackedThrough_ becomes 6.
        while (!waiting_.isEmpty() && waiting_.first().acknowledged) {
            ackedThrough_ = waiting_.first().seq;
            waitingBytes_ -= waiting_.first().message.size() + 1;
            waiting_.removeFirst();
            advanced = true;
        }
        // The list has changed under the loop, so the loop must end here.
        break;
    }
    // A mark behind an unacknowledged head lives in memory only; after a restart that reading is
    // sent again.
    if (!advanced) return;
    // The state goes first: if the gateway stops before the queue file shrinks, Open skips the
    // lines already done with.
    writeState();
    if (waiting_.isEmpty()) {
        if (queueFile_.size() > 0 && !queueFile_.resize(0)) writeFailed(queueFile_.errorString());
    } else if (queueFile_.size() > 2 * waitingBytes_ + CompactSlackBytes) {
        // With 10000 bytes waiting, this happens once the file is larger than 2 * 10000 + 65536 =
        // 85536 bytes.
        rewrite();
    }
}

std::optional<ReadingQueue::Drop> ReadingQueue::PendingDrop() const
{
    if (drop_.first == 0) return std::nullopt;
    return drop_;
}

void ReadingQueue::DropPublished(const Drop &told)
{
    // If 1 to 10 was told and the drop has meanwhile grown to 1 to 15, 11 to 15 stays pending.
    // Otherwise the range goes back to zeros, which PendingDrop reads as none.
    drop_ = drop_.last > told.last ? Drop{told.last + 1, drop_.last} : Drop{};
    writeState();
}

void ReadingQueue::dropOldest(qint64 room)
{
    // With a bound of 1000 and 50 bytes to come, the target is 850, so the queue holds at most 900
    // afterwards. For a very large message the target is negative and the loop empties the list.
    const qint64 target = maxBytes_ - maxBytes_ / 10 - room;
    while (!waiting_.isEmpty() && waitingBytes_ > target) {
        const Entry &oldest = waiting_.first();
        // A range the broker has not been told of yet keeps its start and is extended.
        if (drop_.first == 0) drop_.first = oldest.seq;
        drop_.last = oldest.seq;
        // What went is done with, as if taken: the next start does not send it.
        ackedThrough_ = oldest.seq;
        waitingBytes_ -= oldest.message.size() + 1;
        waiting_.removeFirst();
    }
    writeState();
    rewrite();
}

void ReadingQueue::append(const Entry &entry)
{
    const qint64 before = queueFile_.size();
    const QByteArray line = entry.message + '\n';
    // On failure the entry is still in waiting_, so a later rewrite() can bring it to disk.
    if (queueFile_.write(line) != line.size()) {
        const QString reason = queueFile_.errorString();
        // Nothing half-written stays behind to be read as a reading.
        queueFile_.resize(before);
        queueFile_.seek(before);
        return writeFailed(reason);
    }
    // The next failure after a success is reported again.
    failing_ = false;
}

void ReadingQueue::rewrite()
{
    // QSaveFile writes a temporary file and renames it on commit, so a kill leaves either the old
    // queue or the new one, not a half.
    QSaveFile file(queueFile_.fileName());
    file.setDirectWriteFallback(false);
    bool written = file.open(QIODevice::WriteOnly);
    for (const Entry &entry : waiting_)
        written = written && file.write(entry.message + '\n') == entry.message.size() + 1;
    if (!written || !file.commit()) return writeFailed(file.errorString());
    // The name now holds the new file: the one open here is the old one.
    queueFile_.close();
    if (!queueFile_.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) return writeFailed(queueFile_.errorString());
    queueFile_.seek(queueFile_.size());
}

void ReadingQueue::writeState()
{
    // Four numbers of at most 19 digits and three spaces make 79 characters, which just fits the
    // line before its newline.
    const QByteArray line = QStringLiteral("%1 %2 %3 %4")
                                .arg(lastSeq_)
                                .arg(ackedThrough_)
                                .arg(drop_.first)
                                .arg(drop_.last)
                                .toLatin1()
                                .leftJustified(StateLineBytes - 1, ' ')
                            + '\n';
    if (!stateFile_.seek(0) || stateFile_.write(line) != line.size()) writeFailed(stateFile_.errorString());
}

void ReadingQueue::writeFailed(const QString &reason)
{
    if (failing_) return;
    failing_ = true;
    emit WriteFailed(reason);
}
