// Kavrin Terminal: one main window in front of one meter on a serial line.

#include "app/SettingsStore.h"
#include "app/ui/WidgetDialogs.h"
#include "app/ui/frmTerminal.h"
#include "common/EventWait.h"
#include "link/PortBindings.h"
#include "link/QtSerialComponent.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(SettingsStore::ApplicationName());
    QApplication::setApplicationVersion(QStringLiteral(KAVRIN_VERSION));
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [] { EventWait::AbortAll(); });

    SettingsStore store;
    // Com numbers name devices through the bindings of the same store, read afresh
    // at every open (kavrin-comport may have changed them).
    QtSerialComponent port([&store](int number) {
        store.Settings().sync();
        return PortBindings(store.Settings()).DevicePath(number);
    });
    WidgetDialogs dialogs;
    frmTerminal window(port, dialogs, store);
    dialogs.SetParent(&window);
    window.show();
    return app.exec();
}
