#pragma once
// The simulated meter as a program of its own (kavrin-meter-sim) on a pseudo-terminal,
// reached through a symbolic link, so the real serial component talks to it over a
// real line. The program's path comes from the caller's build.
//
// A killed simulator's link stays, as a link made by hand to a pulled adapter would;
// but the system hands a freed terminal's number to the next pseudo-terminal opened
// anywhere on the machine, so the stale link would lead a program that opens it
// (a gateway or a watch looking for its meter to come back) to another test's meter,
// to share that line with the program talking to it there. The terminal is therefore
// held until this object goes: the stale link names no terminal, as a pulled
// adapter's device goes.

#include <QProcess>
#include <QString>
#include <QStringList>

class SimulatedMeterProcess
{
public:
    explicit SimulatedMeterProcess(const QString &program) : program_(program) {}
    ~SimulatedMeterProcess();
    SimulatedMeterProcess(const SimulatedMeterProcess &) = delete;
    SimulatedMeterProcess &operator=(const SimulatedMeterProcess &) = delete;

    // Starts the simulator with --link `link` and the given options and waits until it
    // has printed its terminal's path. False when it did not start; ErrorText says why.
    bool Start(const QString &link, const QStringList &options = {});
    // Ends the simulator at once, as a crash or a pulled cable would. Its link stays
    // and names no terminal.
    void Kill();

    QString LinkPath() const { return link_; }
    QString SlavePath() const { return slavePath_; }
    QString ErrorText() const { return error_; }
    QProcess &Process() { return process_; }

private:
    // Keeps the simulator's terminal number from being handed out again.
    void holdTerminal();
    void releaseTerminal();

    QString program_;
    QProcess process_;
    QString link_;
    QString slavePath_;
    QString error_;
    int heldTerminal_ = -1;
};
