#pragma once
// Compare with Table File without its widgets: the meter's configuration, as the last
// synchronisation read it, beside a table file read with the import's checks, one row
// per record; and Write Differences, which writes only the records whose data differ
// (through the import's upload job: verified writes in the table's order, record 24
// left alone in TenthsMode), then synchronises again and compares afresh.
//
// The caller synchronises before the first Load; the controller runs outside any
// meter routine (each write of the upload is a routine of its own).

#include "configfile/ConfigTable.h"
#include "configfile/ConfigUpload.h"

#include <QList>
#include <QObject>
#include <QString>
#include <memory>

struct AppState;
class Conversation;
class DeviceSync;
class LinkTransport;
class MemoryAccess;
class OperatorDialogs;

struct ConfigCompareRow
{
    enum class Mark {
        Same,
        Differs, // Write Differences writes it
        Kept,    // differs, but the meter keeps its own (record 25; record 24 in TenthsMode)
    };
    int record = 0;
    QString parameter;
    QString meterValue;
    QString fileValue;
    Mark mark = Mark::Same;
};

class ConfigCompare : public QObject
{
    Q_OBJECT
public:
    ConfigCompare(AppState &state, Conversation &conversation, LinkTransport &link, MemoryAccess &memory,
                  DeviceSync &sync, OperatorDialogs &dialogs, QObject *parent = nullptr);
    ~ConfigCompare() override;

    // The chooser of the import, then Load. False when no table has been read, and
    // without a chooser when the last synchronisation could not read the meter.
    bool OpenFile();
    // Reads the file and compares. A file that cannot be read or that the import
    // would refuse is reported and changes nothing: false.
    bool Load(const QString &path);

    const QString &Path() const { return path_; }
    const QList<ConfigCompareRow> &Rows() const { return rows_; }
    // The records Write Differences writes, in ascending order.
    QList<int> ToWrite() const;

    // Writes the differing records; says so, writing nothing, when none differs.
    void WriteDifferences();
    bool Writing() const;
    // Stops the writes at the next record boundary.
    void Cancel();

signals:
    void RowsChanged();
    void WritingChanged(bool writing);
    // Records confirmed so far of `total`.
    void Progress(int written, int total);

private:
    void compare();
    void writesEnded(ConfigUpload::Outcome outcome);

    AppState &state_;
    Conversation &conversation_;
    LinkTransport &link_;
    MemoryAccess &memory_;
    DeviceSync &sync_;
    OperatorDialogs &dialogs_;
    std::unique_ptr<ConfigUpload> upload_; // one job per Write Differences
    QString path_;
    QList<ConfigTableRecord> file_;
    QList<ConfigCompareRow> rows_;
};
