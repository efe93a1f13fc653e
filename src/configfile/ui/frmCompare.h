#pragma once
// Compare with Table File's dialog: the table of parameter, meter value and file
// value with the differing rows marked, Write Differences with its progress bar
// (shown only while the writes run) and Close. While the writes run the buttons are
// off; closing the dialog then stops them at the next record, and it closes once
// they have ended.

#include "configfile/ConfigCompare.h"

#include <QDialog>

class QProgressBar;
class QPushButton;
class QTableWidget;

class frmCompare : public QDialog
{
    Q_OBJECT
public:
    // The compare must outlive the dialog.
    explicit frmCompare(ConfigCompare &compare, QWidget *parent = nullptr);

    ConfigCompare &Compare() { return compare_; }

    QTableWidget *tblCompare;
    QPushButton *cmdWrite;
    QPushButton *cmdClose;
    QProgressBar *ProgBar1;

    // The columns of the table.
    enum Column { ParameterColumn, MeterColumn, FileColumn, MarkColumn };

public slots:
    void done(int result) override;

private:
    void showRows();
    void showWriting(bool writing);

    ConfigCompare &compare_;
    bool closeWhenEnded_ = false;
};
