#pragma once
// The rescale panel fraRescale of the main window: the old and new maximum flow and
// factor, Rescale and Cancel, bound to the FullScaleRescale core. It fills the frame
// the main window keeps for it.

#include <QObject>

class FullScaleRescale;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class RescalePanel : public QObject
{
    Q_OBJECT
public:
    RescalePanel(QGroupBox *frame, FullScaleRescale &core);

    QGroupBox *fraRescale;
    QLabel *lblMaxFlowOld;
    QLabel *lblScaleFactorOld;
    QLineEdit *txtMaxFlowNew;
    QLabel *lblSFNew;
    QPushButton *cmdRescale;
    QPushButton *cmdCancelRescale;

private:
    void show();

    FullScaleRescale &core_;
};
