#pragma once
// What the port dialog needs to know of the system's serial devices: the ones the
// system reports, and whether the account can open one it is asked to bind a Com
// number to (with a hint on how to get access when it may not).

#include "link/SerialComponent.h"

#include <QList>
#include <QString>

namespace PortAccess {

struct SerialDevice
{
    QString path;        // e.g. /dev/ttyUSB0
    QString description; // what the system says of it, e.g. "FT232R USB UART (FTDI)"
};

// The serial devices the system reports, by path.
QList<SerialDevice> SystemDevices();

// Opens the device as the serial component does for Com `port`, at once closing it
// again. A refusal gives the component's own description; when the account lacks
// permission, followed by a carriage return and AccessHint.
SerialResult TryOpen(int port, const QString &path);

// The account may not read and write the device (it exists).
bool PermissionRefused(const QString &path);
// How to get access: the group that owns the device and the command that adds the
// account to it.
QString AccessHint(const QString &path);

} // namespace PortAccess
