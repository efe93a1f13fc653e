// The chart viewer on a generated 16129-sample .mlg file: the seconds from Open File
// to the chart drawn, and the process's peak memory.

#include "ScriptedDialogs.h"
#include "BenchSupport.h"
#include "device/DeviceConfig.h"
#include "flowlog/FlowLogTable.h"
#include "flowlog/ui/frmAutoTune.h"

#include <QApplication>
#include <QChartView>
#include <QElapsedTimer>
#include <QLineSeries>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <cmath>

namespace {
const int Samples = 16129;

QByteArray GeneratedLog()
{
    QByteArray bytes = "20,100000,998000\r\n";
    for (int n = 1; n <= Samples; ++n) {
        const int value = int(std::lround(3000 + 400 * std::sin(n / 20.0))) + (n * 7919) % 101 - 50;
        bytes += QByteArray::number(n) + ',' + QByteArray::number(value) + "\r\n";
    }
    return bytes;
}

// The process's peak resident memory, in megabytes.
double PeakMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

// Counts the paintings of the chart's viewport.
class Paints : public QObject
{
public:
    int count = 0;
protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) ++count;
        return false;
    }
};
} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("generated.mlg"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(GeneratedLog()) < 0) Bench::Fail(QStringLiteral("cannot write the log"));
    file.close();

    DeviceConfig device;
    QString lastOpened;
    FlowLogTable table;
    ScriptedDialogs dialogs;
    frmAutoTune window(device, lastOpened, table, dialogs);
    window.resize(1000, 640);
    window.show();
    QApplication::processEvents();

    Paints paints;
    window.MSChart1->viewport()->installEventFilter(&paints);
    dialogs.openPaths = {path};
    QElapsedTimer clock;
    clock.start();
    window.cmdOpen->click();
    while (paints.count == 0 && clock.elapsed() < 10000) QApplication::processEvents(QEventLoop::AllEvents, 5);
    const double seconds = clock.nsecsElapsed() / 1e9;
    if (paints.count == 0) Bench::Fail(QStringLiteral("the chart was never drawn"));
    if (window.Series().count() != Samples) Bench::Fail(QStringLiteral("%1 points shown").arg(window.Series().count()));
    if (!dialogs.messages.isEmpty()) Bench::Fail(dialogs.Texts().join(u'|'));

    std::printf("%d samples from Open File to the chart drawn, peak memory %.1f MB\n", Samples, PeakMegabytes());
    std::printf("%.3f\n", seconds);
    return 0;
}
