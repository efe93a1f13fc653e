#pragma once
// MEM Import without its widgets: Open File reads a table file into the dialog's
// table, the caption grows by the path's end, the table box shows the records, and
// Up Load checks the whole table before it hands it to the upload job.
//
// Each Open File replaces the whole table: records a shorter file does not hold are
// gone, not left over from an earlier file. A file that cannot be read changes
// nothing.

#include "configfile/ConfigTable.h"
#include "configfile/ConfigTableFile.h"
#include "configfile/ConfigUpload.h"
#include "common/OperatorDialogs.h"

#include <QList>
#include <QObject>
#include <QString>
#include <optional>

struct AppState;
class Conversation;
class LinkTransport;
class MemoryAccess;

class ConfigImport : public QObject
{
    Q_OBJECT
public:
    ConfigImport(AppState &state, Conversation &conversation, LinkTransport &link, MemoryAccess &memory,
                 OperatorDialogs &dialogs, QObject *parent = nullptr);

    static OperatorDialogs::FileRequest OpenRequest();
    // A table file larger than this is no table.
    static constexpr qint64 MaxFileBytes = 1 << 20;
    // The records of a table file, read with a bound; nothing (the system's
    // description or the size refusal shown) when it cannot be read. The compare
    // reads its files this way too.
    static std::optional<ConfigTableFile::Contents> ReadFile(const QString &path, OperatorDialogs &dialogs);

    const QString &Caption() const { return caption_; }
    // The table box is shown once a file has been read.
    bool TableShown() const { return !path_.isEmpty(); }
    // One line for each of records 0 to 25, the fields three blanks apart.
    const QString &TableText() const { return text_; }
    const QList<ConfigTableRecord> &Records() const { return file_.records; }
    // Why the table read cannot be written (ConfigTable::UploadRefusal); nothing when
    // it is whole.
    std::optional<QString> Refusal() const { return ConfigTable::UploadRefusal(file_.records, file_.lastCutShort); }
    const QString &Path() const { return path_; }

    // Open File: the chooser, then Load.
    void OpenFile();
    // Reads the table file. False (the system's description shown) when it cannot.
    bool Load(const QString &path);
    // Up Load: refuses, with a message naming the first record at fault and without
    // a byte to the meter, a table unfit to write or no table at all; else starts the
    // upload job.
    void UpLoad();

    ConfigUpload &Upload() { return upload_; }
    // The upload runs: Open File and Up Load are closed to the operator.
    bool Uploading() const { return upload_.CurrentState() == ConfigUpload::State::Running; }
    // The synchronisation that follows the dialog: not after the device was lost
    // (nothing may reopen the port on its own).
    bool SynchronizeAfterwards() const { return upload_.Result() != ConfigUpload::Outcome::PortLost; }

signals:
    void CaptionChanged(const QString &caption);
    void TableChanged();

private:
    AppState &state_;
    OperatorDialogs &dialogs_;
    ConfigUpload upload_;
    QString caption_ = QStringLiteral("Import EEPROM");
    QString path_;
    ConfigTableFile::Contents file_;
    QString text_;
};
