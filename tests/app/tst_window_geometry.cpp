// The main window laid out by its load on the screens a technician's laptop or desk has, with
// every combination of the trend pane, the communication monitor, a service panel and
// the terminal pane: no panel covers another, the reading and the totalizer stay
// whole, and every status panel's text fits or is elided with the whole text in its
// tooltip.

#include "WindowFixture.h"
#include "program/ui/ElidedLabel.h"
#include "monitor/ui/ConnectionBar.h"

#include <QDockWidget>
#include <QGuiApplication>
#include <QScreen>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QToolBar>

namespace {

struct Region
{
    QString name;
    QRect rect; // in the window's coordinates
};

QRect InWindow(const QWidget *widget)
{
    return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

void Add(QList<Region> &regions, const QWidget *widget)
{
    if (widget && widget->isVisible()) regions.append({widget->objectName(), InWindow(widget)});
}

// The pairs of regions that overlap, as "a/b" texts.
QStringList Overlaps(const QList<Region> &regions)
{
    QStringList found;
    for (qsizetype i = 0; i < regions.size(); ++i)
        for (qsizetype j = i + 1; j < regions.size(); ++j)
            if (regions[i].rect.intersects(regions[j].rect))
                found << regions[i].name + u'/' + regions[j].name;
    return found;
}

template <class Found = QWidget>
Found *Named(const frmTerminal &w, const char *name)
{
    return w.findChild<Found *>(QLatin1String(name));
}

// The screen the window is on: each run of this test has a screen of its own size
// (tests/app/CMakeLists.txt), and the window's load lays it out for that screen.
QSize Screen()
{
    return QGuiApplication::primaryScreen()->availableGeometry().size();
}

// What of the window is wrong as laid out now, one line per fault.
QStringList Faults(frmTerminal &w, const QSize &screen)
{
    QStringList faults;
    const QRect window = w.rect();
    if (w.frameGeometry().width() > screen.width() || w.frameGeometry().height() > screen.height())
        faults << QStringLiteral("the window has outgrown the screen: %1x%2").arg(w.width()).arg(w.height());

    // The bands of the window, from the menu bar down to the status bar.
    QList<Region> bands;
    Add(bands, w.menuBar());
    auto *toolBar = Named<QToolBar>(w, "tbrToolBar");
    for (QAction *action : toolBar->actions())
        if (QWidget *button = toolBar->widgetForAction(action); button && !action->isSeparator())
            Add(bands, button);
    Add(bands, Named(w, "Frame1"));
    Add(bands, w.PanelArea());
    Add(bands, w.TerminalText());
    Add(bands, Named(w, "fraSendR"));
    Add(bands, w.findChild<ConnectionBar *>());
    Add(bands, Named(w, "TerminalCommandBar"));
    Add(bands, w.StatusBar());
    Add(bands, Named(w, "sbrStatus"));
    Add(bands, Named(w, "dockTrend"));
    for (const QString &overlap : Overlaps(bands)) faults << QStringLiteral("overlap ") + overlap;
    for (const Region &band : std::as_const(bands))
        if (!window.contains(band.rect)) faults << QStringLiteral("outside the window: ") + band.name;

    // The panels of the work area, each whole and inside it.
    QWidget *workArea = w.PanelArea();
    if (workArea->isVisible()) {
        QList<Region> panels;
        QWidget *readingCard = Named(w, "fraMD");
        for (QWidget *panel : {Named(w, "fraStart"), readingCard, Named(w, "FraMemWrite"), Named(w, "fraRescale"),
                               Named(w, "fraCalibrate")}) {
            if (!panel->isVisible()) continue;
            Add(panels, panel);
            // Whole in the work area's panels; the reading card whole in view as well
            // (a service panel below it may scroll).
            if (!panel->parentWidget()->rect().contains(panel->geometry()))
                faults << QStringLiteral("cut: ") + panel->objectName();
            const QRect shown(panel->mapTo(workArea, QPoint(0, 0)), panel->size());
            if (panel == readingCard && !workArea->rect().contains(shown))
                faults << QStringLiteral("out of view: ") + panel->objectName();
            const QSize least = panel->minimumSizeHint();
            if (panel->width() < least.width() || panel->height() < least.height())
                faults << QStringLiteral("squeezed: ") + panel->objectName();
        }
        for (const QString &overlap : Overlaps(panels)) faults << QStringLiteral("overlap ") + overlap;
        for (QLabel *digits : {Named<QLabel>(w, "lblMDRe"), Named<QLabel>(w, "Label7")}) {
            if (!readingCard->rect().contains(digits->geometry()))
                faults << QStringLiteral("cut: ") + digits->objectName();
            if (digits->fontMetrics().horizontalAdvance(digits->text()) > digits->contentsRect().width())
                faults << QStringLiteral("text cut: ") + digits->objectName();
        }
    }

    // Every status panel: its text fits, or it is elided and its tooltip has it whole.
    for (const StatusPanels::Panel &panel : StatusPanels::Layout()) {
        auto *label = qobject_cast<ElidedLabel *>(w.findChild<QLabel *>(panel.name));
        if (!label) {
            faults << QStringLiteral("not an elided label: ") + panel.name;
            continue;
        }
        const QString shown = label->ShownText();
        if (label->fontMetrics().horizontalAdvance(shown) > label->contentsRect().width())
            faults << QStringLiteral("status text cut: ") + panel.name + QStringLiteral(" \"") + shown + u'"';
        if (shown != label->text() && !label->toolTip().contains(label->text()))
            faults << QStringLiteral("elided without its whole text in the tooltip: ") + panel.name;
        if (!window.contains(InWindow(label)) || !label->isVisible())
            faults << QStringLiteral("status panel not shown: ") + panel.name;
    }
    return faults;
}

} // namespace

class TestWindowGeometry : public QObject
{
    Q_OBJECT
private slots:
    void init() { ShortenIntervals(); }

