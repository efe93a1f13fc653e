#include "configfile/ConfigCompare.h"

#include "program/AppState.h"
#include "common/OperatorDialogs.h"
#include "configfile/ConfigImport.h"
#include "link/Conversation.h"
#include "link/DeviceSync.h"

#include <QPointer>

ConfigCompare::ConfigCompare(AppState &state, Conversation &conversation, LinkTransport &link, MemoryAccess &memory,
                             DeviceSync &sync, OperatorDialogs &dialogs, QObject *parent)
    : QObject(parent), state_(state), conversation_(conversation), link_(link), memory_(memory), sync_(sync),
      dialogs_(dialogs)
{
}

ConfigCompare::~ConfigCompare() = default;

bool ConfigCompare::OpenFile()
{
    // A meter whose configuration block the synchronisation could not read (it has
    // said so) has nothing to compare: every row would differ.
    if (Writing() || !sync_.ConfigLastRead()) return false;
    const QString path = dialogs_.ChooseFileToOpen(ConfigImport::OpenRequest());
    return !path.isEmpty() && Load(path);
}

bool ConfigCompare::Load(const QString &path)
{
    if (Writing()) return false;
    std::optional<ConfigTableFile::Contents> contents = ConfigImport::ReadFile(path, dialogs_);
    if (!contents) return false;
    // A table the import would not write is not worth comparing against.
    if (const std::optional<QString> refusal = ConfigTable::UploadRefusal(contents->records, contents->lastCutShort)) {
        dialogs_.Inform(*refusal);
        return false;
    }
    path_ = path;
    state_.LastOpenedPath = path;
    file_ = std::move(contents->records);
    compare();
    return true;
}

void ConfigCompare::compare()
{
    const QList<ConfigTableRecord> meter = ConfigTable::Build(state_);
    const bool tenths = TenthsMode(state_.Device);
    rows_.clear();
    for (int k = 0; k < ConfigTable::RecordCount; ++k) {
        ConfigCompareRow row;
        row.record = k;
        row.parameter = QString(DeviceParameterMap::Info(ConfigTable::LayoutParam(k)).fieldName);
        row.meterValue = ConfigTable::DataValue(k, meter[k].data);
        const QString fileData = k < file_.size() ? file_[k].data : QString();
        row.fileValue = ConfigTable::DataValue(k, fileData);
        if (meter[k].data != fileData) {
            const bool kept = k >= ConfigTable::UploadCount || (k == ConfigTable::AFCorrectionRecord && tenths);
            row.mark = kept ? ConfigCompareRow::Mark::Kept : ConfigCompareRow::Mark::Differs;
        }
        rows_.append(row);
    }
    emit RowsChanged();
}

QList<int> ConfigCompare::ToWrite() const
{
    QList<int> records;
    for (const ConfigCompareRow &row : rows_)
        if (row.mark == ConfigCompareRow::Mark::Differs) records.append(row.record);
    return records;
}

bool ConfigCompare::Writing() const
{
    return upload_ && upload_->CurrentState() == ConfigUpload::State::Running;
}

void ConfigCompare::WriteDifferences()
{
    if (Writing() || file_.isEmpty()) return;
    const QList<int> records = ToWrite();
    if (records.isEmpty()) {
        dialogs_.Inform(QStringLiteral("The meter holds the table file's values: nothing to write."));
        return;
    }
    upload_ = std::make_unique<ConfigUpload>(conversation_, link_, memory_, state_.Device, dialogs_);
    connect(upload_.get(), &ConfigUpload::Progress, this,
            [this, total = static_cast<int>(records.size())](int written) { emit Progress(written, total); });
    connect(upload_.get(), &ConfigUpload::Finished, this, &ConfigCompare::writesEnded);
    emit WritingChanged(true);
    upload_->StartSelected(file_, records);
}

void ConfigCompare::Cancel()
{
    if (Writing()) upload_->Cancel();
}

void ConfigCompare::writesEnded(ConfigUpload::Outcome outcome)
{
    emit WritingChanged(false);
    // After a lost device or the link's end nothing goes on the wire on our account.
    if (outcome == ConfigUpload::Outcome::PortLost || outcome == ConfigUpload::Outcome::Ended) return;
    // Whatever was written, the table shows the meter as it is now. The dialog may
    // have closed by the time the synchronisation has its turn.
    conversation_.Run(Conversation::Origin::Operator, [&sync = sync_, self = QPointer<ConfigCompare>(this)] {
        sync.SynchronizeDevice();
        if (self) self->compare();
    });
}
