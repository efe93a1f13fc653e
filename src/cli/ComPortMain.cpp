// kavrin-comport: binds the terminal program's Com numbers to serial devices
// without the window.
//   kavrin-comport N PATH   bind Com N to PATH
//   kavrin-comport N        print the device of Com N
//   kavrin-comport --list   print all sixteen

#include "link/PortBindings.h"
#include "link/SerialSettings.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

namespace {

// DevicePath gives a path for an unbound port too; the suffix tells such a default from a stored
// binding.
void printBinding(const PortBindings &bindings, int port)
{
    std::printf("Com%d %s%s\n", port, qPrintable(bindings.DevicePath(port)),
                bindings.IsBound(port) ? "" : " (default)");
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kavrin-comport"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KAVRIN_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Binds the terminal program's Com numbers to serial devices, for good.\n"
                       "  kavrin-comport N PATH   bind Com N to PATH\n"
                       "  kavrin-comport N        print the device of Com N\n"
                       "  kavrin-comport --list   print all sixteen"));
    parser.addOption({{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help and exit.")});
    parser.addOption({{QStringLiteral("v"), QStringLiteral("version")}, QStringLiteral("Show the version and exit.")});
    const QCommandLineOption list(QStringLiteral("list"), QStringLiteral("Print the devices of Com1 to Com16."));
    parser.addOption(list);
    parser.addPositionalArgument(QStringLiteral("N"), QStringLiteral("A Com number, 1 to 16."), QStringLiteral("N"));
    parser.addPositionalArgument(QStringLiteral("PATH"),
                                 QStringLiteral("A serial device such as /dev/ttyUSB0 or /dev/pts/5."),
                                 QStringLiteral("[PATH]"));
    // Returns the status as well as printing, so each caller can refuse in one return statement.
    // Status 2 is for a wrong command line; failures of the store, the port or the binding give 1.
    const auto usage = [&parser](const QString &reason) {
        std::fprintf(stderr, "kavrin-comport: %s\n%s", qPrintable(reason), qPrintable(parser.helpText()));
        return 2;
    };
    // parse only reports an error, where process would print it and exit by itself with status 1.
    // That is why help and version are also declared and handled by hand.
    if (!parser.parse(app.arguments())) return usage(parser.errorText());
    // showHelp and showVersion both end the process, so neither needs a readable settings store.
    if (parser.isSet(QStringLiteral("help"))) parser.showHelp(0);
    if (parser.isSet(QStringLiteral("version"))) parser.showVersion();

    const QStringList args = parser.positionalArguments();
    const std::unique_ptr<QSettings> store = PortBindings::OpenUserStore();
    // Its bindings cannot be told, and a write would replace it unseen.
    if (PortBindings::Unreadable(store->fileName())) {
        std::fprintf(stderr, "kavrin-comport: %s could not be read; it is left as it is.\n",
                     qPrintable(store->fileName()));
        return 1;
    }
    // Works on the store opened above, which is declared first and therefore outlives it.
    PortBindings bindings(*store);

    if (parser.isSet(list)) {
        if (!args.isEmpty()) return usage(QStringLiteral("--list takes no Com number."));
        for (int port = SerialSettings::FirstPort; port <= SerialSettings::LastPort; ++port)
            printBinding(bindings, port);
        return 0;
    }
    if (args.isEmpty()) return usage(QStringLiteral("Which Com number?"));
    // The first surplus argument is the one named: after "3 /dev/ttyUSB0 x" the message quotes x.
    if (args.size() > 2) return usage(QStringLiteral("Unexpected argument '%1'.").arg(args[2]));

    bool ok = false;
    // The whole argument must be a decimal number. "Com3" fails here as a usage error with status
    // 2, while a number that CheckPort refuses gives 1.
    const int port = args[0].toInt(&ok);
    if (!ok) return usage(QStringLiteral("'%1' is not a Com number.").arg(args[0]));
    if (const SerialResult valid = SerialSettings::CheckPort(port); !valid) {
        std::fprintf(stderr, "kavrin-comport: %s\n", qPrintable(valid.description));
        return 1;
    }
    if (args.size() == 2) {
        if (const SerialResult bound = bindings.Bind(port, args[1]); !bound) {
            std::fprintf(stderr, "kavrin-comport: %s\n", qPrintable(bound.description));
            return 1;
        }
        // QSettings reports trouble with its file through status() and not where a value is set,
        // so a binding that was accepted can still fail here.
        if (store->status() != QSettings::NoError) {
            std::fprintf(stderr, "kavrin-comport: cannot write %s\n", qPrintable(store->fileName()));
            return 1;
        }
    }
    // Both forms end here, so after a bind the line shows what the bindings now hold rather than
    // the argument as typed.
    printBinding(bindings, port);
    // An absent device is only mentioned: the binding stays and the status is 0, so a port can be
    // bound before its adapter is plugged in.
    if (const QString absent = PortBindings::NotThereNow(bindings.DevicePath(port)); args.size() == 2 && !absent.isEmpty())
        std::fprintf(stderr, "kavrin-comport: %s\n", qPrintable(absent));
    return 0;
}
