#pragma once
// The terminal's command line: --help, --version, --device PATH and
// --set-service-code. It is read
// before the window system is reached, so --help, --version and a mistyped option
// answer on a machine without a display too. Qt's own window-system options
// (-platform, -style, ...) are let through for the application object to take.

#include <QString>
#include <QStringList>
#include <functional>

class SettingsStore;

namespace CommandLine {

// The Com number that --device stands for.
inline constexpr int DevicePort = 1;
// The exit status of a command line that is refused.
inline constexpr int UsageStatus = 2;

struct Choice
{
    // SetServiceCode: read a new service access code from standard input and store it.
    enum class Action { Run, ShowHelp, ShowVersion, SetServiceCode, Refuse };
    Action action = Action::Run;
    // --device as an absolute path; empty when the stored bindings alone apply.
    QString device;
    // What to print instead of running: the help or the version on standard output,
    // or the reason and the usage on standard error (Refuse).
    QString text;
    int exitCode = 0;
    // For a run: what standard error says first (a --device that is not there now).
    QString notice;
};

// `arguments` as the program received them, the program itself first.
Choice Parse(const QStringList &arguments);
QStringList Arguments(int argc, char *argv[]);

// Port numbers to device paths for one run: Com1 is `device` when one was given,
// until Com1 is bound anew during the run; every other number, and Com1 without one,
// is read from the stored bindings afresh at each open (kavrin-comport may have
// changed them). Nothing is written.
std::function<QString(int port)> DeviceResolver(SettingsStore &store, const QString &device);

// Where the run writes "setup.dat": beside the settings file, a folder of the
// operator's own. The program's folder of an installed program (/usr/bin) is not
// the operator's to write, and the file would be lost there. The folder is made
// when missing; on failure the path is still given and the write fails at Exit.
QString UnitSlotPath(const SettingsStore &store);

} // namespace CommandLine
