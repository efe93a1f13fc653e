#pragma once
// The flow log download in front of the in-process simulated meter, its port open,
// with a scripted operator. A meter whose every log word holds its own address tells
// at once which word a sample came from.

#include "LinkFixture.h"
#include "flowlog/FlowLogDownload.h"
#include "flowlog/FlowLogTable.h"

#include <QRegularExpression>
#include <QStringList>
#include <functional>

struct DownloadFixture
{
    DownloadFixture()
    {
        f.Open();
        device.MaxFlow = 100;
        device.ScaleFactor = 200000;
        device.FluidDensity = 998000;
        download.Load();
    }

    MeterModel &Meter() { return f.port.Meter(); }

    void FillWithAddresses()
    {
        for (int address = MeterModel::FlowLogStart; address < MeterModel::FlowLogEnd; address += 2)
            Meter().SetValue(address, 2, static_cast<quint32>(address));
    }

    // The read commands on the wire, without their end characters.
    QStringList Reads() const
    {
        return f.port.WrittenCommands().filter(QRegularExpression(QStringLiteral("^M3002:")));
    }

    // Runs `hook` as the download's read number `read` (from 1) leaves for the meter.
    void OnRead(int read, const std::function<void()> &hook)
    {
        QObject::connect(&f.link, &LinkTransport::TransmittedTextChanged, &f.link, [this, read, hook] {
            if (++sent_ == read) hook();
        });
    }

    LinkFixture f;
    DeviceConfig device;
    FlowLogTable table;
    FlowLogDownload download{device, table, f.link, f.talk, f.memory, f.guarded};

private:
    int sent_ = 0;
};
