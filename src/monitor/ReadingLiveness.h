#pragma once
// Whether the reading panel's numbers are the meter's present state, and if not, why.
// They are live only while they come from the last poll of Update and that poll got
// every reply; once Update stops, the port closes or is lost, a poll fails or the
// terminal has had the line, what is shown is the last values read, and the note
// says why. Before anything was polled, the note says how to start.

#include <QObject>
#include <QString>

class ReadingLiveness : public QObject
{
    Q_OBJECT
public:
    // The reasons for stale values in rising weight: a weightier one replaces a
    // lighter one (the port lost says more than Update stopping with it).
    enum class Reason { NotYetPolled, Live, PollFailed, UpdateStopped, TerminalShown, PortClosed, PortLost };

    using QObject::QObject;

    Reason Why() const { return reason_; }
    bool Live() const { return reason_ == Reason::Live; }
    // A short line for the operator; empty while live.
    static QString Note(Reason reason);
    QString Note() const { return Note(reason_); }

    void PollEnded(bool everyReplyCame);
    void UpdateSwitched(bool active);
    void PortSwitched(bool open);
    void PortLost();
    void TerminalShown(bool shown);

signals:
    void Changed();

private:
    void becomeStale(Reason reason);
    void set(Reason reason);

    Reason reason_ = Reason::NotYetPolled;
};
