/*
 * Appends meter readings to a text log at a chosen interval, paced by two events that must both
 * occur. The timer's tick merely marks a line as due, and the next finished poll writes it, so a
 * line never holds a reading older than its interval's end. An open file is the precondition for
 * the recorder, and closing the file switches the recorder off as well. A failed write is put to
 * the operator, whose answer may close the log in the middle of a poll.
 */
#include "monitor/DataLogRecorder.h"

#include "program/AppState.h"
#include "common/Latin1.h"
#include "common/OperatorDialogs.h"
#include "common/Timing.h"
#include "monitor/IntervalLists.h"
#include "monitor/WindowCaption.h"


DataLogRecorder::DataLogRecorder(AppState &state, OperatorDialogs &dialogs, QObject *parent)
    : QObject(parent), state_(state), dialogs_(dialogs)
{
    Timer5.setInterval(Timing::RecorderDesignMs);
    // The interval spaces the log's lines: kept to the millisecond, not left to the
    // coarse timers' few per cent.
    Timer5.setTimerType(Qt::PreciseTimer);
    connect(&Timer5, &QTimer::timeout, this, &DataLogRecorder::Timer5Tick);
}

void DataLogRecorder::OpenDataLogFile()
{
    if (file_) return;
    file_ = LogFile::ChooseAndOpen(dialogs_, QStringLiteral("Open Auto Log File"),
                                   QStringLiteral("Log Files (*.LOG)|*.log|All Files (*.*)|*.*"),
                                   QStringLiteral("My_ALog1.log"), LogFile::Durability::OnDisk);
    if (!file_) return;
    emit CaptionChanged(WindowCaption::WithFile(file_->Path()));
    state_.MenuStateDataLogOpen = false;
    state_.MenuStateDataLogClose = true;
    lineDue_ = false;
    emit StateChanged();
}

void DataLogRecorder::CloseDataLogFile()
{
    // Noted before the reset: the caption goes back to plain if a file was really open, while
    // StateChanged is emitted in either case.
    const bool wasOpen = file_ != nullptr;
    recorderOn_ = false;
    lineDue_ = false;
    Timer5.stop();
    file_.reset();
    state_.MenuStateDataLogOpen = true;
    state_.MenuStateDataLogClose = false;
    if (wasOpen) emit CaptionChanged(WindowCaption::Plain());
    emit StateChanged();
}

void DataLogRecorder::setRecorder(bool on)
{
    recorderOn_ = on;
    // Starting counts a whole interval from now, so the first line waits for the first poll after
    // it.
    if (on) Timer5.start();
    else Timer5.stop();
    emit StateChanged();
    dialogs_.Beep();
}

void DataLogRecorder::RecorderStart()
{
    // Without a data log there is nothing to record into (the commands are off then).
    if (!file_ || recorderOn_) return;
    setRecorder(true);
}

void DataLogRecorder::RecorderStop()
{
    if (!recorderOn_) return;
    setRecorder(false);
}

void DataLogRecorder::Timer5Tick()
{
    // A flag and not a count: with a 1000 ms interval and polls 5000 ms apart, several ticks still
    // give one line.
    if (recorderOn_) lineDue_ = true;
}

void DataLogRecorder::UpdateSwitched(bool active)
{
    if (!active) return;
    // EntryAt clamps the stored index, so 20 would give the last entry, 60000 ms. Switching Update
    // off returns earlier and leaves the timer and a due line alone.
    Timer5.setInterval(IntervalLists::EntryAt(IntervalLists::LogIntervalList(), state_.LogIntervalIndex));
    if (recorderOn_) Timer5.start();
}

void DataLogRecorder::PollFinished(const QString &reading, const QString &unit)
{
    if (!recorderOn_ || !lineDue_) return;
    // Stopped before the write, which may wait for the operator's answer; that wait is not counted
    // into the next interval.
    Timer5.stop();
    WriteLogLine(reading + QStringLiteral("   ") + unit);
    lineDue_ = false;
    // The next interval counts from the line; a Cancel has switched the recorder off.
    if (recorderOn_) Timer5.start();
}

bool DataLogRecorder::WriteLogLine(const QString &line)
{
    // Converted to bytes first, so that the counts Write returns can be compared with the size of
    // what remains.
    QByteArray rest = Latin1::ToBytes(line + QStringLiteral("\r\n"));
    while (file_) {
        const qint64 written = file_->Write(rest);
        // If 12 of 20 bytes were taken, the first 12 are dropped and Retry writes the other 8, so
        // the line is not doubled.
        if (written == rest.size()) return true;
        // What did reach the file is not written again.
        if (written > 0) rest.remove(0, written);
        const OperatorDialogs::Answer answer = dialogs_.Ask(
            {file_->ErrorText(), OperatorDialogs::ApplicationTitle(), OperatorDialogs::Icon::Critical,
             OperatorDialogs::Buttons::RetryCancel, OperatorDialogs::Answer::Cancel});
        if (answer != OperatorDialogs::Answer::Retry) {
            // This resets file_ and recorderOn_, which is why PollFinished tests the recorder
            // again before it restarts the timer.
            CloseDataLogFile();
            return false;
        }
    }
    return false;
}
