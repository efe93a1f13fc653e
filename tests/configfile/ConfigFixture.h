#pragma once
// A simulated meter synchronised into its configuration copy, and what the
// configuration table tests need around it: the table file it exports, the commands
// on its wire and its memory region of each record.

#include "LinkFixture.h"
#include "configfile/ConfigTable.h"
#include "configfile/ConfigTableFile.h"

#include <QStringList>
#include <QTest>
#include <functional>

using MeterSetUp = std::function<void(MeterModel &)>;

struct SyncedMeter
{
    explicit SyncedMeter(const MeterSetUp &setUp = {})
    {
        if (setUp) setUp(f.port.Meter());
        f.Open();
        f.sync.SynchronizeDevice();
        Clear();
    }

    void Clear()
    {
        f.port.ClearWrites();
        f.dialogs.messages.clear();
    }

    QByteArray Exported() const { return ConfigTableFile::Write(ConfigTable::Build(f.state)); }

    // The commands on the wire since the last Clear, without their end characters.
    QStringList Commands() const { return f.port.WrittenCommands(); }
    int WriteCount() const { return static_cast<int>(Commands().filter(QStringLiteral("M3000:")).size()); }

    // The meter's bytes of layout record k.
    QByteArray Region(int k)
    {
        const ParameterInfo &info = DeviceParameterMap::Info(ConfigTable::LayoutParam(k));
        return f.port.Meter().Bytes(info.address, info.bytes);
    }

    // The meter answers the next `commands` commands, then nothing more.
    void SilentAfter(int commands) { f.port.Meter().faults().silentAfter = f.port.Meter().CommandCount() + commands; }

    LinkFixture f;
};

#include "configfile/ConfigImport.h"

#include <QFile>
#include <QTemporaryDir>

// A meter to import into, with the import's controller in front of it.
struct ImportFixture
{
    explicit ImportFixture(const MeterSetUp &setUp = {}) : target(setUp) {}

    // Writes the bytes as a table file and opens it.
    bool Open(const QByteArray &bytes, const QString &name = QStringLiteral("table.epr"))
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return false;
        file.close();
        return import.Load(path);
    }

    // Up Load, and back once the upload has ended (or was refused).
    void UpLoad()
    {
        import.UpLoad();
        if (!QTest::qWaitFor([&] { return !import.Uploading(); }, 20000)) qWarning("the upload did not end");
    }

    SyncedMeter target;
    QTemporaryDir dir;
    ConfigImport import{target.f.state, target.f.talk, target.f.link, target.f.memory, target.f.guarded};
};
