#pragma once
// The readings the broker has not yet taken, kept in the gateway's state folder so a
// broker away, a network down or the gateway's own restart loses none of them.
//
// Two files: "queue", one reading message a line, appended before the message is
// handed to the broker; and "state", one short line rewritten in place: the highest
// sequence number given, the highest the broker acknowledged with all before it, and
// the range the bound let go that the broker has not yet been told of. A kill leaves
// at most a torn last line of the queue, which the next start cuts off.
//
// Sequence numbers come from here: each reading takes the next one, after every
// number this folder ever gave, so they never repeat and never go back.
//
// The queue is bounded by its bytes: when a new reading would pass the bound, the
// oldest waiting readings go (a tenth of the bound at once, so the file is not
// rewritten at every poll). When the file cannot be written (a full disk), the
// reading is kept in memory only and still goes out live; WriteFailed says so once,
// until a write succeeds again.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class ReadingQueue : public QObject
{
    Q_OBJECT
public:
    struct Entry
    {
        qint64 seq = 0;
        QByteArray message;
        bool acknowledged = false;
    };
    struct Drop
    {
        qint64 first = 0;
        qint64 last = 0;
    };

    ReadingQueue(const QString &folder, qint64 maxBytes, QObject *parent = nullptr);

    // Reads what an earlier run left. False when the folder cannot be used; `error`
    // says why.
    bool Open(QString *error);

    // Takes the next sequence number and stores the message `make` builds with it.
    qint64 Add(const std::function<QByteArray(qint64 seq)> &make);
    // The broker took the reading with this number.
    void Acknowledge(qint64 seq);

    // The readings not yet acknowledged, oldest first.
    const QList<Entry> &Waiting() const { return waiting_; }
    qint64 WaitingBytes() const { return waitingBytes_; }
    qint64 LastSequence() const { return lastSeq_; }

    // The readings let go since the broker was last told of a drop.
    std::optional<Drop> PendingDrop() const;
    // The broker took the notice of `told`; what went after it is still to be told.
    void DropPublished(const Drop &told);

signals:
    void WriteFailed(const QString &reason);

private:
    void dropOldest(qint64 room);
    void append(const Entry &entry);
    void rewrite();
    void writeState();
    void writeFailed(const QString &reason);

    QString folder_;
    qint64 maxBytes_;
    QFile queueFile_;
    QFile stateFile_;
    QList<Entry> waiting_;
    qint64 waitingBytes_ = 0;
    qint64 lastSeq_ = 0;
    qint64 ackedThrough_ = 0;
    Drop drop_;
    bool failing_ = false;
};
