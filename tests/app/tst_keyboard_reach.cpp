// The keyboard alone reaches every control: each dialog and each panel of the main
// window opened as the operator opens it, Tab walked from the focus it opens with,
// every page of a tabbed dialog switched to with Ctrl+Tab. Every visible control an
// operator works with must be reached, the walk must go through them in reading
// order (down each column, then on to the column on its right), and the focus must
// start where the operator types first.

#include "FocusChain.h"
#include "WhenShown.h"
#include "WindowFixture.h"
#include "configfile/ConfigTable.h"
#include "configfile/ConfigTableFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

using Answer = OperatorDialogs::Answer;

// What the keyboard reaches on each page of a window.
struct Reach
{
    QString initial;            // the focus as the window opened
    QList<QStringList> chains;  // Tab's walk on each page
    QStringList unreached;      // "page n: control"
    QStringList disorder;       // "a -> b" where Tab goes back up, more than once round
    QStringList pageKeys;       // where Ctrl+Tab did not switch the page
};

QRect Place(QWidget *widget, QWidget *top)
{
    return QRect(widget->mapTo(top, QPoint(0, 0)), widget->size());
}

void Walk(QWidget *top, int page, Reach &reach)
{
    const QList<QWidget *> chain = TabChain(top);
    reach.chains << FocusNames(chain);
    for (const QString &name : UnreachedByTab(top, chain)) reach.unreached << QStringLiteral("page %1: %2").arg(page).arg(name);
    // Around the ring, the one step back up is the wrap from the last control to the
    // first; up is fine only into a column further right.
    QStringList back;
    for (qsizetype i = 0; i < chain.size() && chain.size() > 1; ++i) {
        QWidget *from = chain[i], *to = chain[(i + 1) % chain.size()];
        const QRect a = Place(from, top), b = Place(to, top);
        if (b.bottom() < a.top() && b.left() <= a.right()) back << FocusName(from) + QStringLiteral(" -> ") + FocusName(to);
    }
    if (back.size() > 1) reach.disorder << back;
}

// Walks every page of `top`; a tabbed window's pages follow one another on Ctrl+Tab.
Reach Measure(QWidget *top)
{
    Reach reach;
    if (QWidget *focus = top->window()->focusWidget(); focus && focus->isVisible()) reach.initial = FocusName(focus);
    Walk(top, 1, reach);
    auto *tabs = top->findChild<QTabWidget *>();
    for (int page = 1; tabs && page < tabs->count(); ++page) {
        QWidget *focus = top->window()->focusWidget();
        QTest::keyClick(focus ? focus : top, Qt::Key_Tab, Qt::ControlModifier);
        if (tabs->currentIndex() != page) {
            reach.pageKeys << QStringLiteral("page %1").arg(page + 1);
            tabs->setCurrentIndex(page);
        }
        Walk(top, page + 1, reach);
    }
    return reach;
}

enum class Setup { None, OpenTableFile, SilentMeter, MemoryWritePanel, RescalePanel, CalibratePanel, TrendPane };

} // namespace

Q_DECLARE_METATYPE(Setup)

class TestKeyboardReach : public QObject
{
    Q_OBJECT
private slots:
    void init() { ShortenIntervals(); }
    void dialogs_data();
    void dialogs();
    void windowPanels_data();
    void windowPanels();
};

