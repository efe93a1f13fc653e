#include "app/SettingsStore.h"

SettingsStore::SettingsStore()
    : settings_(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                            ApplicationName(), ApplicationName()))
{
}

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
    return settings_->value(section + u'/' + key).toString();
}

void SettingsStore::WriteIn(const QString &section, const QString &key, const QString &value)
{
    settings_->setValue(section + u'/' + key, value);
    settings_->sync();
}
