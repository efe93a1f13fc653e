#pragma once
// The thin bar above the status bars that shows the connection state in words: the
// state, what to check when the meter does not answer, the reconnect's note, Retry,
// and the switch of the reconnect after a replug. It only shows the model and passes
// on the operator's clicks.

#include "monitor/ConnectionState.h"

#include <QWidget>

class ElidedLabel;
class QCheckBox;
class QLabel;
class QPushButton;

class ConnectionBar : public QWidget
{
    Q_OBJECT
public:
    ConnectionBar(const ConnectionState &state, QWidget *parent = nullptr);

    void SetReconnectChecked(bool on);

    QLabel *lblConnState;
    // Elided where the window is narrow: a long note never widens it.
    ElidedLabel *lblConnCheck;
    ElidedLabel *lblConnNote;
    QPushButton *cmdRetry;
    QCheckBox *chkReconnect;

signals:
    void RetryClicked();
    void ReconnectToggled(bool on);

private:
    void show(const ConnectionState::View &view);
};
