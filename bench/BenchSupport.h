#pragma once
// What the benchmark programs share: the simulator on a line of a chosen speed, the
// link stack of the main window on the real serial component, and the line's own
// time for a number of characters.

#include "ScriptedDialogs.h"
#include "SimulatedMeterProcess.h"
#include "program/AppState.h"
#include "program/StatusPanels.h"
#include "flowlog/FlowLogDownload.h"
#include "link/MeterStack.h"
#include "link/QtSerialComponent.h"

#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sys/resource.h>

namespace Bench {

// Ten bits a character: start, eight data bits, stop.
inline double WireMs(double characters, int baud)
{
    return characters * 10.0 * 1000.0 / baud;
}

// The characters on the line for a flow log download up to `endAddress`. Each block:
// its read command and 0x1A out; ":", two digits a byte and a line feed back.
inline double DownloadCharacters(int endAddress)
{
    double characters = 0;
    for (int block = 0; block < FlowLogDownload::BlockCount(endAddress); ++block)
        characters += 14 + 1 + 1 + 2 * FlowLogDownload::BlockReadBytes(block) + 1;
    return characters;
}

// Processor time the process has used, user and system, in seconds.
inline double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval &t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Ends the benchmark with a message on stderr; no figure is printed.
[[noreturn]] inline void Fail(const QString &why)
{
    std::fprintf(stderr, "benchmark failed: %s\n", qPrintable(why));
    std::exit(1);
}

// The simulator paced at `baud`, its terminal behind a link in a folder of its own.
struct Simulator
{
    explicit Simulator(int baud, const QStringList &options = {})
    {
        if (!dir.isValid()) Fail(QStringLiteral("no temporary folder"));
        const QStringList all = QStringList{QStringLiteral("--baud"), QString::number(baud)} + options;
        if (!process.Start(dir.filePath(QStringLiteral("meter")), all)) Fail(process.ErrorText());
    }
    QTemporaryDir dir;
    SimulatedMeterProcess process{QStringLiteral(KAVRIN_METER_SIM)};
};

// The main window's link stack (transport, memory access, synchronisation) on the
// real serial component, RS-232, its port open at `baud`.
struct LinkStack
{
    LinkStack(const QString &link, int baud)
        : port([link](int) { return link; })
    {
        link_.SetInterfaceRS232(true);
        if (!port.SetSettings(QStringLiteral("%1,N,8,1").arg(baud))) Fail(QStringLiteral("line settings refused"));
        link_.mnuOpen_Click();
        if (!port.PortOpen()) Fail(dialogs.Texts().join(u'|'));
    }
    // Messages shown to the operator; a benchmark run shows none.
    void ExpectNoMessages() const
    {
        if (!dialogs.messages.isEmpty()) Fail(QStringLiteral("messages: ") + dialogs.Texts().join(u'|'));
    }

    AppState state;
    ScriptedDialogs dialogs;
    QtSerialComponent port;
    MeterStack meter{port, dialogs, state};
    LinkTransport &link_ = meter.Link();
    Conversation &talk = meter.Talk();
    MemoryAccess &memory = meter.Memory();
    DeviceSync &sync = meter.Sync();
};

} // namespace Bench
