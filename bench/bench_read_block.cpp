// 100 reads of the 0x50-byte configuration block at 115200 baud: the time they take
// against the time their characters need on the line.

#include "BenchSupport.h"
#include "link/ReplyWait.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {
const int Baud = 115200;
const int Reads = 100;
// "M3002:50010000" and 0x1A out; ":", 160 hexadecimal digits and a line feed back.
const int CharactersPerRead = 14 + 1 + 1 + 160 + 1;
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    Bench::Simulator sim(Baud);
    Bench::LinkStack stack(sim.process.LinkPath(), Baud);
    const QString command = stack.memory.ReadCommand(QStringLiteral("50"), QStringLiteral("0100"));

    auto readBlock = [&] {
        ReplyWait wait(stack.link_);
        if (wait.Send(command).size() != 160) Bench::Fail(QStringLiteral("a block read failed"));
    };
    readBlock(); // the first read after opening is not timed

    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < Reads; ++i) readBlock();
    const double totalMs = clock.nsecsElapsed() / 1e6;
    stack.ExpectNoMessages();

    const double wireMs = Bench::WireMs(double(Reads) * CharactersPerRead, Baud);
    std::printf("%d block reads at %d baud: %.1f ms, line time %.1f ms\n", Reads, Baud, totalMs, wireMs);
    std::printf("%.3f\n", totalMs / wireMs);
    return 0;
}
