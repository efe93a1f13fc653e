#pragma once
// The "CommPort Properties" dialog: interface, Com number and the device it stands
// for, line settings, flow control and echo on the "Properties" page; the sampling
// and log recording intervals on the "Timing" page. It edits a PortSettings; the
// interface and the two intervals take effect as they are chosen, OK hands the rest
// to PortProperties and closes once it has been applied.

#include "program/PortSettings.h"

#include <QDialog>

class PortProperties;
class QButtonGroup;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;

class frmProperties : public QDialog
{
    Q_OBJECT
public:
    explicit frmProperties(PortProperties &properties, QWidget *parent = nullptr);

    // Fills the lists and selects the current values; each selection runs its handler.
    void LoadPropertySettings();
    // The values as chosen in the controls.
    PortSettings Chosen() const;

    QTabWidget *tabSettings;
    QWidget *fraSettings[2];
    QComboBox *cboInterface;
    QComboBox *cboPort;
    QComboBox *cboDevice;   // the device the chosen Com number stands for; any path may be typed
    QLabel *lblDevice;      // what the system says of that device
    QComboBox *cboSpeed;
    QComboBox *cboDataBits;
    QComboBox *cboParity;
    QComboBox *cboStopBits;
    QRadioButton *optFlow[4];
    QRadioButton *optEcho[2];
    QComboBox *cboTSs;
    QComboBox *cboTSr;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void build();
    void showDevices(int port);
    void describeDevice();
    void cmdOK_Click();

    PortProperties &properties_;
    QButtonGroup *flowGroup_;
    QButtonGroup *echoGroup_;
    bool centred_ = false;
};
