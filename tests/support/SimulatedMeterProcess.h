#pragma once
// The simulated meter as a program of its own (kavrin-meter-sim) on a pseudo-terminal,
// reached through a symbolic link, so the real serial component talks to it over a
// real line. The program's path comes from the caller's build.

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
    // Ends the simulator at once, as a pulled cable would: its link goes first, then
    // its terminal.
    void Kill();

    QString LinkPath() const { return link_; }
    QString SlavePath() const { return slavePath_; }
    QString ErrorText() const { return error_; }
    QProcess &Process() { return process_; }

private:
    QString program_;
    QProcess process_;
    QString link_;
    QString slavePath_;
    QString error_;
};
