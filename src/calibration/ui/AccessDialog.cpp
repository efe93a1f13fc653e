/*
 * Shows a modal password dialog and reports how it ended. PromptFor wraps a dialog class as a
 * Prompt; the caller's check travels through it into accepts_, and ok or cancel records the
 * outcome in end_ before closing. The two derived classes differ only in their names and captions.
 */
#include "calibration/ui/AccessDialog.h"

#include "program/ui/Layouts.h"
#include "program/ui/Looks.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Each call builds a new dialog, so no entry or outcome carries over from an earlier one. End() is
// copied out before the dialog is destroyed. The parent is kept as a plain pointer and must still
// exist whenever the prompt is called.
template <typename Dialog>
ServiceAccess::Prompt PromptFor(QWidget *parent)
{
    return [parent](const AccessDialog::Accepts &accepts) {
        Dialog dialog(accepts, parent);
        dialog.exec();
        return dialog.End();
    };
}

} // namespace

AccessDialog::AccessDialog(const QString &objectName, const QString &caption, const QString &frameCaption,
                           Accepts accepts, QWidget *parent)
    : QDialog(parent), accepts_(std::move(accepts))
{
    setObjectName(objectName);
    setWindowTitle(caption);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);

    fraUnameP = new QGroupBox(frameCaption, this);
    fraUnameP->setObjectName(QStringLiteral("fraUnameP"));
    txtPassword = new QLineEdit(fraUnameP);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    Looks::StarPassword(txtPassword);
    // Asks input methods neither to suggest words nor to remember what is typed.
    txtPassword->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    txtPassword->setContextMenuPolicy(Qt::NoContextMenu);
    txtPassword->setMinimumWidth(220);
    auto *entry = new QVBoxLayout(fraUnameP);
    entry->addWidget(txtPassword);

    Label11 = new QLabel(QStringLiteral("NOTE: This will open acces to calibration and"), this);
    Label11->setObjectName(QStringLiteral("Label11"));
    Label1 = new QLabel(QStringLiteral("configuration parameters."), this);
    Label1->setObjectName(QStringLiteral("Label1"));

    cmdSave = new QPushButton(QStringLiteral("OK"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Enter belongs to the entry alone: no button takes it as well.
    for (QPushButton *button : {cmdSave, cmdCancel}) {
        // Push buttons in a QDialog are auto-default unless told otherwise. If Enter also clicked
        // OK, ok() could run a second time on the emptied entry and overwrite a grant with false.
        button->setAutoDefault(false);
        button->setDefault(false);
        // Clicking a button does not take the focus from the entry; Tab still reaches it.
        button->setFocusPolicy(Qt::TabFocus);
    }
    connect(cmdSave, &QPushButton::clicked, this, &AccessDialog::ok);
    connect(cmdCancel, &QPushButton::clicked, this, &AccessDialog::cancel);
    connect(txtPassword, &QLineEdit::returnPressed, this, &AccessDialog::ok);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fraUnameP);
    layout->addWidget(Label11);
    layout->addWidget(Label1);
    layout->addSpacing(6);
    layout->addLayout(Layouts::ButtonRow({}, {cmdSave, cmdCancel}));
    // Ties the window to the layout's size hint, so the operator cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    txtPassword->setFocus();
}

void AccessDialog::ok()
{
    // Checked before the entry is cleared. The dialog is accepted even for a wrong entry, so the
    // return value of exec() says nothing about access; only End() does.
    end_.granted = accepts_(txtPassword->text());
    txtPassword->clear();
    accept();
}

void AccessDialog::cancel()
{
    // Marks the end as deliberate. Closing by the window frame does not come through here, leaves
    // both flags false and is therefore answered with the refusal message.
    end_.cancelled = true;
    txtPassword->clear();
    reject();
}

void AccessDialog::mousePressEvent(QMouseEvent *event)
{
    txtPassword->setFocus(Qt::MouseFocusReason);
    QDialog::mousePressEvent(event);
}

void AccessDialog::keyPressEvent(QKeyEvent *event)
{
    // QDialog would answer Esc with a bare reject(), leaving cancelled unset, and the operator
    // would be told that the password is wrong.
    if (event->key() == Qt::Key_Escape) {
        cancel();
        return;
    }
    QDialog::keyPressEvent(event);
}

frmEthernet::frmEthernet(Accepts accepts, QWidget *parent)
    : AccessDialog(QStringLiteral("frmEthernet"), QStringLiteral("Back Door Access"),
                   QStringLiteral("Enter Back Door Password"), std::move(accepts), parent)
{
}

ServiceAccess::Prompt frmEthernet::Prompt(QWidget *parent)
{
    return PromptFor<frmEthernet>(parent);
}

frmRescale::frmRescale(Accepts accepts, QWidget *parent)
    : AccessDialog(QStringLiteral("frmRescale"), QStringLiteral("Rescale Access"), QStringLiteral("Enter Password"),
                   std::move(accepts), parent)
{
}

ServiceAccess::Prompt frmRescale::Prompt(QWidget *parent)
{
    return PromptFor<frmRescale>(parent);
}
