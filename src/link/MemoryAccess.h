#pragma once
// Reading and verified writing of the meter's memory. Counts are two uppercase
// hexadecimal digits, addresses four, data two per byte in ascending address order.

#include "link/WriteJournal.h"

#include <QString>

class Conversation;
class OperatorDialogs;

class MemoryAccess
{
public:
    // Each operation is one reply wait on the conversation: it joins the routine under
    // way, or is an operator routine of its own.
    MemoryAccess(Conversation &talk, OperatorDialogs &dialogs) : talk_(talk), dialogs_(dialogs) {}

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
    Conversation &talk_;
    OperatorDialogs &dialogs_;
    WriteJournal journal_;
};
