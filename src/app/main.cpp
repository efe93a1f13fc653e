// Kavrin Terminal: one main window in front of one meter on a serial line.

#include "program/CommandLine.h"
#include "program/ServiceCodeChange.h"
#include "program/SettingsStore.h"
#include "program/TerminationSignals.h"
#include "app/WidgetDialogs.h"
#include "app/frmTerminal.h"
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

    std::fputs(choice.notice.toLocal8Bit().constData(), stderr);
    SettingsStore store;
    // --device is Com1 for this run, whatever Com number is stored.
    if (!choice.device.isEmpty()) store.SetForRun(SettingsKeys::CommPort(), QString::number(CommandLine::DevicePort));
    const auto devices = CommandLine::DeviceResolver(store, choice.device);
    QtSerialComponent port(devices);
    WidgetDialogs dialogs;
    frmTerminal window(port, dialogs, store);
    window.SetDevicesInEffect(devices);
    window.SetUnitSlotPath(CommandLine::UnitSlotPath(store));
    dialogs.SetParent(&window);
    // A signal to end ends the program as the window's close does. A box or a dialog
    // open at that moment ends with it; a close the operator aborts (characters that
    // cannot be sent) keeps the program running, as it does from the window.
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::Received, &window, [&window] {
        window.close();
        if (window.Ended()) QCoreApplication::exit(0);
    });
    window.show();
    return app.exec();
}
