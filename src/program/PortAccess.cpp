/*
 * Lists the serial devices of the system and tests whether one can be opened, explaining a refusal
 * for lack of permission. TryOpen checks the path, opens the device for a moment and, if that
 * fails for want of rights, adds the advice AccessHint draws from the file's owner, group and
 * mode.
 */
#include "program/PortAccess.h"

#include "link/PortBindings.h"
#include "link/QtSerialComponent.h"

#include <QFile>
#include <QSerialPortInfo>

#include <algorithm>

#include <cerrno>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PortAccess {

QList<SerialDevice> SystemDevices()
{
    QList<SerialDevice> devices;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        QStringList words;
        if (!info.description().isEmpty()) words << info.description();
        // The maker is added only when the description does not already name it: "USB Serial" and
        // "Maker" give "USB Serial (Maker)".
        if (!info.manufacturer().isEmpty() && !info.description().contains(info.manufacturer()))
            words << u'(' + info.manufacturer() + u')';
        if (words.isEmpty()) words << QStringLiteral("Serial port");
        devices.append({info.systemLocation(), words.join(u' ')});
    }
    // Sorted as text, so /dev/ttyS10 comes before /dev/ttyS2.
    std::sort(devices.begin(), devices.end(),
              [](const SerialDevice &a, const SerialDevice &b) { return a.path < b.path; });
    return devices;
}

bool PermissionRefused(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info;
    if (::stat(name.constData(), &info) != 0) return false;
    // errno is meaningful only after access has failed, hence the order of the two tests. A
    // missing file or another error gives false.
    return ::access(name.constData(), R_OK | W_OK) != 0 && errno == EACCES;
}

QString AccessHint(const QString &path)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return {};
    const passwd *account = ::getpwuid(::geteuid());
    // The name is copied at once because getpwuid may reuse its record at the next call, made
    // below for the owner.
    const QString user = account ? QString::fromLocal8Bit(account->pw_name) : QStringLiteral("$USER");
    // Both group bits are needed: mode 0660 passes, 0640 does not.
    const bool groupMayUse = (info.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP);
    if (!groupMayUse) {
        const passwd *owner = ::getpwuid(info.st_uid);
        const QString ownerName = owner ? QString::fromLocal8Bit(owner->pw_name) : QString::number(info.st_uid);
        return QStringLiteral("Only %1 may open %2. Ask the administrator to open it to a group, such as "
                              "\"dialout\", that this account (%3) belongs to.")
            .arg(ownerName, path, user);
    }
    const group *owner = ::getgrgid(info.st_gid);
    const QString groupName = owner ? QString::fromLocal8Bit(owner->gr_name) : QString::number(info.st_gid);
    return QStringLiteral("%1 is open to the members of the group \"%2\". To use it, add this account to "
                          "that group (sudo usermod -a -G %2 %3), then log out and in again.")
        .arg(path, groupName, user);
}

SerialResult TryOpen(int port, const QString &path)
{
    if (const SerialResult valid = PortBindings::CheckDevicePath(path); !valid) return valid;
    // The resolver answers every number with this path, so the stored bindings play no part in the
    // test.
    QtSerialComponent probe([path](int) { return path; });
    (void)probe.SetCommPort(port);
    SerialResult result = probe.SetPortOpen(true);
    if (result) {
        (void)probe.SetPortOpen(false);
        return result;
    }
    // Advice is added only for a permission refusal; other failures keep their own description.
    if (PermissionRefused(path)) result.description += u'\r' + AccessHint(path);
    return result;
}

} // namespace PortAccess
