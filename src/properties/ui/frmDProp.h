#pragma once
// The Device Properties dialog: four pages of the meter's configuration parameters,
// laid out from the DeviceParameterMap (captions, units, box lengths and control
// names), bound to the DeviceProperties form. Enter in a box commits it, a list or
// option commits when chosen, OK commits what is still pending and closes, Cancel
// closes. While a write waits for the meter the dialog takes no input at all.

#include "properties/DeviceProperties.h"

#include <QDialog>
#include <QHash>

class QButtonGroup;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;

class frmDProp : public QDialog
{
    Q_OBJECT
public:
    // Runs the opening sequence; sends nothing to the meter. The editor must outlive
    // the dialog.
    explicit frmDProp(DeviceProperties &editor, QWidget *parent = nullptr);
    ~frmDProp() override;

    // Places the dialog by the main window's content frame: the left edge at half the
    // frame's width less 100 twips, the top edge 1500 twips below the frame's top,
    // both from the window's client area, and the whole dialog on the screen.
    void PlaceBy(const QWidget *contentFrame);

    DeviceProperties &Editor() { return editor_; }
    // The page shown, 1 to 4.
    int CurrentPage() const;

    QLineEdit *Box(Param id) const { return boxes_.value(id); }
    QComboBox *List(Param id) const { return lists_.value(id); }
    QRadioButton *Option(DeviceEncoding::OutputFlag flag, bool set) const;

    QTabWidget *tabSettings;
    QLabel *lblTotal;
    QLabel *lblTotalEU;
    QPushButton *cmdTSetZero;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
    QLabel *lblBusy; // what the dialog waits for while a write is under way
    QLabel *lblResult; // the outcome of the last commit, in a line of its own

public slots:
    // Closing waits until no write is under way.
    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class InputBlocker;

    QWidget *buildPage(DialogPage page, QGridLayout *&fields);
    void buildGeneral(QWidget *page);
    void buildMiscellaneous(QWidget *page);
    QGroupBox *buildOptionGroup(const OutputFlagOption &group);
    void showBusy(bool busy);
    void showMark(Param id, bool marked);
    void showFirstMarked();

    DeviceProperties &editor_;
    InputBlocker *blocker_;
    QHash<Param, QLineEdit *> boxes_;
    QHash<QObject *, Param> boxParams_;
    QHash<Param, QComboBox *> lists_;
    QHash<int, QButtonGroup *> optionGroups_; // by the bit of OutputFlags
};
