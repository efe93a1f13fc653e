// The main window after its device was lost, watching for it to come back at the
// operator's look interval: the program's average processor use over half a minute of
// waiting, as a percentage of one core.

#include "BenchWindow.h"
#include "app/frmTerminal.h"
#include "app/frmTerminalUi.h"
#include "common/EventWait.h"

#include <QApplication>
#include <QElapsedTimer>

namespace {
const int Baud = 9600;
const int MeasureMs = 30000;
const int WaitMs = 30000;
} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Bench::Simulator sim(Baud);
    Bench::Window program(sim);
    frmTerminal &window = program.window;
    ScriptedDialogs &dialogs = program.dialogs;

    if (!EventWait::UntilOrTimeout(&window.Sync(), &DeviceSync::ProgressShown,
                                   [&] { return window.Sync().ConfigKnown() && !window.Talk().Busy(); }, WaitMs))
        Bench::Fail(QStringLiteral("the start-up connection did not finish"));
    sim.process.Kill();
    QElapsedTimer lost;
    lost.start();
    while (!(window.Reconnect().Watching() && !window.Talk().Busy()) && lost.elapsed() < WaitMs) EventWait::For(50);
    if (!window.Reconnect().Watching()) Bench::Fail(QStringLiteral("the loss started no watch"));

    const double cpuBefore = Bench::CpuSeconds();
    QElapsedTimer clock;
    clock.start();
    EventWait::For(MeasureMs);
    const double wallSeconds = clock.nsecsElapsed() / 1e9;
    const double cpuSeconds = Bench::CpuSeconds() - cpuBefore;
    if (!window.Reconnect().Watching()) Bench::Fail(QStringLiteral("the watch ended"));

    window.mnuFileExit_Click();
    std::printf("%.1f s of waiting, %.3f s of processor time\n", wallSeconds, cpuSeconds);
    std::printf("%.2f\n", 100.0 * cpuSeconds / wallSeconds);
    return 0;
}
