#pragma once
// Reading and verified writing of the meter's memory. Counts are two uppercase
// hexadecimal digits, addresses four, data two per byte in ascending address order.

#include "link/WriteJournal.h"

#include <QString>

class LinkTransport;
class OperatorDialogs;

class MemoryAccess
{
public:
    MemoryAccess(LinkTransport &link, OperatorDialogs &dialogs) : link_(link), dialogs_(dialogs) {}

    // "M3002:" + count + address + "00"
    QString ReadCommand(const QString &count, const QString &address) const;
    // "M3000:" + count + address + "00" + data
    QString WriteCommand(const QString &count, const QString &address, const QString &data) const;

    // Writes `data` as `count` bytes at `address`, reads the same addresses back after a
    // pause of about a second and returns `data` when the read-back equals it exactly,
    // an empty text otherwise (each failure has been reported to the operator). The
    // main window, the Device Properties dialog and the configuration import all
    // write through this one operation.
    QString WriteRamData(const QString &count, const QString &address, const QString &data);

    // Reads `count` bytes at `address`: their data, two digits a byte, or an empty
    // text when the meter gave no such reply (the operator has been told) or the port
    // is gone.
    QString ReadRamData(const QString &count, const QString &address);

    // Every write WriteRamData has put on the wire in this run, confirmed or not.
    WriteJournal &Journal() { return journal_; }
    const WriteJournal &Journal() const { return journal_; }

private:
    LinkTransport &link_;
    OperatorDialogs &dialogs_;
    WriteJournal journal_;
};
