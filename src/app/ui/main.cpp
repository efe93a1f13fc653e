// Kavrin Terminal: one main window in front of one meter on a serial line.

#include "app/CommandLine.h"
#include "app/ServiceCodeChange.h"
#include "app/SettingsStore.h"
#include "app/ui/WidgetDialogs.h"
#include "app/ui/frmTerminal.h"
#include "common/EventWait.h"
#include "link/QtSerialComponent.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Before the application object: --help and --version need no display.
    const CommandLine::Choice choice = CommandLine::Parse(CommandLine::Arguments(argc, argv));
    if (choice.action == CommandLine::Choice::Action::SetServiceCode) {
        SettingsStore store;
        return ServiceCodeChange::Run(store, stdin, stderr);
    }
    if (choice.action != CommandLine::Choice::Action::Run) {
        std::fputs(choice.text.toLocal8Bit().constData(),
                   choice.action == CommandLine::Choice::Action::Refuse ? stderr : stdout);
        return choice.exitCode;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(SettingsStore::ApplicationName());
    QApplication::setApplicationVersion(QStringLiteral(KAVRIN_VERSION));
    // Ties the window to the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("kavrin-terminal"));
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [] { EventWait::AbortAll(); });

    SettingsStore store;
    QtSerialComponent port(CommandLine::DeviceResolver(store, choice.device));
    WidgetDialogs dialogs;
    frmTerminal window(port, dialogs, store);
    window.SetUnitSlotPath(CommandLine::UnitSlotPath(store));
    dialogs.SetParent(&window);
    window.show();
    return app.exec();
}
