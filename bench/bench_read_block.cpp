// 100 reads of the 0x50-byte configuration block at 115200 baud: the time they take
// against the time their characters need on the line.

#include "BenchSupport.h"
#include "link/ReplyWait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {
const int Baud = 115200;
const int Reads = 100;
// "M3002:50010000" and 0x1A out; ":", 160 hexadecimal digits and a line feed back.
const int CharactersPerRead = 14 + 1 + 1 + 160 + 1;

// The simulator's own answer time, without the program: the mean time from writing
// the command on a raw descriptor to the reply's line feed. It tells the simulator's
// pacing apart from the program's share of the figure.
double SimulatorAloneMs(const QString &link, const QByteArray &command)
{
    const int fd = ::open(QFile::encodeName(link).constData(), O_RDWR | O_NOCTTY);
    if (fd < 0) Bench::Fail(QStringLiteral("cannot open %1").arg(link));
    termios raw{};
    tcgetattr(fd, &raw);
    cfmakeraw(&raw);
    tcsetattr(fd, TCSANOW, &raw);
    auto readOnce = [fd, &command] {
        if (::write(fd, command.constData(), command.size()) != command.size()) Bench::Fail(QStringLiteral("write"));
        QByteArray reply;
        while (!reply.endsWith('\n')) {
            pollfd ready{fd, POLLIN, 0};
            if (::poll(&ready, 1, 3000) != 1) Bench::Fail(QStringLiteral("the simulator did not answer"));
            char buffer[512];
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0) Bench::Fail(QStringLiteral("read"));
            reply.append(buffer, n);
        }
    };
    readOnce();
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < Reads; ++i) readOnce();
    const double ms = clock.nsecsElapsed() / 1e6 / Reads;
    ::close(fd);
    return ms;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    Bench::Simulator sim(Baud);
    const double aloneMs = SimulatorAloneMs(sim.process.LinkPath(), QByteArray("M3002:50010000\x1a"));
    const double replyWireMs = Bench::WireMs(1 + 160 + 1, Baud);
    std::printf("simulator alone: %.2f ms a read, its reply's line time %.2f ms (%.3f)\n", aloneMs, replyWireMs,
                aloneMs / replyWireMs);

    Bench::LinkStack stack(sim.process.LinkPath(), Baud);
    const QString command = stack.memory.ReadCommand(QStringLiteral("50"), QStringLiteral("0100"));

    auto readBlock = [&] {
        ReplyWait wait(stack.talk);
        if (wait.Read(command).value_or(QString()).size() != 160) Bench::Fail(QStringLiteral("a block read failed"));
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
