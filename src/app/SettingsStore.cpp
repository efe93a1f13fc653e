#include "app/SettingsStore.h"

#include "link/PortBindings.h"

SettingsStore::SettingsStore() : settings_(PortBindings::OpenUserStore()) {}

SettingsStore::SettingsStore(const QString &iniPath)
    : settings_(std::make_unique<QSettings>(iniPath, QSettings::IniFormat))
{
}

bool SettingsStore::Contains(const QString &key) const
{
    return settings_->contains(PropertiesSection() + u'/' + key);
}

QString SettingsStore::ReadIn(const QString &section, const QString &key) const
{
    // An ini value with commas that is not quoted (a store edited by hand) comes back
    // as a list; the stored text is the whole line, as "9600,n,8,1".
    const QVariant value = settings_->value(section + u'/' + key);
    if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(u',');
    return value.toString();
}

void SettingsStore::WriteIn(const QString &section, const QString &key, const QString &value)
{
    settings_->setValue(section + u'/' + key, value);
    settings_->sync();
}
