// The main window's widgets: the load-time sizes, the resize rule, the status bars
// bound to the keyed panels, the port indicator, and the About box.

#include "program/StatusPanels.h"
#include "program/ui/frmAbout.h"
#include "app/frmTerminalUi.h"
#include "app/CommandSet.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>

namespace {

// The window as frmTerminal composes it: commands, widgets, the resize rule.
class Window : public QMainWindow
{
public:
    // The panels must outlive the window that follows them; the tests declare them first, so they
    // are destroyed last.
    explicit Window(StatusPanels *panels)
    {
        commands = new CommandSet(this);
        ui = new frmTerminalUi(this, panels);
    }
    CommandSet *commands;
    frmTerminalUi *ui;

protected:
    // ui must be set before the first resize event arrives. Qt holds that event back for a hidden
    // window until it is shown, which is after the constructor has run.
    void resizeEvent(QResizeEvent *event) override
    {
        QMainWindow::resizeEvent(event);
        ui->ApplyResizeRule();
    }
};

} // namespace

class TestTerminalUi : public QObject
{
    Q_OBJECT
private slots:
    void loadLayoutSizes();
    void loadLayoutOnScreen();
    void resizeRule_data();
    void resizeRule();
    void statusBarsShowDesignTexts();
    void statusBarsFollowPanels();
    void indicator();
    void designState();
    void aboutBox();
};

// Pure arithmetic in twips, with no widget involved. The arguments are the screen size, the
// monitor's height and the top of the work area. The window leaves 1200 of the width and 800 of
// the height free, the monitor is 100 narrower than the window, and its fields are 1200 narrower
// than the monitor. The work area is 9000 - 1350 - 2800 = 4850 high, which puts the monitor at 90
// + 4850 + 100 = 5040.
void TestTerminalUi::loadLayoutSizes()
{
    const LoadLayout layout = LoadLayout::For(QSize(12000, 9000), 1350, 90);
    QCOMPARE(layout.window, QRect(600, 400, 10800, 8200));
    QCOMPARE(layout.monitorWidth, 10700);
    QCOMPARE(layout.monitorFieldWidth, 9500);
    QCOMPARE(layout.workArea, QSize(10700, 9000 - 1350 - 2800));
    QCOMPARE(layout.monitorTop, 90 + 4850 + 100);

    // A pixel is 15 twips here: 1200 / 15 = 80, and 1280 * 15 = 19200.
    QCOMPARE(Twips::ToPixels(1200), 80);
    QCOMPARE(Twips::ToPixels(1300), 87); // 86.7 rounds to the nearest pixel
    QCOMPARE(Twips::FromPixels(1280), 19200);
}

// Runs the same calculation on the real screen and compares the widgets with it, so the test does
// not depend on one screen size.
void TestTerminalUi::loadLayoutOnScreen()
{
    StatusPanels panels;
    Window window(&panels);
    QScreen *screen = QGuiApplication::primaryScreen();
    window.ui->ApplyLoadLayout(screen);

    const QRect available = screen->availableGeometry();
    const QSize screenTwips(Twips::FromPixels(available.width()), Twips::FromPixels(available.height()));
    // The monitor height and the top of the work area are read back after the load, in pixels, and
    // turned into twips, the unit LoadLayout::For works in.
    const int monitorHeight = Twips::FromPixels(window.ui->fraSendR->height());
    const LoadLayout expected = LoadLayout::For(screenTwips, monitorHeight, Twips::FromPixels(window.ui->fraMulti->y()));

    QCOMPARE(window.size(), QSize(Twips::ToPixels(expected.window.width()), Twips::ToPixels(expected.window.height())));
    QCOMPARE(window.ui->fraMulti->size(),
             QSize(Twips::ToPixels(expected.workArea.width()), Twips::ToPixels(expected.workArea.height())));
    QCOMPARE(window.ui->fraSendR->width(), Twips::ToPixels(expected.monitorWidth));
    // The fields are limited by a maximum width, so it is the limit that is compared and not their
    // present width.
    QCOMPARE(window.ui->lblTr->maximumWidth(), Twips::ToPixels(expected.monitorFieldWidth));
    QCOMPARE(window.ui->txtRs->maximumWidth(), Twips::ToPixels(expected.monitorFieldWidth));
    QCOMPARE(window.ui->txtTerm->geometry(), window.ui->fraMulti->geometry());
    // The window was never shown, so isVisible() would be false for all its children; isHidden()
    // tells only whether the widget itself is hidden.
    QVERIFY(!window.ui->fraMulti->isHidden());
}

void TestTerminalUi::resizeRule_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("design") << QSize(1200, 747);
    QTest::newRow("wide and short") << QSize(1500, 560);
    QTest::newRow("narrow and tall") << QSize(900, 900);
}

