#pragma once
// The monitoring loop: while Update runs, each tick of the poll timer reads the meter's
// display reading, engineering unit and totalizer and shows them in the reading panel.
// Also the one-shot Flow command, the status refresh after Device Properties, and the
// start-up connection.
//
// The poll is a routine the program starts on its own: it never starts while another
// meter routine runs or a box is open, and the poll timer runs one whole interval
// from the moment the conversation is free again.

#include "common/StatusPanel.h"
#include "link/DeviceSync.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>

struct AppState;
class Conversation;
class LinkTransport;
class MemoryAccess;
class OperatorDialogs;

class LiveUpdate : public QObject
{
    Q_OBJECT
public:
    LiveUpdate(AppState &state, LinkTransport &link, Conversation &conversation, MemoryAccess &memory,
               DeviceSync &sync, OperatorDialogs &dialogs, QObject *parent = nullptr);

    // Reads the meter's display and returns the reading text (twelve blanks when the
    // digits could not be read, empty when the port is gone).
    QString GetDispFlowEU();

    void PollTick();            // the poll timer's tick
    // One poll now, as a tick runs it while Update is on (kavrin-cli's watch polls
    // this way without Update). Skipped while another routine holds the conversation.
    void Poll();
    void StartStopUpdate();     // mnuAutoS and the "StartAS" button
    // Exit ends Update quietly, the window closing behind it: nothing is shown or
    // told, and the close-time settings remember that Update ran.
    void StopForExit();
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
        QDateTime readAt;     // local time the reading shown was read; invalid before any
        // Whether each value is the meter's present one: false for a value the last
        // poll did not read (its read, or one before it, failed) and for all of them
        // once Update stopped because the port was lost. A value not live is the last
        // one read.
        bool readingLive = true;
        bool unitLive = true;
        bool totalLive = true;
        bool Live() const { return readingLive && unitLive && totalLive; }
        // Update stopped because the port was lost, and nothing has been read since.
        bool portLost = false;
    };
    const ReadingPanel &Panel() const { return panel_; }

    // The interval between polls while Update runs (the poll timer, Timer4).
    int PollInterval() const { return pollTimer_.interval(); }
    void SetPollInterval(int ms) { pollTimer_.setInterval(ms); }
    // Whether the next poll is waiting for its interval (Update runs and no routine
    // holds the conversation).
    bool PollScheduled() const { return pollTimer_.isActive(); }

    // The status panels shown anew shortly (Timer8), after Device Properties.
    void RefreshStatusSoon() { Timer8.start(); }
    const QTimer &StatusRefreshTimer() const { return Timer8; }

signals:
    void PanelChanged();
    void ReadingPanelShown();
    // Update was switched on or off and the port is usable: the window enables or
    // disables the commands that must not run during Update.
    void UpdateSwitched(bool active);
    // The check mark of mnuAutoS follows UpdateActive.
    void UpdateCheckChanged(bool active);
    // The start-up frame fraStart with its progress bar PrgBar1.
    void ProgressShown(bool visible);
    void ProgressChanged(int value);
    void PanelText(StatusPanel panel, const QString &text);
    // A poll has read all it reads (not when its port was lost): the reading and
    // unit it showed, for the data log recorder. Emitted inside the poll's routine.
    void PollFinished(const QString &reading, const QString &unit);
    // A poll began, and ended however it ended (PollFinished or not): the reading
    // logs and the trend take one record per poll.
    void PollStarted();
    void PollEnded();

private:
    // Synchronises first when the configuration has not been read since the port was
    // opened. False when it still is not known (the failure has been shown).
    bool configurationRead();
    // The unit the readings are in, empty while the configuration is not known.
    QString knownUnitLabel() const;
    void poll();
    // The display's reading; with AfterFailedRead::End a failed read of the point
    // code ends it before the digits are read.
    QString readDisplay(DeviceSync::AfterFailedRead afterFailure);
    // A read of the poll under way failed, or its port went: the poll ends there.
    bool pollBroken() const;
    void setPanel(QString ReadingPanel::*field, const QString &text);
    // A value the meter has just given: shown, and live.
    void showRead(QString ReadingPanel::*field, bool ReadingPanel::*live, const QString &text);
    void setUpdate(bool active);
    void stopForLostPort();
    void showUpdateRate();

    AppState &state_;
    LinkTransport &link_;
    Conversation &conversation_;
    MemoryAccess &memory_;
    DeviceSync &sync_;
    OperatorDialogs &dialogs_;
    QTimer Timer8; // one-shot status refresh
    QTimer pollTimer_;
    ReadingPanel panel_;
    bool polling_ = false;
    bool pollReadFailed_ = false;
};
