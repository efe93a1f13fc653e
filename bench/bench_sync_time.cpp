// A full synchronisation at 9600 baud: its time against the time its eight reads'
// characters need on the line.

#include "BenchSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>

namespace {
const int Baud = 9600;
const int Runs = 5;
// Byte counts of the synchronisation's reads, in order: configuration block,
// engineering unit, density, totalizer multiplier and digits, user K-factor, user
// unit block, data log pointer.
const int ReadBytes[] = {0x50, 0x01, 0x04, 0x02, 0x08, 0x04, 0x06, 0x02};

// A read command is 14 characters and 0x1A; its reply ":", two digits a byte and a
// line feed.
int SyncCharacters()
{
    int characters = 0;
    for (int bytes : ReadBytes) characters += 14 + 1 + 1 + 2 * bytes + 1;
    return characters;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    Bench::Simulator sim(Baud);
    Bench::LinkStack stack(sim.process.LinkPath(), Baud);
    const double wireMs = Bench::WireMs(SyncCharacters(), Baud);

    quint64 readsDone = 0;
    QObject::connect(&stack.link_, &LinkTransport::ReadFinished, [&] { ++readsDone; });
    QList<double> ratios;
    for (int run = 0; run < Runs; ++run) {
        const quint64 readsBefore = readsDone;
        QElapsedTimer clock;
        clock.start();
        stack.sync.SynchronizeDevice();
        const double ms = clock.nsecsElapsed() / 1e6;
        const quint64 reads = readsDone - readsBefore;
        if (reads != std::size(ReadBytes)) Bench::Fail(QStringLiteral("%1 reads instead of 8").arg(reads));
        stack.ExpectNoMessages();
        std::printf("synchronisation %d: %.1f ms, line time %.1f ms\n", run + 1, ms, wireMs);
        ratios.append(ms / wireMs);
    }
    std::sort(ratios.begin(), ratios.end());
    std::printf("median of %d runs:\n%.3f\n", Runs, ratios[Runs / 2]);
    return 0;
}
