#pragma once
// Who holds a serial device. The serial library takes a lock file named after the
// device (LCK..ttyUSB0 in the first usable lock folder) and refuses a second open
// with a bare "permission error while locking"; the operator is told instead who
// holds the device, or which stale lock file of another user stands in the way.

#include <QString>
#include <QStringList>

namespace PortLock {

// The lock folders the serial library tries, in its order.
QStringList LockFolders();

// The lock file the serial library uses for a device path, among `folders`: in the
// first readable folder that holds it or may be written. Empty when none fits.
QString LockFilePath(const QString &devicePath, const QStringList &folders = LockFolders());

// Why the device's lock could not be taken, in the operator's words: "the device is
// in use by process 1234 (kavrin-terminal)" while the process named in the lock file
// lives, or "a stale lock file of user bob (left by process 1234, which has ended)
// blocks the device: /var/lock/LCK..ttyUSB0" when it does not. Empty when there is no lock file to tell of.
QString Explain(const QString &devicePath, const QStringList &folders = LockFolders());

} // namespace PortLock
