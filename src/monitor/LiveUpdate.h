#pragma once
// The monitoring loop: while Update runs, each tick of the poll timer reads the meter's
// display reading, engineering unit and totalizer and shows them in the reading panel.
// Also the one-shot Flow command, the status refresh after Device Properties, and the
// start-up connection.

#include <QObject>
#include <QString>
#include <QTimer>

struct AppState;
class ConnectClock;
class DeviceSync;
class LinkTransport;
class MemoryAccess;
class OperatorDialogs;
class StatusPanels;

class LiveUpdate : public QObject
{
    Q_OBJECT
public:
    LiveUpdate(AppState &state, LinkTransport &link, MemoryAccess &memory, DeviceSync &sync,
               OperatorDialogs &dialogs, StatusPanels &panels, QTimer &pollTimer, QObject *parent = nullptr);

    // Reads the meter's display and returns the reading text (twelve blanks when the
    // digits could not be read, empty when the port cannot be opened).
    QString GetDispFlowEU();

    void PollTick();            // Timer4
    void StartStopUpdate();     // mnuAutoS and the "StartAS" button
    void FlowCommand();         // mnuCommandsFlow
    void StatusRefresh();       // Timer8
    void StartupConnect();      // TimerM

    // The reading panel fraMD.
    struct ReadingPanel
    {
        QString reading;      // lblMDRe
        QString unit;         // lblMDEU
        QString total;        // Label7
        QString totalCaption; // Label12
    };
    const ReadingPanel &Panel() const { return panel_; }

    QTimer Timer8; // one-shot status refresh

signals:
    void PanelChanged();
    void ReadingPanelShown();
    // Update was switched on or off and the port is usable: the window enables or
    // disables the commands that must not run during Update.
    void UpdateSwitched(bool active);
    // The check mark of mnuAutoS follows UpdateActive at once, even when the port
    // then refuses to open.
    void UpdateCheckChanged(bool active);
    // The start-up frame fraStart with its progress bar PrgBar1.
    void ProgressShown(bool visible);
    void ProgressChanged(int value);

private:
    void setPanel(QString ReadingPanel::*field, const QString &text);
    void showUpdateRate();

    AppState &state_;
    LinkTransport &link_;
    MemoryAccess &memory_;
    DeviceSync &sync_;
    OperatorDialogs &dialogs_;
    StatusPanels &panels_;
    QTimer &pollTimer_;
    ReadingPanel panel_;
};
