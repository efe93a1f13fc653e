#pragma once
// MEM Export without its widgets: the table built once from what the last
// synchronisation read, the text of the table box, and Save. Sends nothing to the
// meter.

#include "common/OperatorDialogs.h"
#include "configfile/ConfigTable.h"

#include <QList>
#include <QString>

struct MeterCopy;

class ConfigExport
{
public:
    ConfigExport(const MeterCopy &meter, OperatorDialogs &dialogs);

    const QList<ConfigTableRecord> &Records() const { return records_; }
    // The table box: one line per record, the fields four blanks apart.
    const QString &TableText() const { return text_; }

    // The file chooser of Save: title, filter and the proposed kvn000001.epr.
    static OperatorDialogs::FileRequest SaveRequest();

    // Asks for the file (and whether to replace it), writes the whole table and says
    // so. True when the table has been saved: the dialog then closes. A cancel or a
    // failure (its description shown, the old file left whole) keeps it open.
    bool Save();

private:
    OperatorDialogs &dialogs_;
    QList<ConfigTableRecord> records_;
    QString text_;
};
