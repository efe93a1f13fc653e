/*
 * Shows the export table and passes Save on to its ConfigExport member, which is built from the
 * meter copy before the constructor's body runs and so can supply the text there.
 */
#include "configfile/ui/frmExportE.h"

#include "configfile/ui/TableBox.h"
#include "program/ui/Layouts.h"

#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

frmExportE::frmExportE(const MeterCopy &meter, OperatorDialogs &dialogs, QWidget *parent)
    : QDialog(parent), export_(meter, dialogs)
{
    setObjectName(QStringLiteral("frmExportE"));
    setWindowTitle(QStringLiteral("Export  EEPROM to File"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);

    Frame1 = new QGroupBox(QStringLiteral("Table Values"));
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Text1 = new TableBox;
    // Installing the layout on Frame1 makes the box a child of the frame, which then deletes it.
    auto *frameLayout = new QVBoxLayout(Frame1);
    frameLayout->addWidget(Text1);

    cmdSave = new QPushButton(QStringLiteral("Save"));
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addLayout(Layouts::ButtonRow({}, {cmdSave, cmdCancel}, 0));

    // The text is taken once, here; nothing refreshes it while the dialog is open.
    Text1->ShowText(export_.TableText());

    connect(cmdSave, &QPushButton::clicked, this, [this] {
        if (export_.Save()) accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}