void TestKeyboardReach::dialogs_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QString>("initial"); // empty: any control
    QTest::addColumn<QStringList>("order"); // the walk from the focus, where it is fixed

    const QStringList access{"txtPassword", "cmdSave", "cmdCancel"};
    QTest::newRow("about") << Command::mnuHelpA << Setup::None << "cmdOK" << QStringList{"cmdOK"};
    QTest::newRow("port properties") << Command::mnuProperties << Setup::None << "" << QStringList();
    QTest::newRow("device properties") << Command::mnuDProperties << Setup::None << "" << QStringList();
    QTest::newRow("export") << Command::mnuOptionsMemExport << Setup::None << "" << QStringList{"Text1", "cmdSave", "cmdCancel"};
    QTest::newRow("import") << Command::mnuOptionsMemImport << Setup::None << "" << QStringList();
    QTest::newRow("import, table open") << Command::mnuOptionsMemImport << Setup::OpenTableFile << ""
                                        << QStringList{"cmdOpen", "cmdUpload", "cmdCancel", "Text1"};
    QTest::newRow("compare") << Command::mnuOptionsCompare << Setup::None << "" << QStringList{"tblCompare", "cmdWrite", "cmdClose"};
    QTest::newRow("flow log download") << Command::mnuOALF << Setup::None << "txtEAddr"
                                       << QStringList{"txtEAddr", "Text1", "cmdRead", "cmdSave", "cmdCancel"};
    QTest::newRow("flow log viewer") << Command::mnuOptionsView << Setup::None << ""
                                     << QStringList{"List1", "List2", "cboXAxis", "spnInterval", "cmdOpen", "cmdPrint", "cmdExit"};
    QTest::newRow("commissioning report") << Command::mnuFileReport << Setup::None << "txtCustomer"
                                          << QStringList{"txtCustomer", "txtSite", "txtMeterTag", "txtTechnician", "optPassed",
                                                         "txtRemarks", "cmdSave", "cmdCancel"};
    QTest::newRow("back door access") << Command::mnuOptionsBackDoor << Setup::None << "txtPassword" << access;
    QTest::newRow("rescale access") << Command::mnuOptionRescale << Setup::None << "txtPassword" << access;
}

void TestKeyboardReach::dialogs()
{
    QFETCH(Command, command);
    QFETCH(Setup, setup);
    QFETCH(QString, initial);
    QFETCH(QStringList, order);
    WindowFixture f;
    frmTerminal &w = f.Start();
    QApplication::setActiveWindow(&w);
    // A table file for the commands that open one: the meter's configuration with
    // another data log pointer, so that there is a difference to write.
    MeterCopy other = w.State(); // the meter as the program has read it
    other.Device.DataLogPointer += 2;
    const QString table = f.dir.filePath(QStringLiteral("meter.epr"));
    QFile file(table);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(ConfigTableFile::Write(ConfigTable::Build(other)));
    file.close();
    f.dialogs.openPaths = {table};
    f.dialogs.answers = {Answer::Yes};

    Reach reach;
    bool shown = false;
    WhenModalShown<QDialog>([&](QDialog &dialog) {
        shown = true;
        if (!QTest::qWaitForWindowExposed(&dialog)) qWarning("the dialog was not shown");
        if (setup == Setup::OpenTableFile) {
            QPushButton *open = dialog.findChild<QPushButton *>(QStringLiteral("cmdOpen"));
            QTest::keyClick(open, Qt::Key_Space);
            QApplication::processEvents();
        }
        reach = Measure(&dialog);
    });
    w.RunMenu(command);
    // The compare dialog opens once the synchronisation's routine has ended.
    QTRY_VERIFY(shown);
    QVERIFY2(reach.unreached.isEmpty(), qPrintable(reach.unreached.join(u", ")));
    QVERIFY2(reach.disorder.isEmpty(), qPrintable(reach.disorder.join(u", ")));
    QVERIFY2(reach.pageKeys.isEmpty(), qPrintable(reach.pageKeys.join(u", ")));
    QVERIFY(!reach.initial.isEmpty());
    if (!initial.isEmpty()) QCOMPARE(reach.initial, initial);
    if (!order.isEmpty()) QCOMPARE(reach.chains.first(), order);
}

