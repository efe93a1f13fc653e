// The main window as a technician uses it day to day: editing keys in its fields and
// its terminal pane beside the menus' shortcuts, values dimmed once they are not live,
// the first hints and tooltips. (The capture log is tested on its own, with the
// monitor's other comforts.)

#include "WindowFixture.h"
#include "calibration/ui/AccessDialog.h"
#include "flowlog/ui/frmAutoTune.h"
#include "flowlog/ui/frmMemLog.h"
#include "monitor/ReadingLiveness.h"
#include "monitor/ui/UpdateCommands.h"

#include <QClipboard>
#include <QFile>
#include <QRegularExpression>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>

namespace {
QRect InWindowRect(const QWidget *widget)
{
    return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

// The terminal opened, its pane with the focus (null when it did not get it).
QPlainTextEdit *OpenTerminal(frmTerminal &w)
{
    if (!QTest::qWaitForWindowActive(&w)) return nullptr;
    w.RunMenu(Command::mnuStart);
    QPlainTextEdit *pane = w.TerminalText();
    return QTest::qWaitFor([pane] { return pane->hasFocus(); }, 2000) ? pane : nullptr;
}

// Enter on the button once it has the focus; true when that pressed it.
bool EnterPresses(QPushButton *button)
{
    QSignalSpy clicked(button, &QPushButton::clicked);
    button->setFocus(Qt::TabFocusReason);
    if (!QTest::qWaitFor([button] { return button->hasFocus(); }, 2000)) return false;
    QTest::keyClick(button, Qt::Key_Return);
    return clicked.count() == 1;
}

// Update polls quickly: the shortest update rate the operator can choose, each of its
// seconds shortened. Set before the window loads.
void ChooseQuickPolls(WindowFixture &f)
{
    f.store.Write(QStringLiteral("Time_ss"), QStringLiteral("0"));
    Timing::UpdateRateSecondMs = 20;
}
} // namespace

class TestDailyUse : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        ShortenIntervals();
        Timing::UpdateRateSecondMs = 1000;
    }

    // In the terminal pane, Ctrl+V types the clipboard's text (its line breaks as
    // Enter's carriage return) and Ctrl+C copies a selection; without a selection
    // Ctrl+C is Calibrate again, and Ctrl+X never cuts the line's record.
    void theTerminalPanePastesAsTypedKeysAndCopiesItsSelection()
    {
        WindowFixture f;
        frmTerminal &w = f.Start();
        QPlainTextEdit *pane = OpenTerminal(w);
        QVERIFY(pane);
        QSignalSpy calibrate(f.Menu(Command::mnuOptionsCalibrate), &QAction::triggered);
        QSignalSpy view(f.Menu(Command::mnuOptionsView), &QAction::triggered);
        QSignalSpy exit(f.Menu(Command::mnuFileExit), &QAction::triggered);

        f.port.ClearWrites();
        QGuiApplication::clipboard()->setText(QStringLiteral("A1\nB2"));
        QTest::keyClick(pane, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f.port.Written(), QByteArray("A1\rB2"));
        QCOMPARE(view.count(), 0);

        f.port.InjectText("received line\r\n");
        QTRY_VERIFY(pane->toPlainText().endsWith(QStringLiteral("received line\n")));
        pane->selectAll();
        f.port.ClearWrites();
        QTest::keyClick(pane, Qt::Key_C, Qt::ControlModifier);
        const QString shown = pane->toPlainText();
        QVERIFY(shown.endsWith(QStringLiteral("received line\n")));
        QCOMPARE(QGuiApplication::clipboard()->text(), shown);
        QCOMPARE(calibrate.count(), 0);
        QCOMPARE(f.port.Written(), QByteArray()); // no control character went out

        QTextCursor cursor = pane->textCursor();
        cursor.clearSelection();
        pane->setTextCursor(cursor);
        QTest::keyClick(pane, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(calibrate.count(), 1);
        QCOMPARE(f.port.Written(), QByteArray());

        pane->selectAll();
        QTest::keyClick(pane, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(exit.count(), 1); // the window's Exit: the pane does not cut
        QCOMPARE(f.port.Written(), QByteArray());
    }

    // A field of the window (the monitor's reply) copies its selection; outside any
    // field the same keys are the menus'.
    void aFieldCopiesAndTheWindowCalibratesElsewhere()
    {
        WindowFixture f;
        f.store.Write(QStringLiteral("Com_monitor"), QStringLiteral("1"));
        frmTerminal &w = f.Start();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QLineEdit *reply = f.Find<QLineEdit>(QStringLiteral("txtRs"));
        QTRY_VERIFY(!reply->text().isEmpty());
        QSignalSpy calibrate(f.Menu(Command::mnuOptionsCalibrate), &QAction::triggered);
        reply->setFocus();
        QTRY_VERIFY(reply->hasFocus());
        reply->selectAll();
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(reply, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), reply->text());
        QCOMPARE(calibrate.count(), 0);

        f.Find(QStringLiteral("fraMD"))->setFocus();
        QTest::keyClick(&w, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(calibrate.count(), 1);
    }

    // Bright only while the values come from the last poll; the note says why not.
    void onlyLiveNumbersLookLive()
    {
        WindowFixture f;
        ChooseQuickPolls(f);
        frmTerminal &w = f.Start();
        auto *note = f.Find<QLabel>(QStringLiteral("lblMDStale"));
        auto *reading = f.Find<QLabel>(QStringLiteral("lblMDRe"));
        auto *total = f.Find<QLabel>(QStringLiteral("Label7"));
        QVERIFY(note->isVisible());
        QCOMPARE(note->text(), ReadingLiveness::Note(ReadingLiveness::Reason::NotYetPolled));
        QVERIFY(note->text().contains(QStringLiteral("Ctrl+U")));
        const QString dim = reading->styleSheet();

        w.RunMenu(Command::mnuAutoS);
        QTRY_VERIFY(note->isHidden()); // a poll has read every value
        QVERIFY(reading->styleSheet() != dim);
        QCOMPARE(total->styleSheet(), reading->styleSheet());

        f.port.Meter().faults().silentAfter = 0;
        QTRY_VERIFY_WITH_TIMEOUT(note->isVisible(), 5000);
        QCOMPARE(note->text(), QStringLiteral("Not live: the last poll failed"));
        QCOMPARE(reading->styleSheet(), dim);
        f.port.Meter().faults().silentAfter = -1;
        QTRY_VERIFY_WITH_TIMEOUT(note->isHidden(), 5000);
        QVERIFY(reading->styleSheet() != dim);

        w.RunMenu(Command::mnuAutoS);
        QTRY_VERIFY(!f.Menu(Command::mnuAutoS)->isChecked()); // Update is off
        QCOMPARE(note->text(), QStringLiteral("Not live: Update stopped"));
        QCOMPARE(total->styleSheet(), dim);
        w.RunMenu(Command::mnuOpen);
        QVERIFY(!f.port.PortOpen());
        QCOMPARE(note->text(), QStringLiteral("Not live: the port is closed"));
    }

    void theTerminalLeavesTheValuesDimmed()
    {
        WindowFixture f;
        ChooseQuickPolls(f);
        frmTerminal &w = f.Start();
        auto *note = f.Find<QLabel>(QStringLiteral("lblMDStale"));
        w.RunMenu(Command::mnuAutoS);
        QTRY_VERIFY(note->isHidden()); // a poll has read every value
        w.RunMenu(Command::mnuAutoS);
        QTRY_VERIFY(!f.Menu(Command::mnuAutoS)->isChecked());
        w.RunMenu(Command::mnuStart);
        QCOMPARE(note->text(), ReadingLiveness::Note(ReadingLiveness::Reason::TerminalShown));
        w.RunMenu(Command::mnuStop);
        QTRY_VERIFY(w.PanelArea()->isVisible());
        QVERIFY(note->isVisible());
    }

    // A reply of the wrong form is reported once, as what it is: the Status panel
    // names it while the reader's own message is shown, and no "No connection!" box
    // claims a time-out that never happened.
    void aWrongReplyIsReportedOnce()
    {
        WindowFixture f;
        frmTerminal &w = f.Start();
        f.port.Meter().SetInterface(MeterModel::Interface::RS485);
        f.dialogs.messages.clear();
        QStringList statusAtBox;
        f.dialogs.onAsk = [&](const OperatorDialogs::Message &) { statusAtBox << f.Panel(StatusPanel::Status); };
        w.RunMenu(Command::mnuDeviceSinhronize);
        QTRY_VERIFY(!w.Meter().Talk().Busy());
        QCOMPARE(f.dialogs.Count(QStringLiteral("No connection!")), 0);
        QCOMPARE(f.dialogs.messages.size(), 1);
        QVERIFY2(f.dialogs.messages[0].text.contains(QStringLiteral("Can not get device configuration data!")),
                 qPrintable(f.dialogs.messages[0].text));
        QVERIFY2(statusAtBox[0].contains(QStringLiteral("RS-485")), qPrintable(statusAtBox[0]));
    }

    // Enter on a focused button presses it: in the window's service panels, where no
    // button is a default, and in the dialogs the window opens, which keep Enter for
    // their entry boxes.
    void enterPressesTheFocusedButton_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("button");
        QTest::newRow("memory write panel: Write") << "panel" << "cmdMWrite";
        QTest::newRow("back door: OK") << "backdoor" << "cmdSave";
        QTest::newRow("back door: Cancel") << "backdoor" << "cmdCancel";
        QTest::newRow("rescale access: Cancel") << "rescale" << "cmdCancel";
        QTest::newRow("download: Read") << "download" << "cmdRead";
        QTest::newRow("download: Save") << "download" << "cmdSave";
        QTest::newRow("download: Cancel") << "download" << "cmdCancel";
        QTest::newRow("viewer: Print") << "viewer" << "cmdPrint";
        QTest::newRow("viewer: Exit") << "viewer" << "cmdExit";
    }
    void enterPressesTheFocusedButton()
    {
        QFETCH(QString, where);
        QFETCH(QString, button);
        WindowFixture f;
        frmTerminal &w = f.Start();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.State().Device.DataLogPointer = 0x0200; // the meter's copy the download dialog starts from
        FlowLogTable table;
        QString lastOpened;
        std::optional<FlowLogDownload> download;
        std::optional<FlowLogViewer> viewer;
        std::unique_ptr<QWidget> dialog;
        QWidget *host = &w;
        if (where == QLatin1String("panel")) {
            w.ServicePanel(Shell::ServiceFrame::MemoryWrite)->show();
        } else {
            if (where == QLatin1String("backdoor")) dialog = std::make_unique<frmEthernet>([](const QString &) { return false; }, &w);
            if (where == QLatin1String("rescale")) dialog = std::make_unique<frmRescale>([](const QString &) { return false; }, &w);
            if (where == QLatin1String("download"))
            {
                download.emplace(w.State().Device, table, w.Meter().Link(), w.Meter().Talk(), w.Meter().Memory(), f.dialogs);
                dialog = std::make_unique<frmMemLog>(*download, w.State().Device, f.dialogs, &w);
            }
            if (where == QLatin1String("viewer"))
            {
                viewer.emplace(w.State().Device, lastOpened, table, f.dialogs);
                dialog = std::make_unique<frmAutoTune>(*viewer, f.dialogs, &w);
            }
            dialog->show();
            QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
            host = dialog.get();
        }
        auto *target = host->findChild<QPushButton *>(button);
        QVERIFY(target);
        QVERIFY(EnterPresses(target));
    }

    // The memory write panel moves the focus on to Write after the data; Enter there
    // presses it.
    void enterAfterTheDataWrites()
    {
        WindowFixture f;
        frmTerminal &w = f.Start();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QGroupBox *panel = w.ServicePanel(Shell::ServiceFrame::MemoryWrite);
        panel->show();
        const QStringList boxes = {QStringLiteral("txtNumByte"), QStringLiteral("txtSAddress"), QStringLiteral("txtWData")};
        const QStringList typed = {QStringLiteral("01"), QStringLiteral("01E9"), QStringLiteral("1E")};
        for (int i = 0; i < boxes.size(); ++i) {
            auto *box = panel->findChild<QLineEdit *>(boxes[i]);
            QVERIFY(box);
            box->setFocus();
            QTRY_VERIFY(box->hasFocus());
            QTest::keyClicks(box, typed[i]);
            QTest::keyClick(box, Qt::Key_Return);
        }
        auto *write = panel->findChild<QPushButton *>(QStringLiteral("cmdMWrite"));
        QTRY_VERIFY(write->hasFocus());
        QSignalSpy clicked(write, &QPushButton::clicked);
        QTest::keyClick(write, Qt::Key_Return);
        QCOMPARE(clicked.count(), 1);
    }

    // The terminal opens with the focus in its pane, which still sends each key;
    // Tab reaches the command line, whose Enter sends the whole line with 0x1A.
    void theCommandLineSendsAWholeLine()
    {
        WindowFixture f;
        frmTerminal &w = f.Start();
        QPlainTextEdit *pane = OpenTerminal(w);
        QVERIFY(pane);
        f.port.ClearWrites();
        QTest::keyClick(pane, Qt::Key_K);
        QCOMPARE(f.port.Written(), QByteArray("k"));
        auto *field = w.findChild<QLineEdit *>(QStringLiteral("txtCommand"));
        QVERIFY(field && field->isVisible());
        QTest::keyClick(pane, Qt::Key_Tab);
        QTRY_VERIFY(field->hasFocus());
        QCOMPARE(f.port.Written(), QByteArray("k")); // Tab moved the focus, nothing more
        f.port.ClearWrites();
        QTest::keyClicks(field, QStringLiteral("M3002:0101E400"));
        QCOMPARE(f.port.Written(), QByteArray());
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(f.port.Written(), QByteArray("M3002:0101E400\x1A"));
        QVERIFY(field->text().isEmpty());
        QTest::keyClick(field, Qt::Key_Up);
        QCOMPARE(field->text(), QStringLiteral("M3002:0101E400"));
        // The pane and the line leave room for each other and for the bars.
        QVERIFY(!InWindowRect(pane).intersects(InWindowRect(field->parentWidget())));
        w.RunMenu(Command::mnuStop);
        QTRY_VERIFY(!field->isVisible());
    }

    // Every toolbar button and the port indicator say what they do; the toolbar shows
    // no empty pair of separators; while Update runs the entries it turns off say why.
    void theToolbarAndTheEntriesOffDuringUpdateExplainThemselves()
    {
        WindowFixture f;
        frmTerminal &w = f.Start();
        const QList<QAction *> actions = f.Find<QToolBar>(QStringLiteral("tbrToolBar"))->actions();
        for (qsizetype i = 0; i < actions.size(); ++i) {
            if (actions[i]->isSeparator()) {
                QVERIFY2(i + 1 < actions.size() && !actions[i + 1]->isSeparator(), "two separators in a row");
                continue;
            }
            QVERIFY2(!actions[i]->toolTip().isEmpty(), qPrintable(actions[i]->objectName()));
        }
        QVERIFY(!f.Find(QStringLiteral("imgConnected"))->toolTip().isEmpty());
        QVERIFY(!f.Find(QStringLiteral("imgNotConnected"))->toolTip().isEmpty());
        QVERIFY(f.Menu(Command::mnuDeviceSinhronize)->toolTip() != UpdateCommands::OffDuringUpdateTip());
        QVERIFY(f.Menu(Command::mnuOptions)->menu()->toolTipsVisible());

        w.RunMenu(Command::mnuAutoS);
        QTRY_VERIFY(f.Menu(Command::mnuAutoS)->isChecked()); // Update runs
        for (const Commands::MenuLine &line : Commands::MenuBar()) {
            if (line.separator || line.duringUpdate == DuringUpdate::Stays) continue;
            QAction *entry = w.Action(line.id);
            QVERIFY2(!entry->isEnabled(), qPrintable(line.name));
            QCOMPARE(entry->toolTip(), UpdateCommands::OffDuringUpdateTip());
        }
        QVERIFY(f.Button(ToolButton::DialPhoneNumber)->toolTip().contains(UpdateCommands::OffDuringUpdateTip()));
        QVERIFY(f.Menu(Command::mnuAutoS)->toolTip() != UpdateCommands::OffDuringUpdateTip());
        w.RunMenu(Command::mnuAutoS);
        QTRY_VERIFY(!f.Menu(Command::mnuAutoS)->isChecked());
        QVERIFY(f.Menu(Command::mnuDeviceSinhronize)->toolTip() != UpdateCommands::OffDuringUpdateTip());
        QCOMPARE(f.Button(ToolButton::DialPhoneNumber)->toolTip(), QStringLiteral("Synchronize with Device"));
    }
};

QTEST_MAIN(TestDailyUse)
#include "tst_daily_use.moc"
