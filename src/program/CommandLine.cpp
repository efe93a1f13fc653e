/*
 * Turns the argument list into one Choice and supplies the run with its port lookup and the path
 * of its setup file. Parse prints nothing and exits nowhere: each outcome, a refusal included,
 * comes back as an action with its text and exit status for the caller to act on. The same option
 * table feeds both the parser and the help text, so the two cannot drift apart. DeviceResolver
 * then answers port numbers during the run, weighing --device against the stored bindings.
 */
#include "program/CommandLine.h"

#include "program/SettingsStore.h"
#include "common/SettingsKeys.h"
#include "link/PortBindings.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

namespace {

// These names both declare the options and serve as the keys Parse asks for, so each spelling
// exists once.
const QString Help = QStringLiteral("help");
const QString Version = QStringLiteral("version");
const QString Device = QStringLiteral("device");
const QString SetServiceCode = QStringLiteral("set-service-code");

// The options the operator sees, in the order the help lists them.
QList<QCommandLineOption> OwnOptions()
{
    // Line breaks in a description are wrapped by hand; UsageText splits there and indents what
    // follows. The third field, PATH, is what makes --device take a value.
    return {
        {{QStringLiteral("h"), Help}, QStringLiteral("Show this help and exit.")},
        {{QStringLiteral("v"), Version}, QStringLiteral("Show the version and exit.")},
        {Device,
         QStringLiteral("Use the serial device PATH as Com%1 for this run only;\n"
                        "the stored Com bindings stay as they are.")
             .arg(CommandLine::DevicePort),
         QStringLiteral("PATH")},
        {SetServiceCode,
         QStringLiteral("Read a new service access code (five characters) from\n"
                        "standard input, without echo at a terminal, store it and exit.")},
    };
}

// Options of Qt's window system and widgets, taken by the application object from
// the same command line. Known here so that they are not refused, and not listed.
QList<QCommandLineOption> WindowSystemOptions()
{
    QList<QCommandLineOption> options;
    // The value name makes the parser take the next word as the value. Without it, "-style fusion"
    // would leave "fusion" as a positional argument, and Parse would refuse the command line.
    for (const char *name : {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
                             "qwindowicon", "qwindowtitle", "display", "geometry", "session", "style", "stylesheet",
                             "qmljsdebugger"})
        options.append(QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("value")));
    // Plain switches: with a value name they would swallow the word after them.
    for (const char *name : {"reverse", "widgetcount", "nograb", "dograb", "sync"})
        options.append(QCommandLineOption(QString::fromLatin1(name)));
    for (QCommandLineOption &option : options) option.setFlags(QCommandLineOption::HiddenFromHelp);
    return options;
}

QString ProgramName(const QStringList &arguments)
{
    // The fallback covers an empty list as well as a first argument without a file name, so
    // messages always have a name to start with.
    const QString name = arguments.isEmpty() ? QString() : QFileInfo(arguments.first()).fileName();
    return name.isEmpty() ? QStringLiteral("kavrin-terminal") : name;
}

QString VersionText()
{
    // KAVRIN_VERSION must expand to a plain string literal, because QStringLiteral builds the
    // string at compile time.
    return SettingsKeys::Application() + u' ' + QStringLiteral(KAVRIN_VERSION) + u'\n';
}

QString UsageText(const QString &program)
{
    QString text = QStringLiteral("Usage: %1 [options]\n").arg(program);
    text += QStringLiteral("%1 %2: the control terminal for one frequency-output flow meter\n"
                           "on a serial line (RS-232 or RS-485).\n\nOptions:\n")
                .arg(SettingsKeys::Application(), QStringLiteral(KAVRIN_VERSION));
    // The first pass builds the option column and finds its width, the second prints. The widest
    // head is "--set-service-code" with 18 characters.
    const QList<QCommandLineOption> options = OwnOptions();
    QStringList heads;
    qsizetype width = 0;
    for (const QCommandLineOption &option : options) {
        QStringList names;
        for (const QString &name : option.names())
            names.append((name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name);
        QString head = names.join(QStringLiteral(", "));
        if (!option.valueName().isEmpty()) head += u' ' + option.valueName();
        heads.append(head);
        width = std::max(width, head.size());
    }
    // Two leading spaces plus a column of width + 2 put descriptions at width + 4, so continuation
    // lines need the same indent: 22 for a width of 18.
    const QString indent(width + 4, u' ');
    for (qsizetype i = 0; i < options.size(); ++i) {
        const QStringList lines = options[i].description().split(u'\n');
        text += QStringLiteral("  ") + heads[i].leftJustified(width + 2) + lines.join(u'\n' + indent) + u'\n';
    }
    text += QStringLiteral("\nSettings are kept in $XDG_CONFIG_HOME/%1/%1.ini, with\n"
                           "~/.config when XDG_CONFIG_HOME is not set. kavrin-comport binds Com numbers\n"
                           "to serial devices for good.\n")
                .arg(SettingsKeys::Application());
    return text;
}

CommandLine::Choice Refuse(const QString &program, const QString &reason)
{
    CommandLine::Choice choice;
    choice.action = CommandLine::Choice::Action::Refuse;
    // The reason comes before the usage, so it reads as the answer to what was typed.
    choice.text = program + QStringLiteral(": ") + reason + u'\n' + UsageText(program);
    choice.exitCode = CommandLine::UsageStatus;
    return choice;
}

} // namespace

