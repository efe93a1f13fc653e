#pragma once
// The command line of kavrin-cli: one subcommand, the line options every subcommand
// takes, and the subcommand's own. Read before anything touches a port, so --help
// and a mistyped option answer without a meter.

#include <QString>
#include <QStringList>
#include <optional>

namespace CliStatus {
// The exit status of the program.
inline constexpr int Success = 0;
inline constexpr int MeterFailed = 1; // the meter refused or did not answer, or differs (diff)
inline constexpr int Usage = 2;
inline constexpr int FileFailed = 3;
} // namespace CliStatus

struct CliOptions
{
    enum class Command { Info, Read, Watch, Export, Import, Diff, Download };

    Command command = Command::Info;

    // The line. Without --device the Com number names the device through the stored
    // bindings; without either it is Com1.
    QString device;
    int com = 1;
    QString settings = QStringLiteral("9600,n,8,1");
    bool rs485 = false;
    std::optional<int> timeoutMs;

    // The subcommands' own.
    bool json = false;           // info, read, diff, import --dry-run
    int intervalMs = 1000;       // watch
    std::optional<int> count;    // watch: rows before it ends
    QString file;                // export, import, diff, download
    bool dryRun = false;         // import
    std::optional<int> end;      // download: the end address
};

struct CliChoice
{
    enum class Action { Run, Print, Refuse };
    Action action = Action::Refuse;
    CliOptions options;
    // Help (standard output, status 0) or the reason and usage (standard error, status 2).
    QString text;
};

namespace CliCommandLine {

// `arguments` as the program received them, the program itself first.
CliChoice Parse(const QStringList &arguments);

} // namespace CliCommandLine
