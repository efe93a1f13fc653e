#pragma once
// The per-user settings store: named text values of the application "Kavrin Terminal".
// The program's own eleven values live in the section "Properties"; other sections
// (the Com number bindings, the service access code) sit beside it.

#include "common/SettingsKeys.h"

#include <QHash>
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

    // A value of "Properties" that stands in for the stored one during this run only
    // (the Com number of --device); the file keeps its own. Writing the key ends it.
    void SetForRun(const QString &key, const QString &value) { forRun_.insert(key, value); }

    QSettings &Settings() { return *settings_; }
    QString FileName() const { return settings_->fileName(); }

    // A file that could not be read is copied beside itself (the copy's path is
    // kept here) and the store starts empty: what the operator must be told at
    // start. Empty when the file was read, or there was none.
    QString UnreadableCopy() const { return unreadableCopy_; }
    // True when even that copy could not be made: nothing is written to the file
    // then, so that it is never replaced unseen.
    bool KeptUnwritten() const { return keptUnwritten_; }

private:
    void setAsideUnreadable();

    std::unique_ptr<QSettings> settings_;
    QString unreadableCopy_;
    bool keptUnwritten_ = false;
    QHash<QString, QString> forRun_;
};