namespace CommandLine {

// Errors and stray words are refused before any option is looked at, so "--help" beside an unknown
// option is refused too. After that the first match decides: help, version, service code, then
// device.
Choice Parse(const QStringList &arguments)
{
    const QString program = ProgramName(arguments);
    QCommandLineParser parser;
    // Qt's own options are single-dash words (-platform, -style).
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions(OwnOptions());
    parser.addOptions(WindowSystemOptions());
    // An empty list would make the parser look at the application object instead.
    if (!parser.parse(arguments.isEmpty() ? QStringList{program} : arguments))
        return Refuse(program, parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return Refuse(program, QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().first()));

    Choice choice;
    if (parser.isSet(Help)) {
        choice.action = Choice::Action::ShowHelp;
        choice.text = UsageText(program);
        return choice;
    }
    if (parser.isSet(Version)) {
        choice.action = Choice::Action::ShowVersion;
        choice.text = VersionText();
        return choice;
    }
    // Returns before --device is examined, so a path given along with this option is neither
    // checked nor passed on.
    if (parser.isSet(SetServiceCode)) {
        choice.action = Choice::Action::SetServiceCode;
        return choice;
    }
    if (parser.isSet(Device)) {
        // When --device is repeated, the last one counts.
        const QString given = parser.values(Device).constLast();
        if (given.isEmpty()) return Refuse(program, QStringLiteral("--device needs the path of a serial device."));
        // Made absolute against the current folder now, so a later change of folder cannot alter
        // it: "ttyUSB0" given in /dev becomes "/dev/ttyUSB0".
        choice.device = QFileInfo(given).absoluteFilePath();
        if (const SerialResult valid = PortBindings::CheckDevicePath(choice.device); !valid)
            return Refuse(program, valid.description + u'.');
        // An absent device is no reason to refuse: the action stays Run and only the notice is
        // filled.
        if (const QString absent = PortBindings::NotThereNow(choice.device); !absent.isEmpty())
            choice.notice = program + QStringLiteral(": ") + absent + u'\n';
    }
    return choice;
}

QStringList Arguments(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

std::function<QString(int port)> DeviceResolver(SettingsStore &store, const QString &device)
{
    // A new binding of Com1 made during the run (the port dialog's, kavrin-comport's)
    // is the operator's later word: it takes over from --device.
    const QString boundAtStart = PortBindings(store.Settings()).DevicePath(DevicePort);
    // The store is captured by reference and must outlive the returned function. sync picks up
    // what another process wrote. Example: Com1 is bound to /dev/ttyS0 and --device names
    // /dev/ttyUSB0, so Com1 gives /dev/ttyUSB0; once Com1 is bound to /dev/ttyS1, it gives that.
    // The comparison is made at each call, so restoring the /dev/ttyS0 binding brings --device
    // back.
    return [&store, device, boundAtStart](int port) {
        store.Settings().sync();
        const QString bound = PortBindings(store.Settings()).DevicePath(port);
        if (port == DevicePort && !device.isEmpty() && bound == boundAtStart) return device;
        return bound;
    };
}

QString UnitSlotPath(const SettingsStore &store)
{
    // Asking mkpath for "." creates the folder itself along with any missing parents.
    const QDir folder = QFileInfo(store.FileName()).absoluteDir();
    (void)folder.mkpath(QStringLiteral("."));
    return folder.filePath(QStringLiteral("setup.dat"));
}

} // namespace CommandLine
