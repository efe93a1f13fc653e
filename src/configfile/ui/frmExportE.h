#pragma once
// MEM Export's dialog: the table built from the last synchronisation in a box that
// takes no key, Save and Cancel. A successful save closes it; a cancelled or failed
// one leaves it open with its table.

#include "configfile/ConfigExport.h"

#include <QDialog>

class QGroupBox;
class QPushButton;
class TableBox;

class frmExportE : public QDialog
{
    Q_OBJECT
public:
    frmExportE(const MeterCopy &meter, OperatorDialogs &dialogs, QWidget *parent = nullptr);

    ConfigExport &Export() { return export_; }

    QGroupBox *Frame1;
    TableBox *Text1;
    QPushButton *cmdSave;
    QPushButton *cmdCancel;

private:
    ConfigExport export_;
};
