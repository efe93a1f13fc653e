#pragma once
// The scale factor adjustment panel fraCalibrate of the main window: the factor box,
// its unit, OK and Cancel, bound to the ScaleFactorAdjustment core. It fills the
// frame the main window keeps for it.

#include <QObject>

class FilteredBox;
class QGroupBox;
class QPushButton;
class ScaleFactorAdjustment;

class CalibratePanel : public QObject
{
    Q_OBJECT
public:
    CalibratePanel(QGroupBox *frame, ScaleFactorAdjustment &core);

    QGroupBox *fraCalibrate;
    FilteredBox *txtScaleFactor;
    QPushButton *cmdWOK;
    QPushButton *cmdCancel;

private:
    ScaleFactorAdjustment &core_;
};
