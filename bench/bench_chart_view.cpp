// The chart viewer on a generated 16129-sample .mlg file: the seconds from Open File
// to the chart drawn, and the process's peak memory. With "zoom" as its argument, the
// milliseconds of the slowest of a run of zoom and pan steps (wheel, keys, drag), each
// taken from the operator's event to the chart redrawn.

#include "ScriptedDialogs.h"
#include "BenchSupport.h"
#include "device/DeviceConfig.h"
#include "flowlog/FlowLogTable.h"
#include "flowlog/ui/frmAutoTune.h"
#include "chart/ui/PlotView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace {
const int Samples = 16129;

QByteArray GeneratedLog()
{
    QByteArray bytes = "20,100000,998000\r\n";
    for (int n = 1; n <= Samples; ++n) {
        // A flow around 33 Hz with a swing and some noise, as a meter of 20 L/s at
        // 100 Hz full scale logs it; stopped now and then.
        const bool stopped = (n / 400) % 5 == 4;
        const int value = stopped ? 0 : int(std::lround(33 + 6 * std::sin(n / 20.0))) + (n * 7919) % 7 - 3;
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

// Sends an event to the chart and waits until it has been painted again: the
// milliseconds the operator waits for the step.
double StepMs(PlotView &plot, Paints &paints, const std::function<void()> &step)
{
    const int before = paints.count;
    QElapsedTimer clock;
    clock.start();
    step();
    while (paints.count == before && clock.elapsed() < 2000) QApplication::processEvents(QEventLoop::AllEvents, 1);
    if (paints.count == before) Bench::Fail(QStringLiteral("a step was never drawn"));
    return clock.nsecsElapsed() / 1e6;
}

// Zooms in by wheel notches to a tenth of a percent of the log, pans across with the
// keys and by dragging, zooms out again: the slowest step.
double SlowestStepMs(PlotView &plot, Paints &paints)
{
    const QRectF area = plot.PlotArea();
    double slowest = 0;
    const auto send = [&](QEvent &event) { QApplication::sendEvent(&plot, &event); };
    for (int notch = 0; notch < 30; ++notch) {
        const QPointF at(area.left() + area.width() * (0.2 + 0.02 * notch), area.center().y());
        slowest = std::max(slowest, StepMs(plot, paints, [&] {
            QWheelEvent wheel(at, plot.mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            send(wheel);
        }));
    }
    for (int key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Left, Qt::Key_Minus, Qt::Key_Right, Qt::Key_Minus, Qt::Key_Plus})
        for (int i = 0; i < 5; ++i)
            slowest = std::max(slowest, StepMs(plot, paints, [&] {
                QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
                send(press);
            }));
    QPointF at = area.center();
    QMouseEvent press(QEvent::MouseButtonPress, at, plot.mapToGlobal(at), Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    send(press);
    for (int i = 0; i < 30; ++i) {
        at += QPointF(-8, 0);
        slowest = std::max(slowest, StepMs(plot, paints, [&] {
            QMouseEvent move(QEvent::MouseMove, at, plot.mapToGlobal(at), Qt::NoButton, Qt::RightButton, Qt::NoModifier);
            send(move);
        }));
    }
    QMouseEvent release(QEvent::MouseButtonRelease, at, plot.mapToGlobal(at), Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    send(release);
    for (int i = 0; i < 12; ++i)
        slowest = std::max(slowest, StepMs(plot, paints, [&] {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Minus, Qt::NoModifier);
            send(press);
        }));
    slowest = std::max(slowest, StepMs(plot, paints, [&] {
        QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier);
        send(home);
    }));
    return slowest;
}

int main(int argc, char *argv[])
{
    const bool zoom = argc > 1 && std::strcmp(argv[1], "zoom") == 0;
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
    window.resize(1366, 768);
    window.show();
    QApplication::processEvents();

    Paints paints;
    window.MSChart1->installEventFilter(&paints);
    dialogs.openPaths = {path};
    QElapsedTimer clock;
    clock.start();
    window.cmdOpen->click();
    while (paints.count == 0 && clock.elapsed() < 10000) QApplication::processEvents(QEventLoop::AllEvents, 5);
    const double seconds = clock.nsecsElapsed() / 1e9;
    if (paints.count == 0) Bench::Fail(QStringLiteral("the chart was never drawn"));
    const qsizetype shown = window.MSChart1->Curves().value(0).pieces.value(0).size();
    if (shown != Samples) Bench::Fail(QStringLiteral("%1 points shown").arg(shown));
    if (!dialogs.messages.isEmpty()) Bench::Fail(dialogs.Texts().join(u'|'));

    if (zoom) {
        window.MSChart1->setFocus();
        const double slowest = SlowestStepMs(*window.MSChart1, paints);
        if (!window.MSChart1->Viewport().Zoomed() && window.MSChart1->PointsDrawn() == 0)
            Bench::Fail(QStringLiteral("nothing drawn"));
        std::printf("%d samples, %d zoom and pan steps on a %dx%d chart, slowest step in ms\n", Samples, 30 + 35 + 30 + 13,
                    window.MSChart1->width(), window.MSChart1->height());
        std::printf("%.2f\n", slowest);
        return 0;
    }
    std::printf("%d samples from Open File to the chart drawn, peak memory %.1f MB\n", Samples, PeakMegabytes());
    std::printf("%.3f\n", seconds);
    return 0;
}
