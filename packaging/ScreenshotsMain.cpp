// kavrin-screenshots: the README's pictures. Runs the main window against the meter
// at DEVICE (as Com1, on settings of its own), starts live update and saves the
// window during it, then opens each dialog in turn and saves it, then the service
// panels with their password dialogs, the flow log download after a Read and the
// chart viewer on what it read (whole, zoomed, with the cursor), the trend (during
// Update, after a stop, after a unit change); then each page of a commissioning
// report of the session as pdftoppm draws it; PNG files in DIR. With --dark, on a
// dark desktop palette, and every page of each tabbed dialog besides.
// scripts/screenshots.sh runs it under Xvfb against the simulated meter.
//   kavrin-screenshots [--dark] DEVICE DIR

#include "program/CommandLine.h"
#include "program/SettingsStore.h"
#include "app/WidgetDialogs.h"
#include "app/frmTerminal.h"
#include "calibration/ui/AccessDialog.h"
#include "common/EventWait.h"
#include "configfile/ConfigTable.h"
#include "configfile/ConfigTableFile.h"
#include "configfile/ui/frmImportE.h"
#include "common/GuardedDialogs.h"
#include "flowlog/FlowLogTable.h"
#include "flowlog/MlgFile.h"
#include "flowlog/ui/frmAutoTune.h"
#include "flowlog/ui/frmMemLog.h"
#include "chart/ui/PlotView.h"
#include "link/MemoryAccess.h"
#include "link/QtSerialComponent.h"
#include "monitor/ui/TrendPane.h"
#include "report/ui/JobDialog.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QPalette>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

// The dialogs that have a picture: the menu entry that opens each, and its file.
struct DialogShot
{
    Command menu;
    const char *file;
};
const DialogShot Dialogs[] = {
    {Command::mnuHelpA, "about.png"},
    {Command::mnuDProperties, "device-properties.png"},
    {Command::mnuProperties, "port-properties.png"},
    {Command::mnuOptionsMemExport, "export-table.png"},
    {Command::mnuOptionsMemImport, "import-table.png"},
    {Command::mnuOptionsCompare, "compare-table.png"},
};

const int StartupTimeoutMs = 20000;
const int DialogTimeoutMs = 20000;
const int PollsBeforeShot = 3;
const int SettleMs = 400;

bool waitUntil(const std::function<bool()> &ready, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!ready()) {
        if (clock.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

void settle()
{
    waitUntil([] { return false; }, SettleMs);
}

bool save(const QPixmap &picture, const QDir &dir, const QString &file)
{
    const QString path = dir.filePath(file);
    if (picture.save(path, "PNG")) {
        std::printf("%s\n", qPrintable(path));
        return true;
    }
    std::fprintf(stderr, "kavrin-screenshots: cannot write %s\n", qPrintable(path));
    return false;
}

// While a service panel is opened: message boxes are answered Yes (or OK), and the
// password dialog is given `entry`, pictured and confirmed.
class Operator : public QObject
{
public:
    Operator(const QDir &out, bool &saved) : out_(out), saved_(saved)
    {
        connect(&watch_, &QTimer::timeout, this, [this] { look(); });
        watch_.start(50);
    }
    void Expect(const QString &entry, const QString &file)
    {
        entry_ = entry;
        file_ = file;
    }

private:
    void look()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            QAbstractButton *yes = box->button(QMessageBox::Yes);
            (yes ? yes : box->button(QMessageBox::Ok))->click();
        } else if (auto *access = qobject_cast<AccessDialog *>(modal); access && !file_.isEmpty()) {
            access->txtPassword->setText(entry_);
            const QString file = file_;
            file_.clear();
            settle();
            saved_ = save(access->grab(), out_, file) && saved_;
            access->cmdSave->click();
        }
    }

    QDir out_;
    bool &saved_;
    QTimer watch_;
    QString entry_;
    QString file_;
};

// The pages after the first of each tabbed part of `dialog`, as "device-properties-2.png"
// and on for "device-properties.png"; the first page is shown again afterwards.
bool savePages(QWidget *dialog, const QDir &out, const QString &file)
{
    bool saved = true;
    const QString stem = QFileInfo(file).completeBaseName();
    for (QTabWidget *tabs : dialog->findChildren<QTabWidget *>()) {
        for (int page = 1; page < tabs->count(); ++page) {
            tabs->setCurrentIndex(page);
            settle();
            saved = save(dialog->grab(), out, stem + QStringLiteral("-%1.png").arg(page + 1)) && saved;
        }
        tabs->setCurrentIndex(0);
    }
    return saved;
}

