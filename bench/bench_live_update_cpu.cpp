// The main window with Update on at the 1000 ms interval for a minute: the program's
// average processor use over that minute, as a percentage of one core.

#include "BenchWindow.h"
#include "app/frmTerminal.h"
#include "app/frmTerminalUi.h"
#include "common/EventWait.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>

namespace {
const int Baud = 9600;
const int MeasureMs = 60000;
} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Bench::Simulator sim(Baud);
    Bench::Window program(sim, {{QStringLiteral("Time_ss"), QStringLiteral("0")}}); // Time_ss 0: 1000 ms
    frmTerminal &window = program.window;
    ScriptedDialogs &dialogs = program.dialogs;

    program.WaitForStartup();
    window.RunMenu(QStringLiteral("mnuAutoS"));
    if (!window.State().UpdateActive || !window.Live().PollTimer().isActive()) Bench::Fail(QStringLiteral("Update did not start"));
    int polls = 0;
    QObject::connect(&window.Live().PollTimer(), &QTimer::timeout, &window, [&] { ++polls; });

    const double cpuBefore = Bench::CpuSeconds();
    QElapsedTimer clock;
    clock.start();
    EventWait::For(MeasureMs);
    const double wallSeconds = clock.nsecsElapsed() / 1e9;
    const double cpuSeconds = Bench::CpuSeconds() - cpuBefore;
    if (!dialogs.messages.isEmpty()) Bench::Fail(QStringLiteral("messages: ") + dialogs.Texts().join(u'|'));

    window.mnuFileExit_Click();
    std::printf("%d polls in %.1f s, %.3f s of processor time\n", polls, wallSeconds, cpuSeconds);
    std::printf("%.2f\n", 100.0 * cpuSeconds / wallSeconds);
    return 0;
}