    void initTestCase() { qInfo("on a screen of %dx%d", Screen().width(), Screen().height()); }

    void nothingCoversAnything()
    {
        const QSize screen = Screen();
        WindowFixture f;
        frmTerminal &w = f.Start();
        // The longest texts the panels show: a blanked reading, a long unit, a long
        // status.
        Named<QLabel>(w, "lblMDRe")->setText(QString(12, u' '));
        Named<QLabel>(w, "lblMDRe")->setText(QStringLiteral("-1234567.890"));
        Named<QLabel>(w, "Label7")->setText(QStringLiteral("123456789012"));
        w.Panels().SetText(StatusPanel::Status, QStringLiteral("Status: The meter seems to be set for RS-485"));

        QStringList all;
        for (int combination = 0; combination < 16; ++combination) {
            const bool trend = combination & 1, monitor = combination & 2, panel = combination & 4,
                       terminal = combination & 8;
            Named(w, "dockTrend")->setVisible(trend);
            Named(w, "fraSendR")->setVisible(monitor && !terminal);
            w.ServicePanel(Shell::ServiceFrame::MemoryWrite)->setVisible(panel);
            w.PanelArea()->setVisible(!terminal);
            w.TerminalText()->setVisible(terminal);
            Named(w, "TerminalCommandBar")->setVisible(terminal);
            QTest::qWait(20);
            QApplication::processEvents();
            const QString name = QStringLiteral("%1%2%3%4: ")
                                     .arg(trend ? "trend " : "", monitor ? "monitor " : "", panel ? "panel " : "",
                                          terminal ? "terminal" : "");
            for (const QString &fault : Faults(w, screen)) all << name + fault;
        }
        QVERIFY2(all.isEmpty(), qPrintable(all.join(u'\n')));
    }

    // A long note in the connection bar is elided; the window keeps its width.
    void aLongNoteNeverWidensTheWindow()
    {
        WindowFixture f;
        frmTerminal &w = f.Start();
        QTest::qWait(20);
        const int width = w.width();
        // As the bar shows the reconnect's note (the bar's own test shows the note
        // reaches it).
        Named<ElidedLabel>(w, "lblConnNote")
            ->SetText(QString(40, u'x') + QStringLiteral(" a very long note about the reconnect ") + QString(200, u'y'));
        QTest::qWait(20);
        QCOMPARE(w.width(), width);
        QVERIFY(w.minimumSizeHint().width() <= width);
        QStringList faults = Faults(w, Screen());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

QTEST_MAIN(TestWindowGeometry)
#include "tst_window_geometry.moc"
