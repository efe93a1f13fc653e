#pragma once
// An appended log on disk: the communications log (*.tlg) and the data log (*.log).
// Opened for one run of writing and kept open until closed; every write goes
// straight to the file (no buffer in the program), so a crash loses nothing that was
// reported written. A durable log also waits until the system has put each write on
// the disk, so a power cut loses nothing either.
//
// ChooseAndOpen is the procedure both log commands share: the file chooser, the
// replace question, then the file opened for appending.

#include "common/OperatorDialogs.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <memory>

class LogFile
{
public:
    enum class Durability { Written, OnDisk };

    explicit LogFile(Durability durability = Durability::Written) : durability_(durability) {}
    ~LogFile() { Close(); }
    LogFile(const LogFile &) = delete;
    LogFile &operator=(const LogFile &) = delete;

    // Opens the file for writing at its end, creating it when absent; `emptied`
    // writes it from its start instead. False with ErrorText() when the system refuses.
    bool Open(const QString &path, bool emptied = false);
    void Close();
    bool IsOpen() const { return file_.isOpen(); }
    QString Path() const { return file_.fileName(); }

    // Writes the bytes at the end of the file. Returns how many reached the file:
    // all of them, or fewer with ErrorText() saying why (-1 when the file is not open).
    qint64 Write(const QByteArray &bytes);
    // Writes one record (a row, a line) whole or not at all: a write that reaches the
    // file short, as on a full disk, is cut back to where the file ended before it,
    // so the file holds whole records only. False with ErrorText() saying why.
    bool WriteRecord(const QByteArray &bytes);
    // The system's description of the last failure.
    QString ErrorText() const { return error_; }

    // The file chooser (title, filter, the proposed name in the proposed folder),
    // the replace question for an existing file (Cancel shows the chooser again),
    // then the file opened. Null when the operator cancelled or the system refused
    // (its description has been shown).
    static std::unique_ptr<LogFile> ChooseAndOpen(OperatorDialogs &dialogs, const QString &title,
                                                  const QString &filter, const QString &proposedName,
                                                  Durability durability);

private:
    Durability durability_;
    QFile file_;
    QString error_;
};
