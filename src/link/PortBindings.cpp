/*
 * Turns a port number into a device path: the one stored for it, or else the default. Bind checks
 * the number and then the path before it touches the store, so a refused binding leaves the
 * earlier one in place. Lookups do not check the path again, so a bound device may be absent when
 * its path is handed out.
 */
#include "link/PortBindings.h"

#include "common/SettingsKeys.h"
#include "link/SerialSettings.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <sys/stat.h>

PortBindings::PortBindings(QSettings &store) : store_(store) {}

QString PortBindings::key(int port) { return SettingsKeys::Ports() + u'/' + SettingsKeys::ComBinding(port); }

QString PortBindings::DefaultPath(int port)
{
    if (!SerialSettings::CheckPort(port)) return {};
    // Com numbers start at 1 and ttyS numbers at 0: port 1 gives /dev/ttyS0, port 16 /dev/ttyS15.
    return QStringLiteral("/dev/ttyS%1").arg(port - 1);
}

QString PortBindings::DevicePath(int port) const
{
    if (!SerialSettings::CheckPort(port)) return {};
    const QString bound = store_.value(key(port)).toString();
    // A key stored with an empty value counts as unbound, as it does in IsBound.
    return bound.isEmpty() ? DefaultPath(port) : bound;
}

bool PortBindings::IsBound(int port) const
{
    return SerialSettings::CheckPort(port) && !store_.value(key(port)).toString().isEmpty();
}

SerialResult PortBindings::Bind(int port, const QString &path)
{
    if (const SerialResult valid = SerialSettings::CheckPort(port); !valid) return valid;
    if (const SerialResult valid = CheckDevicePath(path); !valid) return valid;
    store_.setValue(key(port), path);
    store_.sync();
    return SerialResult::Success();
}

void PortBindings::Unbind(int port)
{
    if (!SerialSettings::CheckPort(port)) return;
    store_.remove(key(port));
    store_.sync();
}

std::unique_ptr<QSettings> PortBindings::OpenUserStore()
{
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       SettingsKeys::Application(),
                                       SettingsKeys::Application());
}

bool PortBindings::Unreadable(const QString &iniPath)
{
    QFile file(iniPath);
    // A missing file has no bindings to lose, so it does not count as unreadable.
    if (!file.exists()) return false;
    if (!file.open(QIODevice::ReadOnly)) return true;
    const QByteArray bytes = file.readAll();
    for (const char c : bytes) {
        // Where char is signed, bytes from 0x80 up are negative and would pass for control
        // characters; the cast lets UTF-8 text through.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\t' && c != '\r' && c != '\n') || byte == 0x7F) return true;
    }
    return QSettings(iniPath, QSettings::IniFormat).status() != QSettings::NoError;
}

SerialResult PortBindings::CheckDevicePath(const QString &path)
{
    const QString fail = QStringLiteral("Not a serial device: ") + path;
    if (!path.startsWith(u'/')) return SerialResult::Failure(fail);
    // stat follows symbolic links, so a link to a terminal passes. A path that is
    // not there (an adapter not plugged in yet) is taken: it is tried at each open.
    struct stat info;
    // Only ENOENT means not there yet; another failure, such as a folder that may not be searched,
    // refuses the path.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return errno == ENOENT ? SerialResult::Success() : SerialResult::Failure(fail);
    return S_ISCHR(info.st_mode) ? SerialResult::Success() : SerialResult::Failure(fail);
}

bool PortBindings::Present(const QString &path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0;
}

QString PortBindings::NotThereNow(const QString &path)
{
    return Present(path) ? QString() : path + QStringLiteral(" is not there now; it is opened once it is.");
}
