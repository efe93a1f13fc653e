// kavrin-cli watch --interval-ms 500 against the simulated meter at 9600 baud: the
// mean time between two rows as they reach the shell, over 40 intervals from the
// second row on (the first one's poll follows the synchronisation). Each poll takes
// some 60 ms on the line; the rows keep to their ticks, so the mean stays at the
// interval rather than the interval plus the poll.

#include "BenchSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

namespace {
const int Baud = 9600;
const int IntervalMs = 500;
const int Intervals = 40;
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    Bench::Simulator sim(Baud);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), sim.dir.filePath(QStringLiteral("config")));
    QProcess cli;
    cli.setProcessEnvironment(env);
    QElapsedTimer clock;
    QList<qint64> arrivals; // of each row, the heading left out
    bool heading = true;
    QObject::connect(&cli, &QProcess::readyReadStandardOutput, [&] {
        while (cli.canReadLine()) {
            cli.readLine();
            if (std::exchange(heading, false)) continue;
            arrivals.append(clock.elapsed());
        }
    });
    clock.start();
    cli.start(QStringLiteral(KAVRIN_CLI),
              {QStringLiteral("watch"), QStringLiteral("--interval-ms"), QString::number(IntervalMs),
               QStringLiteral("--count"), QString::number(Intervals + 2), QStringLiteral("--device"),
               sim.process.LinkPath(), QStringLiteral("--baud"), QString::number(Baud)});
    if (!cli.waitForStarted()) Bench::Fail(QStringLiteral("kavrin-cli did not start"));
    QElapsedTimer limit;
    limit.start();
    while (cli.state() != QProcess::NotRunning && limit.elapsed() < 120000) {
        cli.waitForReadyRead(100);
        QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    if (cli.exitCode() != 0)
        Bench::Fail(QStringLiteral("kavrin-cli: ") + QString::fromLocal8Bit(cli.readAllStandardError()));
    if (arrivals.size() != Intervals + 2) Bench::Fail(QStringLiteral("%1 rows").arg(arrivals.size()));
    qint64 longest = 0, shortest = IntervalMs * 10;
    for (int k = 2; k < arrivals.size(); ++k) {
        longest = std::max(longest, arrivals[k] - arrivals[k - 1]);
        shortest = std::min(shortest, arrivals[k] - arrivals[k - 1]);
    }
    const double mean = double(arrivals.last() - arrivals[1]) / Intervals;
    std::printf("%d rows of kavrin-cli watch --interval-ms %d: gaps from %lld to %lld ms\n", Intervals + 2, IntervalMs,
                shortest, longest);
    std::printf("mean interval between two rows, ms:\n%.1f\n", mean);
    return 0;
}
