#pragma once
// The subcommands of kavrin-cli on one meter session. Results go to standard
// output, messages and progress to standard error; each returns the exit status
// (CliStatus).

#include "cli/CliOptions.h"

#include <QObject>
#include <cstdio>
#include <memory>

class CliDialogs;
class ConfigImport;
class MeterSession;

class CliProgram : public QObject
{
    Q_OBJECT
public:
    CliProgram(const CliOptions &options, std::FILE *out = stdout, std::FILE *err = stderr, QObject *parent = nullptr);
    ~CliProgram() override;

    int Run();

    // Ctrl+C (or another signal to end): watch ends after its row, download before
    // its next block, import at the next record boundary; the others at once.
    void Interrupt();

signals:
    void Interrupted();

private:
    int runCommand();
    int info();
    int read();
    int watch();
    int exportTable();
    int importTable();
    int diff();
    int download();

    // The configuration table file, checked as the window's import checks it before
    // its first write. False (the reason told) when it cannot be read or written.
    bool loadTable(ConfigImport &import);
    // Results to standard output. The first write it refuses (a full disk, a closed
    // descriptor) is kept, nothing more is written, and the run ends with status 3
    // and the system's words. A reader that stopped early ends the program by
    // SIGPIPE, as any filter ends.
    bool print(const QString &text);
    void tell(const QString &text);

    const CliOptions &options_;
    std::FILE *out_;
    std::FILE *err_;
    std::unique_ptr<CliDialogs> dialogs_;
    std::unique_ptr<MeterSession> session_; // ends before the dialogs it reports to
    bool interrupted_ = false;
    QString outputError_; // why standard output took no more; empty while it takes all
};
