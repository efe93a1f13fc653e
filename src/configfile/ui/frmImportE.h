#pragma once
// MEM Import's dialog: Open File, the table box (hidden until a file has been read),
// Up Load with its progress bar (shown only while the upload runs) and Cancel. While
// the upload runs the three buttons are off; closing the dialog then cancels the
// upload, and the dialog closes once it has ended. The dialog closes by itself when
// the upload ends.

#include "configfile/ConfigImport.h"

#include <QDialog>

class QGroupBox;
class QProgressBar;
class QPushButton;
class TableBox;

class frmImportE : public QDialog
{
    Q_OBJECT
public:
    // The import must outlive the dialog.
    explicit frmImportE(ConfigImport &import, QWidget *parent = nullptr);

    ConfigImport &Import() { return import_; }

    QPushButton *cmdOpen;
    QPushButton *cmdUpload;
    QPushButton *cmdCancel;
    QGroupBox *Frame1;
    TableBox *Text1;
    QProgressBar *ProgBar1;

public slots:
    void done(int result) override;

private:
    void showUploading(bool uploading);

    ConfigImport &import_;
};
