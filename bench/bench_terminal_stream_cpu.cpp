// The main window with the terminal open and a communications log, under a minute
// of continuous text from the meter's line at 115200 baud: the .tlg must hold every
// character, and the figure is the program's processor use over that minute, as a
// percentage of one core. With --options-view the terminal's options view is on
// (time stamps) and the trend pane is shown, and the view must show the stream's end
// too.
//   bench_terminal_stream_cpu [seconds] [--options-view]

#include "BenchWindow.h"
#include "app/frmTerminalUi.h"
#include "common/EventWait.h"
#include "monitor/ui/TerminalOptionsView.h"
#include "monitor/ui/TerminalPane.h"
#include "sim/TextStream.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QPlainTextEdit>

namespace {
const int Baud = 115200;

// The number of stream lines the log holds, when it holds exactly the stream.
qint64 CheckLog(const QByteArray &log)
{
    qint64 at = 0;
    qint64 index = 0;
    const QByteArray end = TextStream::End();
    while (at < log.size()) {
        if (log.mid(at) == end) return index;
        const QByteArray line = TextStream::Line(index);
        if (log.mid(at, line.size()) != line)
            Bench::Fail(QStringLiteral("the .tlg differs from the stream in line %1 (byte %2)").arg(index).arg(at));
        at += line.size();
        ++index;
    }
    Bench::Fail(QStringLiteral("the .tlg ends before the end of the stream (%1 lines)").arg(index));
}
} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The stream's length in seconds may be given (a shorter run while profiling).
    const QStringList arguments = app.arguments().mid(1);
    const bool optionsView = arguments.contains(QStringLiteral("--options-view"));
    int StreamSeconds = 60;
    for (const QString &argument : arguments)
        if (argument.toInt() > 0) StreamSeconds = argument.toInt();
    const int StreamWaitMs = (StreamSeconds + 30) * 1000;
    Bench::Simulator sim(Baud, {QStringLiteral("--stream"), QString::number(StreamSeconds)});
    Bench::Window program(sim, {{QStringLiteral("Settings"), QStringLiteral("%1,N,8,1").arg(Baud)}});
    frmTerminal &window = program.window;
    ScriptedDialogs &dialogs = program.dialogs;
    program.WaitForStartup();

    const QString logPath = sim.dir.filePath(QStringLiteral("stream.tlg"));
    dialogs.openPaths << logPath;
    window.RunMenu(QStringLiteral("mnuOpenLog"));
    window.RunMenu(QStringLiteral("mnuStart"));
    if (!window.Session().LogOpen() || !window.Session().TerminalShown())
        Bench::Fail(QStringLiteral("the log or the terminal did not open: ") + dialogs.Texts().join(u'|'));
    QPlainTextEdit *view = window.TerminalOptions().View();
    if (optionsView) {
        window.RunMenu(QStringLiteral("mnuTermStamps"));
        window.RunMenu(QStringLiteral("mnuTrend"));
        if (!view->isVisible()) Bench::Fail(QStringLiteral("the options view is not shown"));
    }

    const QString end = QString::fromLatin1(TextStream::End());
    const double cpuBefore = Bench::CpuSeconds();
    QElapsedTimer clock;
    clock.start();
    // The operator starts the stream from the keyboard.
    window.Session().KeyTyped(TextStream::StartCharacter);
    if (!EventWait::UntilOrTimeout(&window.Session(), &TerminalSession::Show,
                                   [&] { return window.Terminal().Text().endsWith(end); }, StreamWaitMs))
        Bench::Fail(QStringLiteral("the end of the stream did not arrive"));
    const QString viewEnd = QStringLiteral("] ") + end.chopped(2) + u'\n';
    if (optionsView && !view->toPlainText().endsWith(viewEnd))
        Bench::Fail(QStringLiteral("the options view does not show the end of the stream"));
    const double wallSeconds = clock.nsecsElapsed() / 1e9;
    const double cpuSeconds = Bench::CpuSeconds() - cpuBefore;
    if (!dialogs.messages.isEmpty()) Bench::Fail(QStringLiteral("messages: ") + dialogs.Texts().join(u'|'));

    window.RunMenu(QStringLiteral("mnuCloseLog"));
    QFile file(logPath);
    if (!file.open(QIODevice::ReadOnly)) Bench::Fail(QStringLiteral("the .tlg cannot be read"));
    const QByteArray log = file.readAll();
    const qint64 lines = CheckLog(log);
    const double rate = log.size() / wallSeconds;
    if (rate < 0.95 * Baud / 10.0)
        Bench::Fail(QStringLiteral("the stream ran at %1 characters a second only").arg(rate, 0, 'f', 0));

    window.mnuFileExit_Click();
    std::printf("%s%lld lines, %lld characters in %.1f s (%.0f a second), every one in the .tlg; "
                "%.3f s of processor time\n",
                optionsView ? "options view on (time stamps), trend shown: " : "", static_cast<long long>(lines),
                static_cast<long long>(log.size()), wallSeconds, rate, cpuSeconds);
    std::printf("%.2f\n", 100.0 * cpuSeconds / wallSeconds);
    return 0;
}
