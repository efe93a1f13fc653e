#pragma once
// The download dialog "Read Memory Log to File": the end address, the sample list,
// Read, Save and Cancel, and a progress bar over the blocks. While a download runs,
// Cancel stops it before its next block and the dialog stays open with the samples
// read so far; closing the dialog stops it too.

#include "flowlog/EndAddressBox.h"
#include "flowlog/FlowLogDownload.h"

#include <QDialog>
#include <QTimer>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

class frmMemLog : public QDialog
{
    Q_OBJECT
public:
    // Runs the dialog's load: the end address box starts at the copy's data log
    // pointer. The references must outlive the dialog.
    frmMemLog(FlowLogDownload &download, const DeviceConfig &device, OperatorDialogs &dialogs,
              QWidget *parent = nullptr);

    FlowLogDownload &Download() { return download_; }
    EndAddressBox &EndAddress() { return endAddress_; }

    QLineEdit *txtEAddr;
    QGroupBox *Frame1;
    QPlainTextEdit *Text1;
    QPushButton *cmdRead;
    QPushButton *cmdSave;
    QPushButton *cmdCancel;
    QProgressBar *PrgBar1;
    QLabel *lblState; // how the last download went

public slots:
    // A close while a download runs stops it; the dialog closes at once.
    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showState();
    void showList();

    const DeviceConfig &device_;
    EndAddressBox endAddress_;
    FlowLogDownload &download_;
    // The list and the progress bar are redrawn at most once a frame while blocks
    // come in, so drawing them seldom holds up the next block's read.
    QTimer listFrame_;
};
