#pragma once
// The two password dialogs: the back door (frmEthernet) and the rescale access
// (frmRescale). Both are small fixed windows with a masked entry that has the focus,
// the same note and OK / Cancel. OK and Enter close the dialog whatever the entry,
// granting access only when the check takes it; Cancel closes it as cancelled (Esc
// does the same). A click on the background puts the focus back into the entry.
//
// The entry is a secret: it is shown as "*", cannot be copied out, and is emptied as
// soon as the dialog has checked it.

#include "calibration/ServiceAccess.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class AccessDialog : public QDialog
{
    Q_OBJECT
public:
    using Accepts = std::function<bool(const QString &)>;

    ServiceAccess::DialogEnd End() const { return end_; }

    QGroupBox *fraUnameP;
    QLineEdit *txtPassword;
    QLabel *Label11;
    QLabel *Label1;
    QPushButton *cmdSave;
    QPushButton *cmdCancel;

protected:
    AccessDialog(const QString &objectName, const QString &caption, const QString &frameCaption, Accepts accepts,
                 QWidget *parent);
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void ok();
    void cancel();

    Accepts accepts_;
    ServiceAccess::DialogEnd end_;
};

class frmEthernet : public AccessDialog
{
    Q_OBJECT
public:
    frmEthernet(Accepts accepts, QWidget *parent = nullptr);
    // The BackDoor command's prompt: the dialog shown modally in front of `parent`.
    static ServiceAccess::Prompt Prompt(QWidget *parent);
};

class frmRescale : public AccessDialog
{
    Q_OBJECT
public:
    frmRescale(Accepts accepts, QWidget *parent = nullptr);
    static ServiceAccess::Prompt Prompt(QWidget *parent);
};