void TestTerminalUi::resizeRule()
{
    QFETCH(QSize, size);
    StatusPanels panels;
    Window window(&panels);
    // The load layout has to come before show() and the resize, because the rule measures the work
    // area against the place and size the load gave it.
    window.ui->ApplyLoadLayout(QGuiApplication::primaryScreen());
    const QRect workArea = window.ui->fraMulti->geometry(); // as the load placed it
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    window.resize(size);
    // A window system may carry out the resize later, so the size is polled instead of compared
    // once.
    QTRY_COMPARE(window.size(), size);
    // Layouts settle after the resize; the rule reads the bars as they finally are.
    QTRY_COMPARE(window.ui->sbrStatus1->mapTo(&window, QPoint()).y() + window.ui->sbrStatus1->height(),
                 window.ui->sbrStatus->y());
    // The call made from resizeEvent may have seen the bars at their old places, so the rule is
    // applied again now that they are settled.
    window.ui->ApplyResizeRule();

    const frmTerminalUi &ui = *window.ui;
    // Multiplying before dividing keeps the half: a frame 61 wide gives 61 * 3 / 2 = 91, whereas 3
    // / 2 taken first would be 1.
    QCOMPARE(ui.Frame1->x(), window.width() - ui.Frame1->width() * 3 / 2);
    const int monitorTop = ui.fraSendR->mapTo(&window, QPoint()).y();
    QCOMPARE(monitorTop, window.height() - ui.sbrStatus->height() - ui.sbrStatus1->height() - ui.fraSendR->height());
    // Directly above the status bars.
    QCOMPARE(monitorTop + ui.fraSendR->height(), ui.sbrStatus1->mapTo(&window, QPoint()).y());
    // The work area stays where the load put it, at its load size where the window
    // has room for it, else ending above the monitor and inside the window.
    const int room = monitorTop - window.ui->client->mapTo(&window, QPoint()).y() - workArea.y();
    QCOMPARE(ui.fraMulti->pos(), workArea.topLeft());
    // The left margin is repeated on the right: with x at 10 and a client 900 wide, the work area
    // may be at most 880 wide.
    QCOMPARE(ui.fraMulti->width(), qMin(workArea.width(), ui.client->width() - 2 * workArea.x()));
    QVERIFY(ui.fraMulti->height() <= workArea.height());
    // room is the height from the top of the work area down to the monitor, so adding workArea.y()
    // gives the monitor's top in client coordinates. bottom() is the last row inside the
    // rectangle, one less than y + height, so a work area that just touches the monitor still
    // passes.
    QVERIFY(ui.fraMulti->height() == workArea.height() || ui.fraMulti->geometry().bottom() < room + workArea.y());
    QVERIFY(ui.fraMulti->geometry().bottom() + window.ui->client->mapTo(&window, QPoint()).y() < monitorTop);
}

// Walks the panel table, so a panel added there is checked for its label, text, tool tip and bar
// without a change here.
void TestTerminalUi::statusBarsShowDesignTexts()
{
    StatusPanels panels;
    Window window(&panels);
    for (const StatusPanels::Panel &panel : StatusPanels::Layout()) {
        QLabel *label = window.ui->Panel(panel.key);
        // A failed check leaves the test function, so the lines below never use a null label.
        QVERIFY2(label, qPrintable(panel.name));
        QCOMPARE(label->text(), panel.designText);
        QCOMPARE(label->toolTip(), panel.toolTip);
        QStatusBar *bar = panel.bar == StatusPanels::Bar::Status ? window.ui->sbrStatus : window.ui->sbrStatus1;
        QVERIFY2(bar->isAncestorOf(label), qPrintable(panel.name));
    }
    QCOMPARE(window.ui->sbrStatus->objectName(), QStringLiteral("sbrStatus"));
    QCOMPARE(window.ui->sbrStatus1->objectName(), QStringLiteral("sbrStatus1"));

    // Without a panel model the bars still show the design.
    QMainWindow bare;
    frmTerminalUi unbound(&bare, nullptr);
    QCOMPARE(unbound.Panel(StatusPanel::EngUnit)->text(), QStringLiteral("Enginnering Unit:"));
}

// Covers both ways a text reaches a label: read from the model when the window is built, and
// passed on by a later SetText(). The Device panel is never written and must keep its design text.
void TestTerminalUi::statusBarsFollowPanels()
{
    StatusPanels panels;
    panels.SetText(StatusPanel::Interface, QStringLiteral("Interface: RS485"));
    Window window(&panels);
    // Texts written before the window was built are shown at once.
    QCOMPARE(window.ui->Panel(StatusPanel::Interface)->text(), QStringLiteral("Interface: RS485"));

    panels.SetText(StatusPanel::MaxFlow, QStringLiteral("Max Flow: 123.4 L/s"));
    panels.SetText(StatusPanel::ConnectTime, QStringLiteral("01:00:00 "));
    QCOMPARE(window.ui->Panel(StatusPanel::MaxFlow)->text(), QStringLiteral("Max Flow: 123.4 L/s"));
    QCOMPARE(window.ui->Panel(StatusPanel::ConnectTime)->text(), QStringLiteral("01:00:00 "));
    QCOMPARE(window.ui->Panel(StatusPanel::Device)->text(), QStringLiteral("Device:"));
}

