// A whole flow log (127 block reads, the last one up to 0x7FFF) downloaded at 115200
// baud from the simulated meter through the download dialog, its list filling as the
// blocks come: the download's time against the time its characters need on the line,
// both directions.

#include "BenchSupport.h"
#include "common/GuardedDialogs.h"
#include "device/DeviceConfig.h"
#include "flowlog/FlowLogDownload.h"
#include "flowlog/FlowLogTable.h"
#include "flowlog/ui/frmMemLog.h"
#include "link/Conversation.h"
#include "link/ReplyWait.h"

#include <QApplication>
#include <QPushButton>
#include <QElapsedTimer>
#include <algorithm>

namespace {
const int Baud = 115200;
const int Runs = 5;
const int EndAddress = 0x7FFF;
} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Bench::Simulator sim(Baud, {QStringLiteral("--flow-log"), QStringLiteral("8000")});
    Bench::LinkStack stack(sim.process.LinkPath(), Baud);
    GuardedDialogs &guarded = stack.meter.Dialogs();
    Conversation &talk = stack.talk;
    DeviceConfig device;
    device.DataLogPointer = EndAddress;
    FlowLogTable table;
    frmMemLog dialog(device, table, stack.link_, talk, stack.memory, guarded);
    dialog.show();
    QApplication::processEvents();
    FlowLogDownload &download = dialog.Download();
    {
        // The first read after opening is not timed.
        ReplyWait wait(talk);
        if (wait.Read(stack.memory.ReadCommand(QStringLiteral("02"), QStringLiteral("01FE"))).value_or(QString()).isEmpty())
            Bench::Fail(QStringLiteral("the simulator did not answer"));
    }

    const double wireMs = Bench::WireMs(Bench::DownloadCharacters(EndAddress), Baud);
    QList<double> ratios;
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        dialog.cmdRead->click();
        const double ms = clock.nsecsElapsed() / 1e6;
        if (download.LastOutcome() != FlowLogDownload::Outcome::Complete || download.SampleCount() != 16128)
            Bench::Fail(QStringLiteral("the download read %1 samples").arg(download.SampleCount()));
        stack.ExpectNoMessages();
        std::printf("download %d: %d blocks, %d samples in %.1f ms, line time %.1f ms\n", run + 1,
                    download.BlocksRead(), download.SampleCount(), ms, wireMs);
        ratios.append(ms / wireMs);
    }
    std::sort(ratios.begin(), ratios.end());
    std::printf("median of %d downloads, time over line time:\n%.3f\n", Runs, ratios[Runs / 2]);
    return 0;
}
