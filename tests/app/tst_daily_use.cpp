// The main window as a technician uses it day to day: editing keys in its fields and
// its terminal pane beside the menus' shortcuts, values dimmed once they are not live,
// the first hints and tooltips.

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
    QPlainTextEdit *pane = w.Ui().txtTerm;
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
} // namespace

class TestDailyUse : public QObject
{
    Q_OBJECT
private slots:
    void init() { ShortenIntervals(); }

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

        w.Terminal().ShowReceivedText(QStringLiteral("received line\r\n"));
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
        QTRY_VERIFY(!w.Ui().txtRs->text().isEmpty());
        QSignalSpy calibrate(f.Menu(Command::mnuOptionsCalibrate), &QAction::triggered);
        QLineEdit *reply = w.Ui().txtRs;
        reply->setFocus();
        QTRY_VERIFY(reply->hasFocus());
        reply->selectAll();
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(reply, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), reply->text());
        QCOMPARE(calibrate.count(), 0);

        w.Ui().fraMD->setFocus();
        QTest::keyClick(&w, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(calibrate.count(), 1);
    }

    // Bright only while the values come from the last poll; the note says why not.
    void onlyLiveNumbersLookLive()
    {
        WindowFixture f;
        frmTerminal &w = f.Start();
        QLabel *note = w.Ui().lblMDStale;
        QVERIFY(note->isVisible());
        QCOMPARE(note->text(), ReadingLiveness::Note(ReadingLiveness::Reason::NotYetPolled));
        QVERIFY(note->text().contains(QStringLiteral("Ctrl+U")));
        const QString dim = w.Ui().lblMDRe->styleSheet();

        w.Live().SetPollInterval(20);
        w.RunMenu(Command::mnuAutoS);
        QTRY_VERIFY(w.Liveness().Live());
        QVERIFY(note->isHidden());
        QVERIFY(w.Ui().lblMDRe->styleSheet() != dim);
        QCOMPARE(w.Ui().Label7->styleSheet(), w.Ui().lblMDRe->styleSheet());

        f.port.Meter().faults().silentAfter = 0;
        QTRY_VERIFY_WITH_TIMEOUT(note->isVisible(), 5000);
        QCOMPARE(note->text(), QStringLiteral("Not live: the last poll failed"));
        QCOMPARE(w.Ui().lblMDRe->styleSheet(), dim);
        f.port.Meter().faults().silentAfter = -1;
        QTRY_VERIFY_WITH_TIMEOUT(w.Liveness().Live(), 5000);

        w.RunMenu(Command::mnuAutoS);
        QTRY_VERIFY(!w.State().UpdateActive);
        QCOMPARE(note->text(), QStringLiteral("Not live: Update stopped"));
        QCOMPARE(w.Ui().Label7->styleSheet(), dim);
        w.RunMenu(Command::mnuOpen);
        QVERIFY(!f.port.PortOpen());
        QCOMPARE(note->text(), QStringLiteral("Not live: the port is closed"));
    }

    void theTerminalLeavesTheValuesDimmed()
    {
        WindowFixture f;
        frmTerminal &w = f.Start();
        w.Live().SetPollInterval(20);
        w.RunMenu(Command::mnuAutoS);
        QTRY_VERIFY(w.Liveness().Live());
        w.RunMenu(Command::mnuAutoS);
        QTRY_VERIFY(!w.State().UpdateActive);
        w.RunMenu(Command::mnuStart);
        QCOMPARE(w.Liveness().Why(), ReadingLiveness::Reason::TerminalShown);
        w.RunMenu(Command::mnuStop);
        QTRY_VERIFY(w.Ui().fraMulti->isVisible());
        QVERIFY(w.Ui().lblMDStale->isVisible());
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
        QTRY_VERIFY(!w.Talk().Busy());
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
        w.State().Device.DataLogPointer = 0x0200;
        FlowLogTable table;
        QString lastOpened;
        std::optional<FlowLogDownload> download;
        std::optional<FlowLogViewer> viewer;
        std::unique_ptr<QWidget> dialog;
        QWidget *host = &w;
        if (where == QLatin1String("panel")) {
            w.Ui().FraMemWrite->show();
        } else {
            if (where == QLatin1String("backdoor")) dialog = std::make_unique<frmEthernet>([](const QString &) { return false; }, &w);
            if (where == QLatin1String("rescale")) dialog = std::make_unique<frmRescale>([](const QString &) { return false; }, &w);
            if (where == QLatin1String("download"))
            {
                download.emplace(w.State().Device, table, w.Link(), w.Talk(), w.Memory(), f.dialogs);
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
        w.Ui().FraMemWrite->show();
        const QStringList boxes = {QStringLiteral("txtNumByte"), QStringLiteral("txtSAddress"), QStringLiteral("txtWData")};
        const QStringList typed = {QStringLiteral("01"), QStringLiteral("01E9"), QStringLiteral("1E")};
        for (int i = 0; i < boxes.size(); ++i) {
            auto *box = w.Ui().FraMemWrite->findChild<QLineEdit *>(boxes[i]);
            QVERIFY(box);
            box->setFocus();
            QTRY_VERIFY(box->hasFocus());
            QTest::keyClicks(box, typed[i]);
            QTest::keyClick(box, Qt::Key_Return);
        }
        auto *write = w.Ui().FraMemWrite->findChild<QPushButton *>(QStringLiteral("cmdMWrite"));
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

    // The capture log records both directions with times and marks, Update's own
    // commands and replies too; the communications log beside it keeps only what the
    // pane was given, as before.
    void theCaptureLogRecordsBothDirections()
    {
        WindowFixture f;
        frmTerminal &w = f.Start();
        const QString capture = f.dir.filePath(QStringLiteral("capture.txt"));
        const QString tlg = f.dir.filePath(QStringLiteral("session.tlg"));
        QVERIFY(!f.Menu(Command::mnuCaptureC)->isEnabled());
        f.dialogs.savePaths << capture << tlg;
        f.dialogs.openPaths << capture << tlg;
        w.RunMenu(Command::mnuCaptureO);
        QVERIFY(f.Menu(Command::mnuCaptureC)->isEnabled());
        QVERIFY(!f.Menu(Command::mnuCaptureO)->isEnabled());
        w.RunMenu(Command::mnuOpenLog);
        w.Live().SetPollInterval(20);
        w.RunMenu(Command::mnuAutoS);
        QTRY_VERIFY(w.Liveness().Live());
        w.RunMenu(Command::mnuAutoS);
        QTRY_VERIFY(!w.State().UpdateActive);
        w.RunMenu(Command::mnuCaptureC);
        w.RunMenu(Command::mnuCloseLog);
        QFile file(capture);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        const QRegularExpression record(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d [<>] .+\\r$"));
        int sent = 0, received = 0;
        for (const QByteArray &line : lines) {
            if (line.isEmpty()) continue;
            QVERIFY2(record.match(QString::fromLatin1(line)).hasMatch(), line.constData());
            if (line.mid(13, 2) == "> " && line.contains("M3002:")) ++sent;
            if (line.mid(13, 2) == "< ") ++received;
        }
        QVERIFY(sent >= 2);
        QVERIFY(received >= 2);
        // The polls of Update never reach the communications log.
        QFile log(tlg);
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(!log.readAll().contains("M3002"));
    }

    // Every toolbar button and the port indicator say what they do; the toolbar shows
    // no empty pair of separators; while Update runs the entries it turns off say why.
    void theToolbarAndTheEntriesOffDuringUpdateExplainThemselves()
    {
        WindowFixture f;
        frmTerminal &w = f.Start();
        const QList<QAction *> actions = w.Commands().ToolBar()->actions();
        for (qsizetype i = 0; i < actions.size(); ++i) {
            if (actions[i]->isSeparator()) {
                QVERIFY2(i + 1 < actions.size() && !actions[i + 1]->isSeparator(), "two separators in a row");
                continue;
            }
            QVERIFY2(!actions[i]->toolTip().isEmpty(), qPrintable(actions[i]->objectName()));
        }
        QVERIFY(!w.Ui().imgConnected->toolTip().isEmpty());
        QVERIFY(!w.Ui().imgNotConnected->toolTip().isEmpty());
        QVERIFY(f.Menu(Command::mnuDeviceSinhronize)->toolTip() != UpdateCommands::OffDuringUpdateTip());
        QVERIFY(f.Menu(Command::mnuOptions)->menu()->toolTipsVisible());

        w.Live().SetPollInterval(20);
        w.RunMenu(Command::mnuAutoS);
        QTRY_VERIFY(w.State().UpdateActive);
        for (const Commands::MenuLine &line : Commands::MenuBar()) {
            if (line.separator || line.duringUpdate == DuringUpdate::Stays) continue;
            QAction *entry = w.Commands().Menu(line.id);
            QVERIFY2(!entry->isEnabled(), qPrintable(line.name));
            QCOMPARE(entry->toolTip(), UpdateCommands::OffDuringUpdateTip());
        }
        QVERIFY(f.Button(ToolButton::DialPhoneNumber)->toolTip().contains(UpdateCommands::OffDuringUpdateTip()));
        QVERIFY(f.Menu(Command::mnuAutoS)->toolTip() != UpdateCommands::OffDuringUpdateTip());
        w.RunMenu(Command::mnuAutoS);
        QTRY_VERIFY(!w.State().UpdateActive);
        QVERIFY(f.Menu(Command::mnuDeviceSinhronize)->toolTip() != UpdateCommands::OffDuringUpdateTip());
        QCOMPARE(f.Button(ToolButton::DialPhoneNumber)->toolTip(), QStringLiteral("Synchronize with Device"));
    }
};

QTEST_MAIN(TestDailyUse)
#include "tst_daily_use.moc"
