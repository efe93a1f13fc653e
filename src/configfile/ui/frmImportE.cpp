/*
 * Lets the operator open a table file, look at it and upload it. The buttons call the ConfigImport
 * object, whose signals in turn set the caption and fill the table box. The upload's Progress puts
 * the dialog into its uploading state, and Finished takes it out again and closes it. A close
 * asked for meanwhile becomes a Cancel in done, and the Finished that follows closes the dialog.
 */
#include "configfile/ui/frmImportE.h"

#include "configfile/ui/TableBox.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

frmImportE::frmImportE(ConfigImport &import, QWidget *parent) : QDialog(parent), import_(import)
{
    setObjectName(QStringLiteral("frmImportE"));
    setWindowTitle(import_.Caption());
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);

    cmdOpen = new QPushButton(QStringLiteral("Open File"));
    cmdOpen->setObjectName(QStringLiteral("cmdOpen"));
    cmdUpload = new QPushButton(QStringLiteral("Up Load"));
    cmdUpload->setObjectName(QStringLiteral("cmdUpload"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdOpen);
    buttons->addStretch();
    buttons->addWidget(cmdUpload);
    buttons->addWidget(cmdCancel);

    Frame1 = new QGroupBox(QStringLiteral("Table Values"));
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Text1 = new TableBox;
    Text1->hide();
    auto *frameLayout = new QVBoxLayout(Frame1);
    frameLayout->addWidget(Text1);
    // The frame keeps the room of the table while the box is hidden.
    Frame1->setMinimumSize(Text1->minimumSize() + QSize(24, 32));

    ProgBar1 = new QProgressBar;
    ProgBar1->setObjectName(QStringLiteral("ProgBar1"));
    ProgBar1->setRange(0, ConfigTable::UploadCount);
    ProgBar1->setFormat(QStringLiteral("%v of %m"));
    ProgBar1->hide();

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(Frame1);
    layout->addWidget(ProgBar1);

    connect(cmdOpen, &QPushButton::clicked, &import_, &ConfigImport::OpenFile);
    connect(cmdUpload, &QPushButton::clicked, &import_, &ConfigImport::UpLoad);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(&import_, &ConfigImport::CaptionChanged, this, &QWidget::setWindowTitle);
    connect(&import_, &ConfigImport::TableChanged, this, [this] {
        Text1->show();
        Text1->ShowText(import_.TableText());
    });
    // The dialog is the context object of the connections below, so they end with it although the
    // import lives longer.
    ConfigUpload &upload = import_.Upload();
    connect(&upload, &ConfigUpload::Progress, this, [this](int written) {
        // The upload emits Progress with 0 before its first write, so this handler also shows the
        // bar and turns the buttons off at the start.
        ProgBar1->setValue(written);
        showUploading(true);
    });
    connect(&upload, &ConfigUpload::Finished, this, [this] {
        showUploading(false);
        // The outcome is not looked at: a terminated or cancelled upload closes the dialog as
        // accepted too.
        accept();
    });
}

void frmImportE::showUploading(bool uploading)
{
    ProgBar1->setVisible(uploading);
    cmdOpen->setEnabled(!uploading);
    cmdUpload->setEnabled(!uploading);
    // Cancel stays enabled: during the upload it stops it between two records.
}

void frmImportE::done(int result)
{
    // Closing during the upload asks it to stop; the dialog closes when it has ended.
    if (import_.Uploading()) {
        // Between two records Cancel finishes the upload within this call, and its Finished signal
        // closes the dialog through accept. The return keeps the outer call from closing it again
        // with its own result.
        import_.Upload().Cancel();
        return;
    }
    QDialog::done(result);
}
