#pragma once
// The Device Properties form in front of the in-process simulated meter: the meter is
// set up, synchronised and shown, then the wire and the operator's messages start
// empty. The display reading the totalizer reset asks for is scripted.

#include "LinkFixture.h"
#include "device/ConfirmedValues.h"
#include "properties/DeviceProperties.h"

#include <QStringList>
#include <functional>

struct PropertiesFixture
{
    explicit PropertiesFixture(const std::function<void(MeterModel &)> &setUp = {})
    {
        if (setUp) setUp(f.port.Meter());
        f.Open();
        f.sync.SynchronizeDevice();
        editor.ShowValues();
        Clear();
    }

    void Clear()
    {
        f.port.ClearWrites();
        f.dialogs.messages.clear();
        f.dialogs.beeps = 0;
    }

    // The commands on the wire, without their end characters.
    QStringList Commands() const { return f.port.WrittenCommands(); }

    // Types the text into the box and presses Enter.
    void Enter(Param id, const QString &text)
    {
        editor.Edit(id, text);
        editor.Enter(id);
    }

    // The meter answers the next `commands` commands, then nothing more.
    void SilentAfter(int commands) { f.port.Meter().faults().silentAfter = f.port.Meter().CommandCount() + commands; }

    DeviceConfig &Config() { return f.state.Device; }

    LinkFixture f;
    ConfirmedValues confirmed;
    QString reading = QStringLiteral("000.00");
    int readings = 0;
    DeviceProperties editor{f.state, confirmed, f.memory, f.guarded, [this] {
                                ++readings;
                                return reading;
                            }};
};

// The write of data at address and its read-back, as they go on the wire.
inline QStringList WriteAndVerify(const QString &count, const QString &address, const QString &data)
{
    const QString readCount = QStringLiteral("%1").arg(data.size() / 2, 2, 16, QLatin1Char('0')).toUpper();
    return {QStringLiteral("M3000:") + count + address + QStringLiteral("00") + data,
            QStringLiteral("M3002:") + readCount + address + QStringLiteral("00")};
}
