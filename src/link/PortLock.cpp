#include "link/PortLock.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The name the lock file carries: the path without its "/dev/", each "/" as "_".
QString lockName(const QString &devicePath)
{
    QString name = devicePath.startsWith(QStringLiteral("/dev/")) ? devicePath.mid(5) : devicePath;
    name.replace(u'/', u'_');
    return QStringLiteral("LCK..") + name;
}

bool processLives(qint64 pid)
{
    // EPERM: it lives, under another user.
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

// The program's file name, as the library writes it; the kernel's short name of
// the process when its program cannot be seen (another user's).
QString processName(qint64 pid)
{
    const QString program = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
    if (!program.isEmpty()) return QFileInfo(program).fileName();
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!comm.open(QIODevice::ReadOnly)) return {};
    return QString::fromLocal8Bit(comm.readAll()).trimmed();
}

QString ownerName(const QString &path)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return {};
    const passwd *owner = ::getpwuid(info.st_uid);
    return owner ? QString::fromLocal8Bit(owner->pw_name) : QString::number(info.st_uid);
}

} // namespace

namespace PortLock {

QStringList LockFolders()
{
    return {QStringLiteral("/var/lock"),       QStringLiteral("/etc/locks"), QStringLiteral("/var/spool/locks"),
            QStringLiteral("/var/spool/uucp"), QStringLiteral("/tmp"),       QStringLiteral("/var/tmp"),
            QStringLiteral("/var/lock/lockdev"), QStringLiteral("/run/lock")};
}

QString LockFilePath(const QString &devicePath, const QStringList &folders)
{
    const QString name = lockName(devicePath);
    for (const QString &folder : folders) {
        const QFileInfo info(folder);
        const QString path = folder + u'/' + name;
        if (info.isReadable() && (QFile::exists(path) || info.isWritable())) return path;
    }
    return {};
}

QString Explain(const QString &devicePath, const QStringList &folders)
{
    const QString path = LockFilePath(devicePath, folders);
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) return {};
    // The library writes the process number, its program's name and the host, one a
    // line; older tools write the number alone.
    const QStringList lines = QString::fromLocal8Bit(file.readAll()).split(u'\n');
    const qint64 pid = lines.value(0).trimmed().toLongLong();
    const QString program = lines.value(1).trimmed();
    const QString running = processName(pid);
    // A number taken over by another program is no holder either.
    const bool held = processLives(pid) && (program.isEmpty() || running.isEmpty() || program.startsWith(running));
    if (held) {
        const QString name = running.isEmpty() ? program : running;
        return name.isEmpty() ? QStringLiteral("the device is in use by process %1").arg(pid)
                              : QStringLiteral("the device is in use by process %1 (%2)").arg(pid).arg(name);
    }
    return QStringLiteral("a stale lock file of user %1 (left by process %2, which has ended) blocks the device: %3")
        .arg(ownerName(path))
        .arg(pid)
        .arg(path);
}

} // namespace PortLock
