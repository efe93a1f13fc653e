#include "link/PortBindings.h"

#include "common/SettingsKeys.h"
#include "link/SerialSettings.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>

PortBindings::PortBindings(QSettings &store) : store_(store) {}

QString PortBindings::key(int port) { return SettingsKeys::Ports() + u'/' + SettingsKeys::ComBinding(port); }

QString PortBindings::DefaultPath(int port)
{
    if (!SerialSettings::CheckPort(port)) return {};
    return QStringLiteral("/dev/ttyS%1").arg(port - 1);
}

QString PortBindings::DevicePath(int port) const
{
    if (!SerialSettings::CheckPort(port)) return {};
    const QString bound = store_.value(key(port)).toString();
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

SerialResult PortBindings::CheckDevicePath(const QString &path)
{
    const QString fail = QStringLiteral("Not a serial device: ") + path;
    if (!path.startsWith(u'/')) return SerialResult::Failure(fail);
    if (QDir::cleanPath(path).startsWith(QStringLiteral("/dev/"))) return SerialResult::Success();
    // stat follows symbolic links, so a link to a terminal passes.
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISCHR(info.st_mode))
        return SerialResult::Success();
    return SerialResult::Failure(fail);
}
