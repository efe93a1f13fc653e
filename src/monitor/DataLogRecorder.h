#pragma once
// The data log and its recorder: a text file into which each poll of live update
// appends the reading once the recording interval has elapsed. The operator opens
// (or creates) the file, then switches the recorder on; lines follow at the first
// poll after each interval, and the next interval starts when the line has been
// written. Every line is on the disk when WriteLogLine returns.
//
// States: no data log; data log open, recorder off; data log open, recorder on.
// The window shows them in its commands (StateChanged) and its caption.

#include "monitor/LogFile.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>

struct AppState;
class OperatorDialogs;

class DataLogRecorder : public QObject
{
    Q_OBJECT
public:
    DataLogRecorder(AppState &state, OperatorDialogs &dialogs, QObject *parent = nullptr);

    void OpenDataLogFile();   // mnuFileALogO, "ALogO"
    void CloseDataLogFile();  // mnuFileALogC, "ALogC"; Cancel of a failed write; Exit
    void RecorderStart();     // mnuDRecStart, "RStart"
    void RecorderStop();      // mnuDRecStop, "RStop"

    // A poll has read everything: a line when the recorder is on and one is due.
    void PollFinished(const QString &reading, const QString &unit);
    // Update was switched: starting it restarts the recording interval from the
    // stored index.
    void UpdateSwitched(bool active);
    // Timer5's tick: the recording interval has elapsed.
    void Timer5Tick();

    // Writes one line (its line end added). Retry repeats a failed write; Cancel
    // closes the data log. True when the whole line reached the file.
    bool WriteLogLine(const QString &line);

    bool DataLogOpen() const { return file_ != nullptr; }
    bool RecorderOn() const { return recorderOn_; }
    bool LogLineDue() const { return lineDue_; }
    QString FilePath() const { return file_ ? file_->Path() : QString(); }

    // The recording interval (Timer5): a line is due at the first poll after it.
    void SetInterval(int ms) { Timer5.setInterval(ms); }
    const QTimer &IntervalTimer() const { return Timer5; }

signals:
    // The data log was opened or closed, or the recorder switched.
    void StateChanged();
    void CaptionChanged(const QString &caption);

private:
    void setRecorder(bool on);

    AppState &state_;
    OperatorDialogs &dialogs_;
    QTimer Timer5; // the recording interval
    std::unique_ptr<LogFile> file_;
    bool recorderOn_ = false;
    bool lineDue_ = false;
};
