#pragma once
// The scale factor adjustment without its widgets: the operator trims the meter's
// ScaleFactor while watching the live reading. The Calibrate command fills the box
// with the factor, opens the panel and starts live update; each committed value is
// written at once and counts only when the meter confirms it. The panel stays open
// across commits until Cancel, or until live update stops.
//
// A commit is the operator's turn in the conversation with the meter: with the poll
// running, it waits until the poll under way has read all it reads, and the next
// poll waits for the commit's write and read-back. The value committed is the box's
// text when Enter or OK was pressed.

#include <QObject>
#include <QString>
#include <functional>

class Conversation;
class ConfirmedValues;
class DeviceSync;
class MemoryAccess;
class OperatorDialogs;
class StatusLine;
struct AppState;

class ScaleFactorAdjustment : public QObject
{
    Q_OBJECT
public:
    // `startStopUpdate` runs the Start/Stop Update command; `sync` refreshes the
    // configuration copy.
    ScaleFactorAdjustment(AppState &state, ConfirmedValues &confirmed, MemoryAccess &memory,
                          Conversation &conversation, StatusLine &status, OperatorDialogs &dialogs,
                          std::function<void()> startStopUpdate, DeviceSync &sync,
                          QObject *parent = nullptr);

    // txtScaleFactor: at most 8 characters, the digits only.
    static constexpr int MaxLength = 8;
    static bool TakesCharacter(QChar character);

    // The Calibrate command, run in the operator's turn.
    void Command();
    // Enter in the box or OK; Cancel. Each waits for its turn with the meter.
    void Commit();
    void Cancel();
    // Live update stopped: the panel closes.
    void UpdateStopped();

    bool IsOpen() const { return open_; }
    QString Text() const { return text_; }
    void Edit(const QString &text) { text_ = text; }

    static QString Warning();

signals:
    void Shown(bool open);
    // The program put this text into the box.
    void TextShown(const QString &text);

private:
    void commit(const QString &text);
    void showText(const QString &text);

    AppState &state_;
    ConfirmedValues &confirmed_;
    MemoryAccess &memory_;
    Conversation &conversation_;
    StatusLine &status_;
    OperatorDialogs &dialogs_;
    std::function<void()> startStopUpdate_;
    DeviceSync &sync_;
    bool open_ = false;
    QString text_;
};
