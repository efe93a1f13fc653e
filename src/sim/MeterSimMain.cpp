// kavrin-meter-sim: serves the simulated meter on a pseudo-terminal, so the terminal
// program can talk to it as to a meter on a serial port. The first line on stdout
// is the terminal's path.

#include "sim/MeterModel.h"
#include "sim/PseudoTerminal.h"
#include "sim/TextStream.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char c = 1;
    [[maybe_unused]] const auto n = ::write(signalPipe[1], &c, 1);
}

// Reads commands from the master side, answers them at the line's pace.
class MeterServer : public QObject
{
public:
    MeterServer(PseudoTerminal &pty, MeterModel &meter, int baud, int streamSeconds)
        : pty_(pty), meter_(meter), charMs_(10000.0 / baud),
          reader_(pty.MasterFd(), QSocketNotifier::Read), streamSeconds_(streamSeconds)
    {
        stream_.setTimerType(Qt::PreciseTimer);
        stream_.setInterval(1);
        connect(&stream_, &QTimer::timeout, this, [this] { streamText(); });
        clock_.start();
        connect(&reader_, &QSocketNotifier::activated, this, [this] { readLine(); });
        nextSend_.setSingleShot(true);
        connect(&nextSend_, &QTimer::timeout, this, [this] { send(); });
        connect(&flowClock_, &QTimer::timeout, this,
                [this] { meter_.Advance(static_cast<int>(flowElapsed_.restart())); });
        flowElapsed_.start();
        flowClock_.start(100);
        // A read error (nothing should cause one while our own slave stays open)
        // pauses reading for a moment instead of spinning.
        readPause_.setSingleShot(true);
        connect(&readPause_, &QTimer::timeout, this, [this] { reader_.setEnabled(true); });
    }

private:
    struct Pending
    {
        int delayMs;
        QByteArray bytes;
        double startMs = -1; // set once the piece is next in line
    };

    void readLine()
    {
        char buffer[512];
        const qint64 n = pty_.Read(buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EAGAIN || errno == EINTR) return;
            reader_.setEnabled(false);
            readPause_.start(100);
            return;
        }
        meter_.Advance(static_cast<int>(flowElapsed_.restart()));
        QByteArray bytes(buffer, n);
        if (streamSeconds_ > 0 && bytes.contains(TextStream::StartCharacter)) {
            // The start character is the terminal's, not part of a command.
            bytes.replace(QByteArray(1, TextStream::StartCharacter), QByteArray());
            if (!stream_.isActive() && streamStartMs_ < 0) {
                streamStartMs_ = nowMs();
                stream_.start();
            }
        }
        for (const MeterModel::Piece &piece : meter_.Feed(bytes))
            queue_.append({piece.delayMs, piece.bytes});
        send();
    }

    // Writes what the line has had time for, then waits for the rest. The line's
    // time is kept in fractions of a millisecond and never thrown away while a piece
    // is being sent, so late timer ticks are caught up by writing more at once.
    void send()
    {
        while (!queue_.isEmpty()) {
            Pending &front = queue_.front();
            const double now = nowMs();
            if (front.startMs < 0) {
                front.startMs = std::max(now, lineFreeMs_) + front.delayMs;
                lineFreeMs_ = front.startMs;
            }
            if (now < front.startMs) return nextSend_.start(int(std::ceil(front.startMs - now)));
            const qsizetype due = std::min<qsizetype>(front.bytes.size(),
                                                      qsizetype((now - lineFreeMs_) / charMs_) + 1);
            const qint64 written = pty_.Write(front.bytes.constData(), due);
            if (written <= 0) return nextSend_.start(5);
            front.bytes.remove(0, written);
            lineFreeMs_ += written * charMs_;
            if (!front.bytes.isEmpty()) return nextSend_.start(int(std::ceil(std::max(0.0, lineFreeMs_ - nowMs()))));
            queue_.removeFirst();
        }
    }

    // The stream at the line's pace: as many characters as the line has had time
    // for since the start; a terminal that falls behind gets them in a burst.
    void streamText()
    {
        const double now = nowMs();
        const bool ending = now - streamStartMs_ >= streamSeconds_ * 1000.0;
        qint64 due = qint64((now - streamStartMs_) / charMs_) - streamSent_;
        while (due > 0) {
            if (streamLine_.isEmpty()) {
                if (streamEnded_) {
                    stream_.stop();
                    return;
                }
                if (ending) {
                    streamLine_ = TextStream::End();
                    streamEnded_ = true;
                } else {
                    streamLine_ = TextStream::Line(streamIndex_++);
                }
            }
            const qint64 size = std::min<qint64>(due, streamLine_.size());
            const qint64 written = pty_.Write(streamLine_.constData(), size);
            if (written <= 0) return; // the terminal's buffer is full: next tick
            streamLine_.remove(0, written);
            streamSent_ += written;
            due -= written;
        }
    }

    double nowMs() const { return clock_.nsecsElapsed() / 1e6; }

    PseudoTerminal &pty_;
    MeterModel &meter_;
    const double charMs_;
    double lineFreeMs_ = 0; // clock time at which the line has sent its last character
    QSocketNotifier reader_;
    QElapsedTimer clock_;
    QTimer nextSend_;  // when the queued answers' next characters may leave
    QTimer readPause_; // the pause in reading after a read error
    QTimer flowClock_; // advances the meter's flow
    QElapsedTimer flowElapsed_;
    QList<Pending> queue_;

    const int streamSeconds_;
    QTimer stream_;
    double streamStartMs_ = -1;
    qint64 streamSent_ = 0;
    qint64 streamIndex_ = 0;
    QByteArray streamLine_;
    bool streamEnded_ = false;
};