int fail(const char *what)
{
    std::fprintf(stderr, "kavrin-screenshots: %s\n", what);
    return 1;
}

// A desktop's dark palette, as dark themes set it.
QPalette DarkPalette()
{
    QPalette palette;
    const QColor window(0x35, 0x35, 0x35), base(0x2a, 0x2a, 0x2a), text(0xe8, 0xe8, 0xe8);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::ToolTipBase, base);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::PlaceholderText, QColor(0x9a, 0x9a, 0x9a));
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::red);
    palette.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    palette.setColor(QPalette::HighlightedText, Qt::black);
    palette.setColor(QPalette::Light, QColor(0x50, 0x50, 0x50));
    palette.setColor(QPalette::Midlight, QColor(0x42, 0x42, 0x42));
    palette.setColor(QPalette::Mid, QColor(0x24, 0x24, 0x24));
    palette.setColor(QPalette::Dark, QColor(0x19, 0x19, 0x19));
    return palette;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(SettingsStore::ApplicationName());
    QApplication::setApplicationVersion(QStringLiteral(KAVRIN_VERSION));
    QStringList args = app.arguments().mid(1);
    // --dark: the same pictures on a dark desktop, and the terminal pane, to check
    // that every text stays readable there.
    const bool dark = args.removeAll(QStringLiteral("--dark")) > 0;
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: kavrin-screenshots [--dark] DEVICE DIR\n");
        return 2;
    }
    if (dark) {
        QApplication::setStyle(QStringLiteral("Fusion"));
        QApplication::setPalette(DarkPalette());
    }
    const QDir out(args[1]);
    if (!QDir().mkpath(out.path())) return fail("cannot make the folder for the pictures");

    QTemporaryDir scratch;
    SettingsStore store(scratch.filePath(QStringLiteral("settings.ini")));
    store.Write(QStringLiteral("CommPort"), QStringLiteral("1"));
    store.Write(QStringLiteral("Time_ss"), QStringLiteral("0"));
    store.Write(QStringLiteral("Com_monitor"), QStringLiteral("1")); // the terminal pane shows the traffic
    QtSerialComponent port(CommandLine::DeviceResolver(store, QFileInfo(args[0]).absoluteFilePath()));
    WidgetDialogs dialogs;
    frmTerminal window(port, dialogs, store);
    dialogs.SetParent(&window);
    window.SetUnitSlotPath(scratch.filePath(QStringLiteral("setup.dat")));
    // The window is pictured as the operator sees it: its parts found by their names,
    // and while Update runs the routines that end are its polls.
    const auto part = [&window](const char *name) { return window.findChild<QWidget *>(QLatin1String(name)); };
    int polls = 0;
    QObject::connect(&window.Meter().Talk(), &Conversation::RoutineEnded, [&window, &polls] {
        if (window.Action(Command::mnuAutoS)->isChecked()) ++polls;
    });
    window.show();

    if (!waitUntil([&] { return part("fraMD")->isVisible(); }, StartupTimeoutMs)) return fail("the meter did not answer");
    window.RunMenu(Command::mnuAutoS);
    polls = 0; // the command's own routine is no poll
    if (!waitUntil([&] { return polls >= PollsBeforeShot; }, StartupTimeoutMs))
        return fail("live update did not run");
    settle();
    bool saved = save(window.grab(), out, QStringLiteral("main-window.png"));
    // The dialogs that change the meter are closed to live update.
    window.RunMenu(Command::mnuAutoS);
    // The import dialog shows the table this meter exports.
    const QString tablePath = scratch.filePath(QStringLiteral("kvn000001.epr"));
    QFile tableFile(tablePath);
    if (!tableFile.open(QIODevice::WriteOnly)
        || tableFile.write(ConfigTableFile::Write(ConfigTable::Build(window.State()))) < 0)
        return fail("cannot write the configuration table");
    tableFile.close();
    // The compare is shown against a table that differs in two records.
    QList<ConfigTableRecord> other = ConfigTable::Build(window.State());
    other[1].data = QStringLiteral("00000BB8");
    other[9].data = QStringLiteral("0A");
    const QString comparePath = scratch.filePath(QStringLiteral("kvn000002.epr"));
    QFile compareFile(comparePath);
    if (!compareFile.open(QIODevice::WriteOnly) || compareFile.write(ConfigTableFile::Write(other)) < 0)
        return fail("cannot write the configuration table");
    compareFile.close();

    for (const DialogShot &shot : Dialogs) {
        // The dialog is modal: it is pictured and closed from inside its own loop.
        bool shown = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QWidget *dialog = QApplication::activeModalWidget();
            if (!dialog || shown) return;
            // The confirmation before a dialog is answered Yes.
            if (auto *box = qobject_cast<QMessageBox *>(dialog); box && box->button(QMessageBox::Yes)) {
                box->button(QMessageBox::Yes)->click();
                return;
            }
            if (auto *import = qobject_cast<frmImportE *>(dialog)) import->Import().Load(tablePath);
            // The compare asks for its table file first.
            if (auto *chooser = qobject_cast<QFileDialog *>(dialog)) {
                // Typed into the name box, as an operator would: a selection made before
                // the chooser has listed its folder does not count.
                if (auto *name = chooser->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))) name->setText(comparePath);
                static_cast<QDialog *>(chooser)->accept(); // QFileDialog keeps its accept protected
                return;
            }
            shown = true;
            watch.stop();
            settle();
            saved = save(dialog->grab(), out, QString::fromLatin1(shot.file)) && saved;
            // On a dark desktop every page is pictured too, to see every control there.
            if (dark) saved = savePages(dialog, out, QString::fromLatin1(shot.file)) && saved;
            dialog->close();
        });
        watch.start(100);
        QTimer::singleShot(DialogTimeoutMs, &watch, &QTimer::stop);
        window.RunMenu(shot.menu);
        if (!waitUntil([&] { return shown; }, DialogTimeoutMs)) return fail("a dialog did not open");
    }

    // The service panels are frames of the main window: each is pictured in it.
    QWidget *memoryWrite = part("FraMemWrite");
    QWidget *rescale = part("fraRescale");
    QWidget *calibrate = part("fraCalibrate");
    Operator answering(out, saved);
    answering.Expect(QStringLiteral("48315"), QStringLiteral("back-door.png"));
    window.RunMenu(Command::mnuOptionsBackDoor);
    if (!waitUntil([&] { return memoryWrite->isVisible(); }, DialogTimeoutMs))
        return fail("the memory write panel did not open");
    memoryWrite->findChild<QLineEdit *>(QStringLiteral("txtNumByte"))->setText(QStringLiteral("02"));
    memoryWrite->findChild<QLineEdit *>(QStringLiteral("txtSAddress"))->setText(QStringLiteral("0300"));
    memoryWrite->findChild<QLineEdit *>(QStringLiteral("txtWData"))->setText(QStringLiteral("12AB"));
    settle();
    saved = save(window.grab(), out, QStringLiteral("memory-write.png")) && saved;
    memoryWrite->findChild<QPushButton *>(QStringLiteral("cmdMWCancel"))->click();

    answering.Expect(QStringLiteral("123"), QStringLiteral("rescale-access.png"));
    window.RunMenu(Command::mnuOptionRescale);
    if (!waitUntil([&] { return rescale->isVisible(); }, DialogTimeoutMs))
        return fail("the rescale panel did not open");
    rescale->findChild<QLineEdit *>(QStringLiteral("txtMaxFlowNew"))->setText(QStringLiteral("25"));
    settle();
    saved = save(window.grab(), out, QStringLiteral("rescale.png")) && saved;
    rescale->findChild<QPushButton *>(QStringLiteral("cmdCancelRescale"))->click();

    polls = 0;
    window.RunMenu(Command::mnuOptionsCalibrate);
    if (!waitUntil([&] { return calibrate->isVisible() && polls >= PollsBeforeShot; }, StartupTimeoutMs))
        return fail("the scale factor adjustment did not open with live update");
    settle();
    saved = save(window.grab(), out, QStringLiteral("calibrate.png")) && saved;
    calibrate->findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
    waitUntil([&] { return !window.State().UpdateActive; }, DialogTimeoutMs);
    if (dark) {
        window.RunMenu(Command::mnuStart);
        window.TerminalText()->appendPlainText(QStringLiteral("Text received from the meter"));
        settle();
        saved = save(window.grab(), out, QStringLiteral("terminal.png")) && saved;
    }
    // The flow log download after a Read of the meter's log, and the chart of what it read.
    FlowLogTable table;
    GuardedDialogs guarded(dialogs);
    MemoryAccess memory(window.Meter().Talk(), guarded);
    {
        FlowLogDownload job(window.State().Device, table, window.Meter().Link(), window.Meter().Talk(), memory, guarded);
        frmMemLog download(job, window.State().Device, guarded, &window);
        download.show();
        download.cmdRead->click();
        if (!waitUntil([&] { return download.Download().LastOutcome() != FlowLogDownload::Outcome::None
                                    && download.Download().CurrentState() == FlowLogDownload::State::Idle; },
                       DialogTimeoutMs))
            return fail("the flow log download did not end");
        settle();
        saved = save(download.grab(), out, QStringLiteral("flow-log-download.png")) && saved;
    }
    const QString logPath = scratch.filePath(QStringLiteral("My_Flow1.mlg"));
    QFile log(logPath);
    const DeviceConfig &device = window.State().Device;
    if (!log.open(QIODevice::WriteOnly)
        || log.write(MlgFile::Write(device.MaxFlow, device.ScaleFactor, device.FluidDensity, table.Rows,
                                    table.FlowSampleCount)) < 0)
        return fail("cannot write the flow log file");
    log.close();
    {
        // The whole log in litres a minute, two days of it zoomed, and the cursor
        // on a sample of the second morning.
        FlowLogViewer chart(device, window.State().LastOpenedPath, table, dialogs);
        frmAutoTune viewer(chart, dialogs, &window);
        viewer.resize(1200, 720);
        viewer.show();
        viewer.List2->setCurrentRow(1);
        viewer.List1->setCurrentRow(7);
        viewer.Viewer().ShowFile(logPath);
        settle();
        saved = save(viewer.grab(), out, QStringLiteral("chart-viewer.png")) && saved;
        PlotView &plot = *viewer.MSChart1;
        const double perDay = 24 * 60.0 / viewer.Viewer().LogIntervalMinutes();
        plot.ZoomTo({1 + 2 * perDay, 1 + 4 * perDay}, plot.Viewport().DataY());
        settle();
        saved = save(viewer.grab(), out, QStringLiteral("chart-viewer-zoomed.png")) && saved;
        plot.SetCursorAt(1 + 3 * perDay + perDay * 9.5 / 24);
        settle();
        saved = save(viewer.grab(), out, QStringLiteral("chart-viewer-cursor.png")) && saved;
    }

    // The trend pane below the reading during live update, then the terminal pane with
    // its time stamps and the sent commands shown, while a synchronisation talks.
    if (part("fraMulti")->isHidden()) window.RunMenu(Command::mnuStop);
    window.RunMenu(Command::mnuTrend);
    window.findChild<TrendPane *>()->SetWindowMinutes(1); // a minute of polls fills it
    window.RunMenu(Command::mnuAutoS);
    polls = 0;
    if (!waitUntil([&] { return polls >= 4 * PollsBeforeShot; }, StartupTimeoutMs)) return fail("no trend to show");
    settle();
    saved = save(window.grab(), out, QStringLiteral("trend.png")) && saved;
    // Update stopped for a while (a gap), then the meter's unit changed to cubic
    // metres and Update started again: the new unit's line alone on its axis.
    const auto stopUpdate = [&] {
        window.RunMenu(Command::mnuAutoS);
        waitUntil([&] { return !window.State().UpdateActive; }, DialogTimeoutMs);
    };
    const auto updateAndSave = [&](int pollsShown, const QString &file) {
        window.RunMenu(Command::mnuAutoS);
        polls = 0;
        if (!waitUntil([&] { return polls >= pollsShown; }, StartupTimeoutMs)) return false;
        settle();
        return save(window.grab(), out, file);
    };
    stopUpdate();
    EventWait::For(5000);
    if (!updateAndSave(3 * PollsBeforeShot, QStringLiteral("trend-gap.png"))) return fail("no trend after the gap");
    stopUpdate();
    const QString unit = QStringLiteral("%1").arg(window.State().Device.EngUnitCode, 2, 16, QLatin1Char('0')).toUpper();
    memory.WriteRamData(QStringLiteral("01"), QStringLiteral("01E4"), QStringLiteral("06"));
    if (!updateAndSave(5 * PollsBeforeShot, QStringLiteral("trend-unit-change.png")))
        return fail("no trend after the unit change");
    stopUpdate();
    memory.WriteRamData(QStringLiteral("01"), QStringLiteral("01E4"), unit);
    window.RunMenu(Command::mnuTrend);
    window.RunMenu(Command::mnuStart);
    window.RunMenu(Command::mnuTermStamps);
    window.RunMenu(Command::mnuTermSent);
    window.RunMenu(Command::mnuDeviceSinhronize);
    settle();
    saved = save(window.grab(), out, QStringLiteral("terminal-options.png")) && saved;

    // The commissioning report of the session: the flow log viewed through the window's
    // menu (the window keeps its chart), a change of the maximum flow, the job's details
    // typed into its dialog; each page of the PDF pictured by pdftoppm.
    bool viewed = false;
    QTimer viewWatch;
    QObject::connect(&viewWatch, &QTimer::timeout, [&] {
        auto *viewer = qobject_cast<frmAutoTune *>(QApplication::activeModalWidget());
        if (!viewer || viewed) return;
        viewed = viewer->Viewer().ShowFile(logPath);
        viewer->close();
    });
    viewWatch.start(100);
    window.RunMenu(Command::mnuOptionsView);
    if (!waitUntil([&] { return viewed; }, DialogTimeoutMs)) return fail("the chart viewer did not open");
    viewWatch.stop();
    window.Meter().Talk().Run(Conversation::Origin::Operator, [&window] {
        if (window.Meter().Memory().WriteRamData(QStringLiteral("04"), QStringLiteral("0105"), QStringLiteral("00000019")) == QStringLiteral("00000019"))
            window.State().Device.MaxFlow = 25;
    });
    waitUntil([&] { return !window.Meter().Talk().Busy(); }, DialogTimeoutMs);
    const QString reportPath = scratch.filePath(QStringLiteral("commissioning.pdf"));
    QTimer reportWatch;
    QObject::connect(&reportWatch, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *job = qobject_cast<JobDialog *>(modal)) {
            job->txtCustomer->setText(QStringLiteral("Nordhaven Water Board"));
            job->txtSite->setText(QStringLiteral("Pump Station Elm Road"));
            job->txtMeterTag->setText(QStringLiteral("FT-4711"));
            job->txtTechnician->setText(QStringLiteral("Rosa Quist"));
            job->optPassed->setChecked(true);
            job->txtRemarks->setPlainText(QStringLiteral("Maximum flow set to 25 L/s for the new pump."));
            settle();
            saved = save(job->grab(), out, QStringLiteral("commissioning-job.png")) && saved;
            job->cmdSave->click();
        } else if (auto *chooser = qobject_cast<QFileDialog *>(modal)) {
            if (auto *name = chooser->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))) name->setText(reportPath);
            static_cast<QDialog *>(chooser)->accept();
        }
    });
    reportWatch.start(100);
    window.RunMenu(Command::mnuFileReport);
    if (!waitUntil([&] { return QFile::exists(reportPath); }, DialogTimeoutMs)) return fail("the report was not saved");
    reportWatch.stop();
    const QString pagePrefix = out.filePath(QStringLiteral("commissioning-report"));
    for (const QString &old : out.entryList({QStringLiteral("commissioning-report-*.png")})) QFile::remove(out.filePath(old));
    if (QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), reportPath, pagePrefix}) != 0)
        return fail("pdftoppm could not draw the report's pages");
    for (const QString &page : out.entryList({QStringLiteral("commissioning-report-*.png")})) std::printf("%s\n", qPrintable(out.filePath(page)));

    window.mnuFileExit_Click();
    EventWait::AbortAll();
    return saved ? 0 : 1;
}
