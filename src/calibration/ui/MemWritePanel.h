#pragma once
// The memory write panel FraMemWrite of the main window: three boxes for the byte
// count, start address and data, Read, Write and Cancel, and the line that shows
// what Read found, bound to the MemoryWrite core.
// It fills the frame the main window keeps for it.

#include "calibration/MemoryWrite.h"

#include <QObject>

class FilteredBox;
class OperatorDialogs;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QWidget;

class MemWritePanel : public QObject
{
    Q_OBJECT
public:
    MemWritePanel(QGroupBox *frame, MemoryWrite &core, OperatorDialogs &dialogs);

    QGroupBox *FraMemWrite;
    FilteredBox *txtNumByte;
    FilteredBox *txtSAddress;
    FilteredBox *txtWData;
    QLineEdit *txtRData;
    QPushButton *cmdMRead;
    QPushButton *cmdMWrite;
    QPushButton *cmdMWCancel;

private:
    QWidget *widgetOf(MemoryWrite::Box box) const;
    void enter(MemoryWrite::Box box);

    MemoryWrite &core_;
    OperatorDialogs &dialogs_;
};
