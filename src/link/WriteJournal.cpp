/*
 * Appends an entry per write and confirms it later by index; entries are only appended, so an
 * index stays valid.
 */
#include "link/WriteJournal.h"

qsizetype WriteJournal::Begin(const QString &count, const QString &address, const QString &data)
{
    entries_.append({QDateTime::currentDateTime(), count, address, data, before_ ? before_(count, address) : QString(), false});
    return entries_.size() - 1;
}

void WriteJournal::Confirm(qsizetype index)
{
    if (index >= 0 && index < entries_.size()) entries_[index].confirmed = true;
}
