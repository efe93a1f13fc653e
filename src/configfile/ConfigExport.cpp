/*
 * Takes a snapshot of the table in the constructor, records first and then the box text made from
 * them. Save writes those same records, so the file matches what the box shows even if the meter
 * copy changes in between.
 */
#include "configfile/ConfigExport.h"

#include "common/DisplayBoxText.h"
#include "common/FileSave.h"
#include "configfile/ConfigTableFile.h"

#include <QDir>

namespace {
const QString FieldGap = QStringLiteral("    ");
} // namespace

ConfigExport::ConfigExport(const MeterCopy &meter, OperatorDialogs &dialogs)
    : dialogs_(dialogs), records_(ConfigTable::Build(meter))
{
    for (const ConfigTableRecord &record : records_)
        text_ = DisplayBoxText::Appended(text_, ConfigTable::DisplayLine(record, FieldGap));
}

OperatorDialogs::FileRequest ConfigExport::SaveRequest()
{
    return {QStringLiteral("Save Configuration Table to the File"),
            QStringLiteral("EEPROM Files (*.EPR)|*.epr|All Files (*.*)|*.*"),
            QDir(FileSave::ProposedFolder()).filePath(QStringLiteral("kvn000001.epr"))};
}

bool ConfigExport::Save()
{
    // An empty result from the save helper means no file was saved and becomes false here.
    return !FileSave::Save(dialogs_, SaveRequest(), [this] { return ConfigTableFile::Write(records_); },
                           QStringLiteral("Configuration Table has been Saved. Click OK."))
                .isEmpty();
}
