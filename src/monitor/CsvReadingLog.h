#pragma once
// The CSV reading log: beside the data log, one row per poll of live update in a file
// any spreadsheet or script reads (RFC 4180: comma-separated, fields quoted where
// they must be, lines ended by carriage return and line feed; UTF-8; one header
// line). A row holds the local time in ISO 8601 with its offset and milliseconds, the
// reading as a number (empty when the poll read none), the flow unit, the totalizer
// as a number and its unit, and how the poll went: "ok", "no reply" or "refused" with
// the reason beside it.
//
// Each row is one unbuffered write, so it is with the system when Write returns and a
// killed program loses at most the row it was writing. A write that fails (a full
// disk) or a file that is no longer where it was opened (its folder removed) is told
// once, in the system's words, and closes the log; a row the disk took only in part
// is cut off again, so the rows before it stay in the file and nothing after them.

#include "monitor/LogFile.h"
#include "monitor/PollRecord.h"

#include <QObject>
#include <QStringList>
#include <memory>

class OperatorDialogs;

class CsvReadingLog : public QObject
{
    Q_OBJECT
public:
    explicit CsvReadingLog(OperatorDialogs &dialogs, QObject *parent = nullptr);

    // The file chooser and the replace question of the other logs, then the file
    // opened; the header goes first into an empty file.
    void OpenCsvLog();
    // Opens `path` for appending (the header when it is empty). False when the
    // system refuses; its description has been shown.
    bool Open(const QString &path);
    void Close();
    bool Recording() const { return file_ != nullptr; }
    QString Path() const { return file_ ? file_->Path() : QString(); }

    // A poll's row; nothing while the log is closed.
    void Write(const PollRecord &record);

    // The rows' text, without the line end.
    static QString Header();
    static QString Row(const PollRecord &record);
    // The fields of a row, before quoting.
    static QStringList Fields(const PollRecord &record);
    // One field as RFC 4180 writes it.
    static QString Quoted(const QString &field);
    // The number a shown text stands for, as the file writes it; empty when it is none.
    static QString Number(const QString &shown);
    // Local time in ISO 8601 with milliseconds and the offset from UTC.
    static QString TimeText(const QDateTime &time);
    static QString StatusWord(PollRecord::Status status);

signals:
    // Opened or closed (by the operator or a failed write).
    void StateChanged();

private:
    bool writeLine(const QString &line);
    void fail(const QString &why);

    OperatorDialogs &dialogs_;
    std::unique_ptr<LogFile> file_;
};
