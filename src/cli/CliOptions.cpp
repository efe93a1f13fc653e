/*
 * Turns the argument list into a CliChoice: refuse with a reason, print a text, or run with filled
 * options. Parse works in two passes: a scan by hand finds the subcommand, then a
 * QCommandLineParser holding the line options and that subcommand's own options reads the whole
 * list again. The Subcommands table feeds the scan, the help texts and the choice of options.
 * Nothing is opened or sent here; the first check that fails ends the work, so the order of the
 * checks decides which message the operator sees.
 */
#include "cli/CliOptions.h"

#include "flowlog/EndAddressBox.h"
#include "link/SerialSettings.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace {

// One row of the table that drives parsing and help. Empty `arguments` means the subcommand takes
// no file, anything else means exactly one. Each name in `options` needs its branch in OwnOption
// and, when it takes a value, its entry in TakesValue.
struct Subcommand
{
    CliOptions::Command command;
    QString name;
    QString arguments;   // the positional part of its usage line
    QString description;
    QStringList options; // its own options, by name
};

const QList<Subcommand> &Subcommands()
{
    // Static, because Parse keeps a pointer to one of these rows after its search loop has ended.
    static const QList<Subcommand> list = {
        {CliOptions::Command::Info, QStringLiteral("info"), {},
         QStringLiteral("Synchronise and print the configuration: parameter name, value, unit and address."),
         {QStringLiteral("json")}},
        {CliOptions::Command::Read, QStringLiteral("read"), {},
         QStringLiteral("Print one reading and the totalizer."), {QStringLiteral("json")}},
        {CliOptions::Command::Watch, QStringLiteral("watch"), {},
         QStringLiteral("Print one CSV row per poll until interrupted or --count rows.\n"
                        "Columns: time, reading, flow unit, totalizer, totalizer unit, status, reason."),
         {QStringLiteral("interval-ms"), QStringLiteral("count")}},
        {CliOptions::Command::Export, QStringLiteral("export"), QStringLiteral("FILE.epr"),
         QStringLiteral("Synchronise and save the configuration table file (replaced whole)."), {}},
        {CliOptions::Command::Import, QStringLiteral("import"), QStringLiteral("FILE.epr"),
         QStringLiteral("Check a configuration table file and write it into the meter.\n"
                        "One verified write per record; Ctrl+C stops at the next record boundary."),
         {QStringLiteral("dry-run"), QStringLiteral("json")}},
        {CliOptions::Command::Diff, QStringLiteral("diff"), QStringLiteral("FILE.epr"),
         QStringLiteral("Print the records where the meter and the file differ (status 1 when some do).\n"
                        "Record 25, never written by import, is named but not counted."),
         {QStringLiteral("json")}},
        {CliOptions::Command::Download, QStringLiteral("download"), QStringLiteral("FILE.mlg"),
         QStringLiteral("Download the flow log into a flow memory log file."), {QStringLiteral("end")}},
    };
    return list;
}

