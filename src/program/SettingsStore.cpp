#include "program/SettingsStore.h"

#include "link/PortBindings.h"

#include <QFile>

SettingsStore::SettingsStore() : settings_(PortBindings::OpenUserStore())
{
    setAsideUnreadable();
}

SettingsStore::SettingsStore(const QString &iniPath)
    : settings_(std::make_unique<QSettings>(iniPath, QSettings::IniFormat))
{
    setAsideUnreadable();
}

void SettingsStore::setAsideUnreadable()
{
    const QString file = FileName();
    if (!PortBindings::Unreadable(file)) return;
    // The first free name beside the file: an earlier copy is never replaced.
    QString copy = file + QStringLiteral(".unreadable");
    for (int n = 2; QFile::exists(copy); ++n) copy = file + QStringLiteral(".unreadable.%1").arg(n);
    if (!QFile::copy(file, copy)) {
        keptUnwritten_ = true;
        return;
    }
    unreadableCopy_ = copy;
    // What QSettings made of the bytes is no setting of the operator's.
    settings_->clear();
}

bool SettingsStore::Contains(const QString &key) const
{
    return forRun_.contains(key) || settings_->contains(PropertiesSection() + u'/' + key);
}

QString SettingsStore::ReadIn(const QString &section, const QString &key) const
{
    if (section == PropertiesSection() && forRun_.contains(key)) return forRun_.value(key);
    // An ini value with commas that is not quoted (a store edited by hand) comes back
    // as a list; the stored text is the whole line, as "9600,n,8,1".
    const QVariant value = settings_->value(section + u'/' + key);
    if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(u',');
    return value.toString();
}

void SettingsStore::WriteIn(const QString &section, const QString &key, const QString &value)
{
    if (section == PropertiesSection()) forRun_.remove(key);
    if (keptUnwritten_) return;
    settings_->setValue(section + u'/' + key, value);
    settings_->sync();
}