void TestTerminalUi::indicator()
{
    StatusPanels panels;
    Window window(&panels);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    frmTerminalUi &ui = *window.ui;
    // The spy counts only from its creation, so it has to exist before the first click.
    QSignalSpy clicked(&ui, &frmTerminalUi::IndicatorClicked);

    QVERIFY(!ui.ConnectedShown()); // the port starts closed
    QTest::mouseClick(ui.imgNotConnected, Qt::LeftButton);
    ui.ShowConnected(true);
    QVERIFY(ui.ConnectedShown());
    QTest::mouseClick(ui.imgConnected, Qt::LeftButton);
    // One click on each image: both raise the same signal.
    QCOMPARE(clicked.count(), 2);

    // While live update runs both images are disabled and clicks do nothing.
    ui.imgConnected->setEnabled(false);
    ui.imgNotConnected->setEnabled(false);
    QTest::mouseClick(ui.imgConnected, Qt::LeftButton);
    // A click that got through would have made this 3.
    QCOMPARE(clicked.count(), 2);

    // Disabling the images stops the clicks only; the shown state can still change.
    ui.ShowConnected(false);
    QVERIFY(!ui.ConnectedShown());
}

void TestTerminalUi::designState()
{
    StatusPanels panels;
    Window window(&panels);
    const frmTerminalUi &ui = *window.ui;
    QCOMPARE(ui.fraStart->title(), QStringLiteral("Reading KAVRIN parameters..."));
    QVERIFY(ui.fraMulti->isAncestorOf(ui.fraStart) && ui.fraStart->isAncestorOf(ui.PrgBar1));
    QCOMPARE(ui.PrgBar1->minimum(), 0);
    QCOMPARE(ui.PrgBar1->maximum(), 20);
    // The casts give the braced list one element type, which a range-based for needs to deduce it.
    for (QWidget *panel : {static_cast<QWidget *>(ui.fraMD), static_cast<QWidget *>(ui.FraMemWrite),
                           static_cast<QWidget *>(ui.fraRescale)}) {
        QVERIFY(ui.fraMulti->isAncestorOf(panel));
        QVERIFY2(panel->isHidden(), qPrintable(panel->objectName()));
    }
    QCOMPARE(ui.lblMDNum->text(), QStringLiteral("M30"));
    QVERIFY(ui.txtTerm->isHidden());
    QCOMPARE(ui.txtTerm->palette().color(QPalette::Text), QColor(Qt::blue));
    QCOMPARE(ui.fraSendR->title(), QStringLiteral("Communication Monitor"));
    QCOMPARE(ui.lblSend->text(), QStringLiteral("Transmitted"));
    QCOMPARE(ui.lblResiv->text(), QStringLiteral("Received"));
    QVERIFY(ui.txtRs->isReadOnly());
    QVERIFY(ui.Frame1->isAncestorOf(ui.imgConnected) && ui.Frame1->isAncestorOf(ui.imgNotConnected));
}

// The first texts must each be the whole text of some label, in any order. The Qt version may
// stand inside a longer text, so it is searched for in all labels joined together.
void TestTerminalUi::aboutBox()
{
    frmAbout about;
    QVERIFY(about.isModal());
    QCOMPARE(about.windowTitle(), QStringLiteral("About Kavrin Terminal"));
    QStringList texts;
    for (QLabel *label : about.findChildren<QLabel *>()) texts << label->text();
    QVERIFY(texts.contains(QStringLiteral("Kavrin Terminal")));
    QVERIFY(texts.contains(QStringLiteral("Version ") + QStringLiteral(KAVRIN_VERSION)));
    QVERIFY(texts.contains(QStringLiteral("Control terminal for frequency-output flow meters")));
    QVERIFY(texts.contains(QStringLiteral("Kavrin Instruments")));
    QVERIFY(texts.join(QLatin1Char('\n')).contains(QString::fromLatin1(qVersion())));

    // show() returns at once even for a modal dialog, where exec() would block before the click
    // below could be sent.
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    auto *ok = about.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
    QTest::mouseClick(ok, Qt::LeftButton);
    QCOMPARE(about.result(), int(QDialog::Accepted));
    QVERIFY(!about.isVisible());
}

QTEST_MAIN(TestTerminalUi)
#include "tst_terminalui.moc"