// Help is declared as an ordinary option, so the parser merely records it and Parse decides what
// to print and when.
QList<QCommandLineOption> LineOptions()
{
    return {
        {{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help and exit.")},
        {QStringLiteral("device"), QStringLiteral("The serial device PATH of the meter."), QStringLiteral("PATH")},
        {QStringLiteral("com"), QStringLiteral("Com N (1 to 16) through the stored bindings (default 1)."),
         QStringLiteral("N")},
        {QStringLiteral("baud"), QStringLiteral("The line speed (overrides that of --settings)."), QStringLiteral("N")},
        {QStringLiteral("settings"), QStringLiteral("Speed, parity, data bits and stop bits (default 9600,n,8,1)."),
         QStringLiteral("9600,n,8,1")},
        {QStringLiteral("rs485"), QStringLiteral("The meter answers in the RS-485 form.")},
        {QStringLiteral("timeout-ms"), QStringLiteral("The reply time-out (default 3000)."), QStringLiteral("N")},
    };
}

QCommandLineOption OwnOption(const QString &name)
{
    if (name == u"json") return {name, QStringLiteral("Print JSON in place of text (numbers as numbers).")};
    if (name == u"interval-ms")
        return {name, QStringLiteral("Milliseconds from one poll to the next (default 1000)."), QStringLiteral("N")};
    if (name == u"count") return {name, QStringLiteral("End after K rows."), QStringLiteral("K")};
    if (name == u"dry-run") return {name, QStringLiteral("Print what would be written and write nothing.")};
    // Whatever name has no branch above ends here and is described as the end address, so a new
    // option needs its own branch before this line.
    return {name, QStringLiteral("The end address, 0200 to 7FFF (default: the data log pointer)."),
            QStringLiteral("HEX")};
}

// Options that take a value, so that the value is not mistaken for the subcommand.
bool TakesValue(const QString &argument)
{
    // Matches the bare spelling only. In `--com 3 read` the 3 must be stepped over, while
    // `--com=3` carries its value within the same argument and must not cost the next one.
    static const QStringList names = {QStringLiteral("--device"), QStringLiteral("--com"), QStringLiteral("--baud"),
                                      QStringLiteral("--settings"), QStringLiteral("--timeout-ms"),
                                      QStringLiteral("--interval-ms"), QStringLiteral("--count"), QStringLiteral("--end")};
    return names.contains(argument);
}

QString ProgramName(const QStringList &arguments)
{
    // The path is dropped, so a program started as /usr/bin/tool calls itself tool in its
    // messages. An empty list or an empty name falls back to the fixed one.
    const QString name = arguments.isEmpty() ? QString() : QFileInfo(arguments.first()).fileName();
    return name.isEmpty() ? QStringLiteral("kavrin-cli") : name;
}

QString OverallHelp(const QString &program)
{
    QString text = QStringLiteral("Usage: %1 SUBCOMMAND [options]\n"
                                  "Talks to one flow meter on a serial line.\n\nSubcommands:\n")
                       .arg(program);
    // Names are padded to 20 columns so the descriptions line up, and just the first line of each
    // description is shown; the rest appears in the subcommand's own help.
    for (const Subcommand &sub : Subcommands())
        text += QStringLiteral("  ") + (sub.name + u' ' + sub.arguments).leftJustified(20) + sub.description.section(u'\n', 0, 0) + u'\n';
    text += QStringLiteral("\n'%1 --version' prints the version; '%1 SUBCOMMAND --help' lists the options of each.\n"
                           "Exit status: 0 success, 1 the meter refused or did not answer, 2 usage error,\n"
                           "3 file error (or standard output that cannot be written).\n")
                .arg(program);
    return text;
}

// `usage` must bring its own final line break, as both the hint and the overall help do.
CliChoice Refuse(const QString &program, const QString &reason, const QString &usage)
{
    CliChoice choice;
    choice.action = CliChoice::Action::Refuse;
    choice.text = program + QStringLiteral(": ") + reason + u'\n' + usage;
    return choice;
}

// A whole number from `low` up; nothing when the text is not one.
std::optional<int> WholeNumber(const QString &text, int low)
{
    // toInt also fails on a number too large for an int, so an overflowing value is refused like a
    // word.
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < low) return std::nullopt;
    return value;
}

} // namespace

