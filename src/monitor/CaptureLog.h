#pragma once
// The capture log: an optional second log of the line's traffic in both directions,
// the program's own commands and replies during Update included, each record on a
// line of its own with its time and direction ("> " sent, "< " received); control
// characters are written as <hh>. The communications log (.tlg) is not touched by it.
// A write that fails is told once and ends the capture.

#include "monitor/LogFile.h"

#include <QObject>
#include <QTime>
#include <memory>

class OperatorDialogs;

class CaptureLog : public QObject
{
    Q_OBJECT
public:
    explicit CaptureLog(OperatorDialogs &dialogs, QObject *parent = nullptr);

    void Open();  // the file chooser, then recording
    void Close();
    bool Recording() const { return log_ != nullptr; }
    QString Path() const { return log_ ? log_->Path() : QString(); }

    void Sent(const QString &text, const QTime &time);
    void Received(const QString &text, const QTime &time);

    // One record as it is written, line end included.
    static QByteArray Record(char direction, const QString &text, const QTime &time);

signals:
    void StateChanged();

private:
    void write(char direction, const QString &text, const QTime &time);

    OperatorDialogs &dialogs_;
    std::unique_ptr<LogFile> log_;
};
