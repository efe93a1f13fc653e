/*
 * Takes a table file from the chooser to the meter in two stages. Load reads leniently and
 * replaces path, records and box text together, so a faulty table is still displayed; UpLoad is
 * where its faults are found and stop it. Both return at once while the upload runs, which keeps
 * the table shown the one being written.
 */
#include "configfile/ConfigImport.h"

#include "program/AppState.h"
#include "common/DisplayBoxText.h"
#include "common/FileSave.h"
#include "configfile/ConfigTableFile.h"

#include <QDir>
#include <QFile>

namespace {
const QString FieldGap = QStringLiteral("   ");
constexpr int CaptionPathCharacters = 25;
} // namespace

ConfigImport::ConfigImport(AppState &state, Conversation &conversation, LinkTransport &link, MemoryAccess &memory,
                           OperatorDialogs &dialogs, QObject *parent)
    : QObject(parent), state_(state), dialogs_(dialogs), upload_(conversation, link, memory, state.Device, dialogs)
{
}

OperatorDialogs::FileRequest ConfigImport::OpenRequest()
{
    return {QStringLiteral("Open Configuration Table File"),
            QStringLiteral("EEPROM Files (*.EPR)|*.epr|All Files (*.*)|*.*"),
            QDir(FileSave::ProposedFolder()).filePath(QStringLiteral("*.epr"))};
}

void ConfigImport::OpenFile()
{
    if (Uploading()) return;
    const QString path = dialogs_.ChooseFileToOpen(OpenRequest());
    if (!path.isEmpty()) Load(path);
}

std::optional<ConfigTableFile::Contents> ConfigImport::ReadFile(const QString &path, OperatorDialogs &dialogs)
{
    // The system's description names no file: the error says which one it was.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        dialogs.ReportError(path + QStringLiteral(": ") + file.errorString());
        return std::nullopt;
    }
    // Read with a bound: a device or a huge file chosen by mistake is not swallowed.
    const QByteArray bytes = file.read(MaxFileBytes + 1);
    // Checked before parsing, since a read that failed midway would otherwise pass for a short
    // table.
    if (file.error() != QFileDevice::NoError) {
        dialogs.ReportError(path + QStringLiteral(": ") + file.errorString());
        return std::nullopt;
    }
    // The one extra byte requested above tells the cases apart: 1048576 bytes are accepted, while
    // any longer file yields 1048577 and is refused.
    if (bytes.size() > MaxFileBytes) {
        dialogs.Inform(QStringLiteral("The file is too large for a Configuration Table!\r ") + path);
        return std::nullopt;
    }
    return ConfigTableFile::Read(bytes);
}

bool ConfigImport::Load(const QString &path)
{
    if (Uploading()) return false;
    std::optional<ConfigTableFile::Contents> contents = ReadFile(path, dialogs_);
    if (!contents) return false;

    path_ = path;
    state_.LastOpenedPath = path;
    file_ = std::move(*contents);
    caption_ += QStringLiteral(" ...") + path.right(CaptionPathCharacters);
    emit CaptionChanged(caption_);
    text_.clear();
    for (int k = 0; k < ConfigTable::RecordCount; ++k) {
        // A file of 20 records shows rows 20 to 25 with empty fields, but the list itself is not
        // padded, so the refusal can still name record 20 as missing.
        const ConfigTableRecord record = k < file_.records.size() ? file_.records[k] : ConfigTableRecord{};
        text_ = DisplayBoxText::Appended(text_, ConfigTable::DisplayLine(record, FieldGap));
    }
    emit TableChanged();
    return true;
}

void ConfigImport::UpLoad()
{
    if (Uploading() || upload_.CurrentState() == ConfigUpload::State::Finished) return;
    // Comes before the refusal check, which would report an empty table as record 0 missing
    // instead of asking for a file.
    if (!TableShown()) {
        dialogs_.Inform(QStringLiteral("EEPROM Table cannot be uploaded!\r No Configuration Table File has been opened: "
                                       "click Open File first."));
        return;
    }
    if (const std::optional<QString> refusal = Refusal()) {
        dialogs_.Inform(*refusal);
        return;
    }
    upload_.Start(file_.records);
}
