// kavrin-icons: writes the program's emblem as the PNG files of the hicolor icon
// theme, DIR/<N>x<N>/apps/kavrin-terminal.png for each size N given, drawn by the
// same code that gives the window and the About box their emblem.
//   kavrin-icons DIR 16 32 48 ...

#include "program/ui/Icons.h"

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Pictures only: no window is shown, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: kavrin-icons DIR SIZE...\n");
        return 2;
    }
    const QDir root(args[0]);
    for (const QString &text : args.mid(1)) {
        bool ok = false;
        const int size = text.toInt(&ok);
        if (!ok || size < 1) {
            std::fprintf(stderr, "kavrin-icons: not a size: %s\n", qPrintable(text));
            return 2;
        }
        const QString folder = QStringLiteral("%1x%1/apps").arg(size);
        const QString path = root.filePath(folder + QStringLiteral("/kavrin-terminal.png"));
        if (!root.mkpath(folder) || !Icons::ProgramImage(size).save(path, "PNG")) {
            std::fprintf(stderr, "kavrin-icons: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
