#pragma once
// The per-user settings store: named text values of the application "Kavrin Terminal".
// The program's own eleven values live in the section "Properties"; other sections
// (the Com number bindings, the service access code) sit beside it.

#include "common/SettingsKeys.h"

#include <QSettings>
#include <QString>
#include <memory>

class SettingsStore
{
public:
    // The operator's own store: an ini file in the per-user configuration folder
    // ($XDG_CONFIG_HOME or ~/.config, then "Kavrin Terminal/Kavrin Terminal.ini").
    SettingsStore();
    // A store in the given ini file (tests, and set-up scripts).
    explicit SettingsStore(const QString &iniPath);

    static QString ApplicationName() { return SettingsKeys::Application(); }
    static QString PropertiesSection() { return SettingsKeys::Properties(); }

    // A value of "Properties"; empty when it has never been written.
    QString Read(const QString &key) const { return ReadIn(PropertiesSection(), key); }
    bool Contains(const QString &key) const;
    void Write(const QString &key, const QString &value) { WriteIn(PropertiesSection(), key, value); }

    QString ReadIn(const QString &section, const QString &key) const;
    void WriteIn(const QString &section, const QString &key, const QString &value);

    QSettings &Settings() { return *settings_; }
    QString FileName() const { return settings_->fileName(); }

private:
    std::unique_ptr<QSettings> settings_;
};
