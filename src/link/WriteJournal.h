#pragma once
// The verified writes of this run of the program, in the order made: MemoryAccess
// records each one it puts on the wire and whether the meter confirmed it. The
// commissioning report lists them. Recording sends nothing and waits for nothing.

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

struct VerifiedWrite
{
    QDateTime time;    // when the write went out
    QString count;     // as in the command
    QString address;
    QString data;      // what was written
    QString before;    // what the program held there before, as a value; empty when unknown
    bool confirmed = false; // the read-back equalled the data
};

class WriteJournal
{
public:
    // What the program held at an address before a write, as the one who knows the
    // configuration copy tells it. Without it `before` stays empty.
    using BeforeLookup = std::function<QString(const QString &count, const QString &address)>;
    void SetBeforeLookup(BeforeLookup lookup) { before_ = std::move(lookup); }

    // A write going out now; its index for Confirm.
    qsizetype Begin(const QString &count, const QString &address, const QString &data);
    void Confirm(qsizetype index);

    const QList<VerifiedWrite> &Entries() const { return entries_; }

private:
    BeforeLookup before_;
    QList<VerifiedWrite> entries_;
};
