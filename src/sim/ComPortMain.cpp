// kavrin-comport: binds the terminal program's Com numbers to serial devices
// without the window.
//   kavrin-comport N PATH   bind Com N to PATH
//   kavrin-comport N        print the device of Com N
//   kavrin-comport --list   print all sixteen

#include "link/PortBindings.h"
#include "link/SerialSettings.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

namespace {

int usage()
{
    // Status 2 marks a wrong call, while main returns 1 when a port is refused or a binding fails,
    // so scripts can tell them apart.
    std::fprintf(stderr, "usage: kavrin-comport N [PATH] | kavrin-comport --list\n"
                         "  N is a Com number 1 to 16; PATH a serial device such as /dev/pts/5\n");
    return 2;
}

void printBinding(const PortBindings &bindings, int port)
{
    std::printf("Com%d %s%s\n", port, qPrintable(bindings.DevicePath(port)),
                bindings.IsBound(port) ? "" : " (default)");
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    // Declared before bindings, which is built on it, so the store is destroyed last.
    const std::unique_ptr<QSettings> store = PortBindings::OpenUserStore();
    PortBindings bindings(*store);

    if (args == QStringList{QStringLiteral("--list")}) {
        for (int port = SerialSettings::FirstPort; port <= SerialSettings::LastPort; ++port)
            printBinding(bindings, port);
        return 0;
    }
    if (args.isEmpty() || args.size() > 2) return usage();

    bool ok = false;
    const int port = args[0].toInt(&ok);
    // Text that is no whole number, such as a mistyped option, ends in the usage; a number that
    // CheckPort refuses gets its description instead.
    if (!ok) return usage();
    if (const SerialResult valid = SerialSettings::CheckPort(port); !valid) {
        std::fprintf(stderr, "kavrin-comport: %s\n", qPrintable(valid.description));
        return 1;
    }
    if (args.size() == 2) {
        if (const SerialResult bound = bindings.Bind(port, args[1]); !bound) {
            std::fprintf(stderr, "kavrin-comport: %s\n", qPrintable(bound.description));
            return 1;
        }
        // An error QSettings has recorded by now also ends in status 1, even though Bind itself
        // succeeded.
        if (store->status() != QSettings::NoError) {
            std::fprintf(stderr, "kavrin-comport: cannot write %s\n", qPrintable(store->fileName()));
            return 1;
        }
    }
    // Both forms end here: after a bind the path comes from the bindings, not from the argument,
    // so the output shows what Com N now resolves to.
    printBinding(bindings, port);
    return 0;
}
