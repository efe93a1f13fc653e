/*
 * Fills a form from a JobDetails value and turns the edited fields back into one. The constructor
 * creates the widgets, gives them object names and lays them out; Save and Cancel do no more than
 * end the dialog as accepted or rejected. The caller then asks Details() for a new value, while
 * the one passed in stays untouched, so a cancelled dialog has nothing to undo.
 */
#include "report/ui/JobDialog.h"

#include "program/ui/Layouts.h"
#include "program/ui/Looks.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The box has no parent yet; it becomes the dialog's child when the form it is added to joins the
// dialog's own layout.
QLineEdit *Box(const QString &name, const QString &text)
{
    auto *box = new QLineEdit(text);
    box->setObjectName(name);
    box->setMinimumWidth(320);
    return box;
}

} // namespace

JobDialog::JobDialog(const JobDetails &details, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("JobDialog"));
    setWindowTitle(QStringLiteral("Commissioning Report"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);

    txtCustomer = Box(QStringLiteral("txtCustomer"), details.customer);
    txtSite = Box(QStringLiteral("txtSite"), details.site);
    txtMeterTag = Box(QStringLiteral("txtMeterTag"), details.meterTag);
    txtTechnician = Box(QStringLiteral("txtTechnician"), details.technician);

    optPassed = new QRadioButton(QStringLiteral("&Passed"));
    optPassed->setObjectName(QStringLiteral("optPassed"));
    optNeedsAttention = new QRadioButton(QStringLiteral("&Needs attention"));
    optNeedsAttention->setObjectName(QStringLiteral("optNeedsAttention"));
    // Neither is chosen at first: the paper then leaves both boxes to tick by hand.
    auto *result = new QButtonGroup(this);
    result->addButton(optPassed);
    result->addButton(optNeedsAttention);
    optPassed->setChecked(details.result == JobDetails::Result::Passed);
    optNeedsAttention->setChecked(details.result == JobDetails::Result::NeedsAttention);
    auto *results = new QHBoxLayout;
    results->addWidget(optPassed);
    results->addWidget(optNeedsAttention);
    results->addStretch(1);

    txtRemarks = new QPlainTextEdit(details.remarks);
    txtRemarks->setObjectName(QStringLiteral("txtRemarks"));
    // Tab moves on to the next widget instead of putting a tab character into the remarks.
    txtRemarks->setTabChangesFocus(true);
    // Five lines of the dialog's font and 12 pixels more: a line spacing of 15 gives 5 * 15 + 12 =
    // 87.
    txtRemarks->setFixedHeight(fontMetrics().lineSpacing() * 5 + 12);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Customer:"), txtCustomer);
    form->addRow(QStringLiteral("&Site:"), txtSite);
    form->addRow(QStringLiteral("Meter &tag:"), txtMeterTag);
    form->addRow(QStringLiteral("T&echnician:"), txtTechnician);
    form->addRow(QStringLiteral("Result:"), results);
    form->addRow(QStringLiteral("&Remarks:"), txtRemarks);

    auto *note = new QLabel(QStringLiteral("Fields left empty are printed as lines to write on."));
    Looks::Dim(note);

    cmdSave = new QPushButton(QStringLiteral("Save..."));
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdSave->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addLayout(Layouts::ButtonRow({}, {cmdSave, cmdCancel}));
    // Holds the dialog at its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdSave, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

JobDetails JobDialog::Details() const
{
    JobDetails details;
    // Trimmed, so that a field holding nothing but blanks comes back empty.
    details.customer = txtCustomer->text().trimmed();
    details.site = txtSite->text().trimmed();
    details.meterTag = txtMeterTag->text().trimmed();
    details.technician = txtTechnician->text().trimmed();
    // With neither button checked the result keeps the value a new JobDetails starts with.
    if (optPassed->isChecked()) details.result = JobDetails::Result::Passed;
    else if (optNeedsAttention->isChecked()) details.result = JobDetails::Result::NeedsAttention;
    details.remarks = txtRemarks->toPlainText().trimmed();
    return details;
}