CliChoice CliCommandLine::Parse(const QStringList &arguments)
{
    const QString program = ProgramName(arguments);
    const QString usageHint = QStringLiteral("Try '%1 --help'.\n").arg(program);

    // The subcommand: the first argument that is neither an option nor an option's value.
    const Subcommand *sub = nullptr;
    // Starts at 1 to pass over the program name. With `--com 3 read`, i goes from 1 over the 3 to
    // `read`. An option whose value is missing at the end moves i past the list, which ends the
    // loop with no subcommand found.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument.startsWith(u'-')) {
            if (TakesValue(argument)) ++i;
            continue;
        }
        for (const Subcommand &candidate : Subcommands())
            if (candidate.name == argument) sub = &candidate;
        // The first plain word decides: `foo read` is refused at foo, without looking further for
        // a known name.
        if (!sub) return Refuse(program, QStringLiteral("Unknown subcommand '%1'.").arg(argument), usageHint);
        break;
    }
    if (!sub) {
        // A mistyped option is named as such, before the missing subcommand.
        QCommandLineParser any;
        // This parser knows the options of all subcommands, so `--json` alone is answered with the
        // missing subcommand and not called unknown. Version is declared here and not for the
        // second parser, so it is accepted just without a subcommand.
        any.addOptions(LineOptions());
        any.addOption({{QStringLiteral("v"), QStringLiteral("version")}, {}});
        // Each own option once, however many subcommands share it (--json).
        QStringList names;
        for (const Subcommand &candidate : Subcommands())
            for (const QString &name : candidate.options)
                if (!names.contains(name)) names << name;
        for (const QString &name : std::as_const(names)) any.addOption(OwnOption(name));
        if (!any.parse(arguments)) return Refuse(program, any.errorText(), OverallHelp(program));
        // Reached once the whole line has parsed, so a mistyped option beside --help is still
        // refused. Help is tested first and wins over version.
        if (arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h")))
            return {CliChoice::Action::Print, {}, OverallHelp(program)};
        if (arguments.contains(QStringLiteral("--version")) || arguments.contains(QStringLiteral("-v")))
            return {CliChoice::Action::Print, {}, program + u' ' + QStringLiteral(KAVRIN_VERSION) + u'\n'};
        return Refuse(program, QStringLiteral("No subcommand given."), OverallHelp(program));
    }

    // Holds the options of this subcommand alone, which is what makes `info --count 3` an unknown
    // option.
    QCommandLineParser parser;
    parser.setApplicationDescription(sub->description);
    parser.addOptions(LineOptions());
    for (const QString &name : sub->options) parser.addOption(OwnOption(name));
    // Positional arguments are declared for the help text; the parser does not enforce them, hence
    // the counting by hand further down.
    parser.addPositionalArgument(sub->name, QStringLiteral("The subcommand."), sub->name);
    if (!sub->arguments.isEmpty())
        parser.addPositionalArgument(sub->arguments, QStringLiteral("The file."), sub->arguments);
    // Without an application object the parser knows no program name.
    const QString help = parser.helpText()
                             .replace(QStringLiteral("<executable_name>"), program)
                             .replace(QStringLiteral("[options] ") + sub->name, sub->name + QStringLiteral(" [options]"));
    const QString subHint = QStringLiteral("Try '%1 %2 --help'.\n").arg(program, sub->name);

    if (!parser.parse(arguments)) return Refuse(program, parser.errorText(), subHint);
    // Tested before the file and the values are checked, so `export --help` works without a file
    // name.
    if (parser.isSet(QStringLiteral("help"))) return {CliChoice::Action::Print, {}, help};
    // The parser keeps the last of two values: a second --device would silently
    // replace the first, so any option given twice is refused.
    for (const QString &name : parser.optionNames()) {
        if (parser.optionNames().count(name) > 1)
            return Refuse(program, QStringLiteral("--%1 is given twice; give it once.").arg(name), subHint);
    }

    CliChoice choice;
    choice.action = CliChoice::Action::Run;
    CliOptions &options = choice.options;
    options.command = sub->command;

    QStringList positional = parser.positionalArguments();
    // Removes the first match only: `export export` leaves one entry, a file named export.
    positional.removeOne(sub->name);
    // `wanted` is also the index of the first surplus argument: `info x` names entry 0, x, and
    // `export a.epr b` names entry 1, b.
    const qsizetype wanted = sub->arguments.isEmpty() ? 0 : 1;
    if (positional.size() < wanted)
        return Refuse(program, QStringLiteral("'%1' needs %2.").arg(sub->name, sub->arguments), subHint);
    if (positional.size() > wanted)
        return Refuse(program, QStringLiteral("Unexpected argument '%1'.").arg(positional.at(wanted)), subHint);
    if (wanted) options.file = positional.first();

    // Giving neither is accepted; the options then keep the port they start with.
    if (parser.isSet(QStringLiteral("device")) && parser.isSet(QStringLiteral("com")))
        return Refuse(program, QStringLiteral("--device and --com name the port twice; give one."), subHint);
    if (parser.isSet(QStringLiteral("device"))) {
        options.device = parser.value(QStringLiteral("device"));
        if (options.device.isEmpty()) return Refuse(program, QStringLiteral("--device needs a path."), subHint);
    }
    if (parser.isSet(QStringLiteral("com"))) {
        // WholeNumber checks the lower bound alone, so the upper one is tested on the next line: 0
        // and 17 are both refused.
        const std::optional<int> com = WholeNumber(parser.value(QStringLiteral("com")), SerialSettings::FirstPort);
        if (!com || *com > SerialSettings::LastPort)
            return Refuse(program, QStringLiteral("--com takes a port number from 1 to 16."), subHint);
        options.com = *com;
    }
    LineSettings line;
    if (parser.isSet(QStringLiteral("settings"))) {
        if (!SerialSettings::Parse(parser.value(QStringLiteral("settings")), &line))
            return Refuse(program,
                          QStringLiteral("--settings '%1' is not speed,parity,data,stop such as 9600,n,8,1.")
                              .arg(parser.value(QStringLiteral("settings"))),
                          subHint);
    }
    // Applied after --settings, so it wins wherever it stands on the command line: `--baud 19200
    // --settings 9600,e,7,1` gives 19200 with the parity, data bits and stop bits of the settings.
    if (parser.isSet(QStringLiteral("baud"))) {
        const std::optional<int> baud = WholeNumber(parser.value(QStringLiteral("baud")), 1);
        if (!baud) return Refuse(program, QStringLiteral("--baud takes a positive whole number."), subHint);
        line.baudRate = *baud;
    }
    // Written back to text even when neither option was given, so the settings are filled in for
    // every run.
    options.settings = SerialSettings::Format(line);
    options.rs485 = parser.isSet(QStringLiteral("rs485"));
    if (parser.isSet(QStringLiteral("timeout-ms"))) {
        // Stays empty when the option is absent, which keeps "not given" apart from any number; 0
        // is refused.
        options.timeoutMs = WholeNumber(parser.value(QStringLiteral("timeout-ms")), 1);
        if (!options.timeoutMs) return Refuse(program, QStringLiteral("--timeout-ms takes a positive whole number."), subHint);
    }

    // The table is asked first because isSet warns about an option its parser was never given. The
    // same guard stands before each subcommand option below.
    options.json = sub->options.contains(QStringLiteral("json")) && parser.isSet(QStringLiteral("json"));
    options.dryRun = sub->options.contains(QStringLiteral("dry-run")) && parser.isSet(QStringLiteral("dry-run"));
    // An import that writes reports as it goes: only its dry run has a result to print.
    if (options.command == CliOptions::Command::Import && options.json && !options.dryRun)
        return Refuse(program, QStringLiteral("--json goes with --dry-run."), subHint);
    if (sub->options.contains(QStringLiteral("interval-ms")) && parser.isSet(QStringLiteral("interval-ms"))) {
        // Zero is allowed here, unlike for --count and --timeout-ms.
        const std::optional<int> interval = WholeNumber(parser.value(QStringLiteral("interval-ms")), 0);
        if (!interval) return Refuse(program, QStringLiteral("--interval-ms takes a whole number."), subHint);
        options.intervalMs = *interval;
    }
    if (sub->options.contains(QStringLiteral("count")) && parser.isSet(QStringLiteral("count"))) {
        // Left empty without the option, which stands for no limit on the rows.
        options.count = WholeNumber(parser.value(QStringLiteral("count")), 1);
        if (!options.count) return Refuse(program, QStringLiteral("--count takes a positive whole number."), subHint);
    }
    if (sub->options.contains(QStringLiteral("end")) && parser.isSet(QStringLiteral("end"))) {
        const QString text = parser.value(QStringLiteral("end"));
        bool hex = false;
        // This conversion serves its success flag alone; the number is taken further down, once
        // the text has passed.
        text.toInt(&hex, 16);
        // The length is tested too, so `200` is refused where `0200` passes, and InRange is asked
        // only about four characters that read as hexadecimal.
        if (text.size() != 4 || !hex || !EndAddressBox::InRange(text))
            return Refuse(program, QStringLiteral("--end takes four hexadecimal digits from 0200 to 7FFF."), subHint);
        // Base 16 again: 0200 becomes 512 and 7FFF becomes 32767.
        options.end = text.toInt(nullptr, 16);
    }
    return choice;
}
