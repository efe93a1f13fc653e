// kavrin-cli download of a whole flow log (127 block reads, the last one up to
// 0x7FFF) at 115200 baud from the simulated meter: the program's whole run (start,
// synchronisation, download, file) against the time the download's characters need
// on the line, both directions.

#include "BenchSupport.h"
#include "flowlog/FlowLogDownload.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>

namespace {
const int Baud = 115200;
const int Runs = 5;
const int EndAddress = 0x7FFF;
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    Bench::Simulator sim(Baud, {QStringLiteral("--flow-log"), QStringLiteral("8000")});
    const QString file = sim.dir.filePath(QStringLiteral("log.mlg"));
    const QStringList arguments = {QStringLiteral("download"), file, QStringLiteral("--end"), QStringLiteral("7FFF"),
                                   QStringLiteral("--device"), sim.process.LinkPath(), QStringLiteral("--baud"),
                                   QString::number(Baud)};
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), sim.dir.filePath(QStringLiteral("config")));

    const double wireMs = Bench::WireMs(Bench::DownloadCharacters(EndAddress), Baud);
    QList<double> ratios;
    for (int run = 0; run < Runs; ++run) {
        QProcess cli;
        cli.setProcessEnvironment(env);
        QElapsedTimer clock;
        clock.start();
        cli.start(QStringLiteral(KAVRIN_CLI), arguments);
        if (!cli.waitForFinished(120000)) Bench::Fail(QStringLiteral("kavrin-cli did not end"));
        const double ms = clock.nsecsElapsed() / 1e6;
        if (cli.exitStatus() != QProcess::NormalExit || cli.exitCode() != 0)
            Bench::Fail(QStringLiteral("kavrin-cli: ") + QString::fromLocal8Bit(cli.readAllStandardError()));
        std::printf("download %d: %lld bytes in %.1f ms, line time %.1f ms\n", run + 1, QFileInfo(file).size(), ms,
                    wireMs);
        ratios.append(ms / wireMs);
    }
    std::sort(ratios.begin(), ratios.end());
    std::printf("median of %d runs of kavrin-cli download, time over line time:\n%.3f\n", Runs, ratios[Runs / 2]);
    return 0;
}