int positive(const QCommandLineParser &parser, const QString &name, int fallback)
{
    if (!parser.isSet(name)) return fallback;
    bool ok = false;
    const int value = parser.value(name).toInt(&ok);
    if (!ok || value < 0) {
        std::fprintf(stderr, "kavrin-meter-sim: --%s needs a whole number\n", qPrintable(name));
        std::exit(2);
    }
    return value;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kavrin-meter-sim"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KAVRIN_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Serves a simulated flow meter on a pseudo-terminal; prints the terminal's path."));
    parser.addOption({{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help and exit.")});
    parser.addOption({{QStringLiteral("v"), QStringLiteral("version")}, QStringLiteral("Show the version and exit.")});
    parser.addOptions({
        {QStringLiteral("link"), QStringLiteral("Make a symbolic link PATH to the terminal."), QStringLiteral("PATH")},
        {QStringLiteral("baud"), QStringLiteral("Pace the answers at this rate (default 9600)."), QStringLiteral("N")},
        {QStringLiteral("rs485"), QStringLiteral("Answer in the RS-485 form.")},
        {QStringLiteral("silent-after"), QStringLiteral("Go quiet after N commands."), QStringLiteral("N")},
        {QStringLiteral("delay-ms"), QStringLiteral("Answer N ms late."), QStringLiteral("N")},
        {QStringLiteral("late-answer"),
         QStringLiteral("Answer the Nth command MS ms late; the answers after it wait behind it."),
         QStringLiteral("N=MS")},
        {QStringLiteral("chunk"), QStringLiteral("Send answers in pieces of N characters."), QStringLiteral("N")},
        {QStringLiteral("wrong-readback"), QStringLiteral("Change a character of every read after a write.")},
        {QStringLiteral("garbage"), QStringLiteral("Answer reads with text without a colon.")},
        {QStringLiteral("flow"), QStringLiteral("Fixed flow in L/s (default: a gentle swing)."), QStringLiteral("L/s")},
        {QStringLiteral("flow-log"),
         QStringLiteral("Fill the flow log with samples up to the hexadecimal address END (0200 to 8000) "
                        "and point the data log pointer at it (default 0400)."),
         QStringLiteral("END")},
        {QStringLiteral("stream"),
         QStringLiteral("On the first STX (0x02) received, send N seconds of continuous text at the --baud pace: "
                        "numbered lines ending in CR LF, then the line \"-- end of stream --\". "
                        "Commands are still answered."),
         QStringLiteral("N")},
        {QStringLiteral("poke"),
         QStringLiteral("Store the bytes HEX at memory address ADDR (both hexadecimal) before serving; may repeat."),
         QStringLiteral("ADDR=HEX")},
    });
    // A mistyped option is refused with the usage, as by the terminal program.
    if (!parser.parse(app.arguments()) || !parser.positionalArguments().isEmpty()) {
        const QString reason = parser.errorText().isEmpty()
                                   ? QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().first())
                                   : parser.errorText();
        std::fprintf(stderr, "kavrin-meter-sim: %s\n%s", qPrintable(reason), qPrintable(parser.helpText()));
        return 2;
    }
    if (parser.isSet(QStringLiteral("help"))) parser.showHelp(0);
    if (parser.isSet(QStringLiteral("version"))) parser.showVersion();

    MeterModel meter;
    if (parser.isSet(QStringLiteral("rs485"))) meter.SetInterface(MeterModel::Interface::RS485);
    MeterModel::Faults &faults = meter.faults();
    faults.silentAfter = positive(parser, QStringLiteral("silent-after"), -1);
    faults.replyDelayMs = positive(parser, QStringLiteral("delay-ms"), 0);
    faults.chunkSize = positive(parser, QStringLiteral("chunk"), 0);
    if (parser.isSet(QStringLiteral("late-answer"))) {
        const QStringList parts = parser.value(QStringLiteral("late-answer")).split(u'=');
        bool countOk = false, delayOk = false;
        const int at = parts.size() == 2 ? parts[0].toInt(&countOk) : 0;
        const int ms = parts.size() == 2 ? parts[1].toInt(&delayOk) : 0;
        if (!countOk || !delayOk || at < 1 || ms < 0) {
            std::fprintf(stderr, "kavrin-meter-sim: --late-answer needs N=MS, a command number from 1 and a delay\n");
            return 2;
        }
        faults.lateAnswerAt = at;
        faults.lateAnswerMs = ms;
    }
    faults.wrongReadback = parser.isSet(QStringLiteral("wrong-readback"));
    faults.garbage = parser.isSet(QStringLiteral("garbage"));
    if (parser.isSet(QStringLiteral("flow"))) meter.SetFlowRate(parser.value(QStringLiteral("flow")).toDouble());
    if (parser.isSet(QStringLiteral("flow-log"))) {
        bool ok = false;
        const int end = parser.value(QStringLiteral("flow-log")).toInt(&ok, 16);
        if (!ok || end < MeterModel::FlowLogStart || end > MeterModel::FlowLogEnd) {
            std::fprintf(stderr, "kavrin-meter-sim: --flow-log needs an address from 0200 to 8000\n");
            return 2;
        }
        meter.FillFlowLog(end);
    }
    const int baud = std::max(1, positive(parser, QStringLiteral("baud"), 9600));
    for (const QString &poke : parser.values(QStringLiteral("poke"))) {
        const QStringList parts = poke.split(u'=');
        bool addressOk = false;
        const int address = parts.value(0).toInt(&addressOk, 16);
        const QByteArray bytes = QByteArray::fromHex(parts.value(1).toLatin1());
        if (parts.size() != 2 || !addressOk || bytes.isEmpty()) {
            std::fprintf(stderr, "kavrin-meter-sim: --poke wants ADDR=HEX, not %s\n", qPrintable(poke));
            return 2;
        }
        meter.SetBytes(address, bytes);
    }

    PseudoTerminal pty;
    QString error;
    if (!pty.Open(&error)) {
        std::fprintf(stderr, "kavrin-meter-sim: %s\n", qPrintable(error));
        return 1;
    }

    const QString link = parser.value(QStringLiteral("link"));
    if (!link.isEmpty()) {
        // Replace an old link of ours, never a file.
        if (QFileInfo(link).isSymLink()) QFile::remove(link);
        if (!QFile::link(pty.SlavePath(), link)) {
            std::fprintf(stderr, "kavrin-meter-sim: cannot make the link %s\n", qPrintable(link));
            return 1;
        }
    }

    if (::pipe(signalPipe) != 0) return 1;
    QSocketNotifier signalNotifier(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&signalNotifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    std::signal(SIGTERM, onSignal);
    std::signal(SIGINT, onSignal);
    std::signal(SIGPIPE, SIG_IGN);

    // The path is the sign that the meter is ready: whoever reads it may stop the
    // simulator at once, so the handlers are in place before it is printed.
    std::printf("%s\n", qPrintable(pty.SlavePath()));
    std::fflush(stdout);

    MeterServer server(pty, meter, baud, positive(parser, QStringLiteral("stream"), 0));
    const int result = app.exec();
    if (!link.isEmpty() && QFileInfo(link).isSymLink()) QFile::remove(link);
    return result;
}