void TestKeyboardReach::windowPanels_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<bool>("monitor"); // the communication monitor shown
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QStringList>("order"); // a stretch of the walk, in this order

    QTest::newRow("memory write") << Setup::MemoryWritePanel << false << "txtNumByte"
                                  << QStringList{"txtNumByte", "txtSAddress", "txtWData", "txtRData", "cmdMRead", "cmdMWrite", "cmdMWCancel"};
    // Down the window: the panel, the monitor's two fields below it, the bar below them.
    QTest::newRow("memory write, monitor") << Setup::MemoryWritePanel << true << "txtNumByte"
                                           << QStringList{"cmdMWCancel", "lblTr", "txtRs", "chkReconnect", "txtNumByte"};
    QTest::newRow("rescale") << Setup::RescalePanel << false << "txtMaxFlowNew"
                             << QStringList{"txtMaxFlowNew", "cmdRescale", "cmdCancelRescale"};
    QTest::newRow("calibrate, monitor") << Setup::CalibratePanel << true << "txtScaleFactor"
                                        << QStringList{"txtScaleFactor", "cmdWOK", "cmdCancel", "lblTr"};
    QTest::newRow("connection bar, no reply") << Setup::SilentMeter << true << ""
                                              << QStringList{"lblTr", "txtRs", "cmdRetry", "chkReconnect"};
    QTest::newRow("trend pane") << Setup::TrendPane << false << "" << QStringList{"chkReconnect", "cboTrendWindow"};
}

void TestKeyboardReach::windowPanels()
{
    QFETCH(Setup, setup);
    QFETCH(bool, monitor);
    QFETCH(QString, initial);
    QFETCH(QStringList, order);
    WindowFixture f;
    if (setup == Setup::SilentMeter) f.port.Meter().faults().silentAfter = 0;
    frmTerminal &w = setup == Setup::SilentMeter ? f.Load() : f.Start();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    f.dialogs.answers = {Answer::Yes};
    QWidget *monitorFrame = f.Find(QStringLiteral("fraSendR"));
    if (monitorFrame->isVisible() != monitor) w.RunMenu(Command::mnuMonitor);
    QCOMPARE(monitorFrame->isVisible(), monitor);
    switch (setup) {
    case Setup::MemoryWritePanel:
        WhenModalShown<QDialog>([](QDialog &dialog) {
            QTest::keyClicks(dialog.focusWidget(), QStringLiteral("48315"));
            QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
        });
        w.RunMenu(Command::mnuOptionsBackDoor);
        QVERIFY(w.ServicePanel(Shell::ServiceFrame::MemoryWrite)->isVisible());
        break;
    case Setup::RescalePanel:
        WhenModalShown<QDialog>([](QDialog &dialog) {
            QTest::keyClicks(dialog.focusWidget(), QStringLiteral("123"));
            QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
        });
        w.RunMenu(Command::mnuOptionRescale);
        QVERIFY(w.ServicePanel(Shell::ServiceFrame::Rescale)->isVisible());
        break;
    case Setup::CalibratePanel:
        w.RunMenu(Command::mnuOptionsCalibrate);
        QVERIFY(w.ServicePanel(Shell::ServiceFrame::Calibrate)->isVisible());
        break;
    case Setup::SilentMeter:
        // The connection bar offers Retry once the start-up connection had no reply.
        QTRY_VERIFY(f.Find<QLabel>(QStringLiteral("lblConnState"))->text().startsWith(QStringLiteral("No reply since")));
        QTRY_VERIFY(!w.Meter().Talk().Busy());
        break;
    case Setup::TrendPane: w.RunMenu(Command::mnuTrend); break;
    default: break;
    }
    QApplication::processEvents();
    // A window nothing has focused yet: the first Tab puts the focus on its first control.
    if (!w.focusWidget()) QTest::keyClick(&w, Qt::Key_Tab);
    const Reach reach = Measure(&w);
    QVERIFY2(reach.unreached.isEmpty(), qPrintable(reach.unreached.join(u", ")));
    QVERIFY2(reach.disorder.isEmpty(), qPrintable(reach.disorder.join(u", ") + QStringLiteral(" in ") + reach.chains.first().join(u' ')));
    if (!initial.isEmpty()) QCOMPARE(reach.initial, initial);
    // The walk is a ring: the stretch may run on past its end.
    const QStringList &chain = reach.chains.first();
    const qsizetype at = chain.indexOf(order.first());
    QVERIFY2(at >= 0 && (chain + chain).mid(at, order.size()) == order, qPrintable(chain.join(u' ')));
}

QTEST_MAIN(TestKeyboardReach)
#include "tst_keyboard_reach.moc"
