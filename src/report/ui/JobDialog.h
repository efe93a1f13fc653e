#pragma once
// The small dialog before a commissioning report is saved: the job's customer, site,
// meter tag and technician (the last ones offered again), the result and remarks. It
// edits a JobDetails value and returns it; it neither stores nor saves anything.

#include "report/JobDetails.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class JobDialog : public QDialog
{
    Q_OBJECT
public:
    explicit JobDialog(const JobDetails &details, QWidget *parent = nullptr);

    JobDetails Details() const;

    QLineEdit *txtCustomer;
    QLineEdit *txtSite;
    QLineEdit *txtMeterTag;
    QLineEdit *txtTechnician;
    QRadioButton *optPassed;
    QRadioButton *optNeedsAttention;
    QPlainTextEdit *txtRemarks;
    QPushButton *cmdSave;
    QPushButton *cmdCancel;
};
