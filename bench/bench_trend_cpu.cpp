// The main window with Update on at the 1000 ms interval, first with the trend pane
// hidden, then shown on its longest window (60 minutes). An hour of polling is
// compressed: the trend starts with an hour of readings at 1 s behind it, so from the
// first poll on every redraw draws a full hour, as it would after an hour of live
// update. Each half runs for a minute of real polls (KAVRIN_TREND_SECONDS=600 for
// ten). The figure is what the shown trend costs: the program's average processor
// use with it shown less that with it hidden, as a percentage of one core.

#include "BenchWindow.h"
#include "app/frmTerminal.h"
#include "app/frmTerminalUi.h"
#include "common/EventWait.h"
#include "monitor/PollRecord.h"
#include "monitor/ui/TrendPane.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFrame>
#include <cmath>

namespace {
const int Baud = 9600;
const int HourPolls = 3600;
} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int measureMs = qEnvironmentVariableIntValue("KAVRIN_TREND_SECONDS") > 0
                              ? qEnvironmentVariableIntValue("KAVRIN_TREND_SECONDS") * 1000
                              : 60000;
    Bench::Simulator sim(Baud);
    Bench::Window program(sim, {{QStringLiteral("Time_ss"), QStringLiteral("0")}}); // Time_ss 0: 1000 ms
    frmTerminal &window = program.window;
    ScriptedDialogs &dialogs = program.dialogs;

    program.WaitForStartup();
    TrendPane &trend = window.Trend();
    trend.SetWindowMinutes(60);
    // The hour behind: a reading a second, in the unit the meter shows.
    const QDateTime now = QDateTime::currentDateTime();
    PollRecord past;
    past.unit = window.Live().Panel().unit;
    for (int s = HourPolls; s > 0; --s) {
        past.time = now.addSecs(-s);
        past.reading = QString::number(20.0 + 5.0 * std::sin(s / 300.0), 'f', 2);
        trend.Add(past);
    }

    window.RunMenu(QStringLiteral("mnuAutoS"));
    if (!window.State().UpdateActive || !window.Live().PollTimer().isActive()) Bench::Fail(QStringLiteral("Update did not start"));
    int polls = 0;
    QObject::connect(&window.Live().PollTimer(), &QTimer::timeout, &window, [&] { ++polls; });
    // Percent of one core over a stretch of live update.
    const auto measure = [&] {
        const double cpuBefore = Bench::CpuSeconds();
        QElapsedTimer clock;
        clock.start();
        EventWait::For(measureMs);
        return 100.0 * (Bench::CpuSeconds() - cpuBefore) / (clock.nsecsElapsed() / 1e9);
    };
    const double hidden = measure();
    const int pollsHidden = std::exchange(polls, 0);
    window.RunMenu(QStringLiteral("mnuTrend"));
    if (!trend.isVisible()) Bench::Fail(QStringLiteral("the trend pane is not shown"));
    const double shown = measure();

    if (!dialogs.messages.isEmpty()) Bench::Fail(QStringLiteral("messages: ") + dialogs.Texts().join(u'|'));
    const qint64 spanMs = *trend.Buffer().NewestMs() - trend.Buffer().At(0).ms;
    if (spanMs < (HourPolls - 10) * 1000LL) Bench::Fail(QStringLiteral("the trend does not span an hour"));
    if (trend.TracesDrawn() < 1) Bench::Fail(QStringLiteral("the trend draws nothing"));

    std::printf("trend hidden: %d polls, %.2f %% of a core; shown: %d polls, %lld points over %.0f min, %.2f %%\n",
                pollsHidden, hidden, polls, static_cast<long long>(trend.Buffer().Size()), spanMs / 60000.0, shown);
    window.mnuFileExit_Click();
    std::printf("%.2f\n", shown - hidden);
    return 0;
}
