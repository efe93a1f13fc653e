// Kavrin Terminal: one main window in front of one meter on a serial line.

#include "app/SettingsStore.h"
#include "app/WidgetDialogs.h"
#include "app/frmTerminal.h"
#include "common/EventWait.h"
#include "link/QtSerialComponent.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(SettingsStore::ApplicationName());
    QApplication::setApplicationVersion(QStringLiteral(KAVRIN_VERSION));
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [] { EventWait::AbortAll(); });

    SettingsStore store;
    QtSerialComponent port;
    WidgetDialogs dialogs;
    frmTerminal window(port, dialogs, store);
    dialogs.SetParent(&window);
    window.show();
    return app.exec();
}
