// The main window's two ends: the load with the stored settings, the start-up
// connection, Exit and the window's own close; and its command set.

#include "WhenShown.h"
#include "Readability.h"
#include "WindowFixture.h"
#include "program/CommandLine.h"
#include "link/PortBindings.h"

#include "program/ui/frmProperties.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>

// Drives a complete terminal window through a WindowFixture, which supplies the port with its
// meter model, the settings store and the scripted operator dialogs. A test prepares the fixture
// first, since stored values and port faults must be in place before Load reads them or Start
// connects. It then runs menu entries, buttons or a close, and checks the panels, the store, the
// recorded messages and the writes on the wire. Waits inside the window keep processing events, so
// several tests set a single-shot timer first and let it act in the middle of a command that has
// not returned yet. Each test builds its own fixture, and the _data slots supply the rows for the
// test of the same name.
class TestMainWindow : public QObject
{
    Q_OBJECT

    // The port indicator's image in front.
    static QWidget *indicatorShown(WindowFixture &f)
    {
        // childAt returns the visible child on top at a point, so the frame's centre tells which
        // of the overlapping images the operator sees. Asking each image whether it is hidden
        // would not show which one covers the other.
        QWidget *frame = f.Find(QStringLiteral("Frame1"));
        return frame->childAt(frame->rect().center());
    }
    static bool connectedShown(WindowFixture &f) { return indicatorShown(f) == f.Find(QStringLiteral("imgConnected")); }

private slots:
    // Qt Test calls init before every test function and again before each data row, so the
    // intervals are set before the fixture exists. Tests that need a longer pause change Timing
    // afterwards, in their own body.
    void init() { ShortenIntervals(); }

    void aFirstRunConnectsAndSynchronises()
    {
        // Load and Start are separate steps here, so the state between them can be checked: all
        // that stands before f.Start() must hold while the port is still closed and nothing has
        // been sent.
        WindowFixture f;
        frmTerminal &w = f.Load();
        QCOMPARE(w.windowTitle(), QStringLiteral("KAVRIN Terminal"));
        QCOMPARE(f.Panel(StatusPanel::Interface), QStringLiteral("Interface: RS232"));
        QCOMPARE(f.Panel(StatusPanel::Comport), QStringLiteral("COM Port: Com1")); // none stored
        // The comparison is exact, trailing blanks included: three follow M30 after the load, two
        // once the meter is connected.
        QCOMPARE(f.Panel(StatusPanel::Device), QStringLiteral("Device: M30   "));
        // The load's timers are the load's own test (tests/monitor/tst_window_load).
        QVERIFY(f.Find<QTimer>(QStringLiteral("TimerM"))->isActive());
        QVERIFY(f.port.Writes().isEmpty()); // no meter traffic during the load
        // What the load leaves: the service panels hidden, the start-up frame and the
        // port shown closed, the file and terminal commands, the hang-up button.
        for (const char *panel : {"FraMemWrite", "fraRescale", "fraCalibrate"}) QVERIFY(f.Find(panel)->isHidden());
        // isHidden() looks at the widget's own hidden state and not at its ancestors', so these
        // checks do not depend on whether the window itself is on screen.
        QVERIFY(!f.Find(QStringLiteral("fraStart"))->isHidden());
        QVERIFY(!connectedShown(f));
        QVERIFY(f.Find<QPlainTextEdit>(QStringLiteral("txtTerm"))->toPlainText().isEmpty());
        QVERIFY(f.Menu(Command::mnuOpenLog)->isEnabled());
        QVERIFY(f.Menu(Command::mnuFileALogO)->isEnabled());
        QVERIFY(f.Menu(Command::mnuOALF)->isEnabled());
        QVERIFY(!f.Menu(Command::mnuCloseLog)->isEnabled());
        QVERIFY(!f.Menu(Command::mnuFileALogC)->isEnabled());
        QVERIFY(!f.Menu(Command::mnuStop)->isEnabled());
        QVERIFY(f.Button(ToolButton::HangUpPhone)->isEnabled());
        QVERIFY(!f.Menu(Command::mnuMonitor)->isChecked());
        QVERIFY(f.Find(QStringLiteral("fraSendR"))->isHidden());

        f.Start();
        QVERIFY(f.port.PortOpen());
        QVERIFY(f.Menu(Command::mnuOpen)->isChecked());
        QVERIFY(connectedShown(f));
        QCOMPARE(f.Panel(StatusPanel::Device), QStringLiteral("Device: M30  "));
        QCOMPARE(f.Panel(StatusPanel::Update), QStringLiteral("Update: Disabled"));
        QCOMPARE(f.Panel(StatusPanel::UpdateRate), QStringLiteral("Update Rate: 2000 ms"));
        QCOMPARE(f.Panel(StatusPanel::Settings), QStringLiteral("Settings: ") + f.port.Settings());
        QCOMPARE(f.Panel(StatusPanel::SampleTime), QStringLiteral("Sample time: 15 x 20 ms"));
        QCOMPARE(f.Panel(StatusPanel::EngUnit), QStringLiteral("Enginnering Unit: LTR/Min"));
        QCOMPARE(f.Find<QLabel>(QStringLiteral("lblMDEU"))->text(), QStringLiteral("LTR/Min"));
        QCOMPARE(f.Find<QLabel>(QStringLiteral("Label12"))->text(), QStringLiteral("LTR"));
        QVERIFY(f.Find(QStringLiteral("fraStart"))->isHidden());
        // The connection leaves this count at 0, and exitSavesTheCloseSettingsAndEnds relies on
        // that when it expects no unit slot file.
        QCOMPARE(w.State().UnitCount, 0);
        QCOMPARE(f.Commands().first(), QByteArray("M3002:50010000"));
        QVERIFY(f.dialogs.messages.isEmpty());
        // The connect time is filled in later from the event loop, so this check has to wait where
        // the others compare at once.
        QTRY_VERIFY(f.Panel(StatusPanel::ConnectTime).endsWith(u' '));
    }

    void storedValuesShowInThePanels()
    {
        WindowFixture f;
        // Values are written before Load, which is when the window reads them. Each differs from
        // what an empty store gives: Com3 for Com1, RS485 for RS232, and a checked monitor entry.
        f.store.Write(QStringLiteral("CommPort"), QStringLiteral("3"));
        f.store.Write(QStringLiteral("Interface"), QStringLiteral("False"));
        f.store.Write(QStringLiteral("Time_ss"), QStringLiteral("3abc"));
        f.store.Write(QStringLiteral("Com_monitor"), QStringLiteral("1"));
        f.Load();
        QCOMPARE(f.port.CommPort(), 3);
        QCOMPARE(f.Panel(StatusPanel::Comport), QStringLiteral("COM Port: Com3"));
        QCOMPARE(f.Panel(StatusPanel::Interface), QStringLiteral("Interface: RS485"));
        QVERIFY(f.Menu(Command::mnuMonitor)->isChecked());
        QVERIFY(!f.Find(QStringLiteral("fraSendR"))->isHidden());
        // The poll's interval from "3abc" is the load's test; the window shows it once
        // connected.
        f.Start();
        // The digit at the start of "3abc" still counts despite the letters behind it: the rate is
        // 4000 ms, not the 2000 ms shown when nothing is stored.
        QCOMPARE(f.Panel(StatusPanel::UpdateRate), QStringLiteral("Update Rate: 4000 ms"));
    }

    // A stored line setting the port refuses is named with its key and file; the
    // port keeps its own settings and the window loads and connects as usual.
    void aRejectedStoredPortValueIsNamedAndTheDefaultsServe_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // The words the message must use for the setting the port really works with, which is its
        // own default and not the refused value.
        QTest::addColumn<QString>("inEffect");
        QTest::newRow("settings") << "Settings" << "9600,X,8,1" << "the line settings 9600,n,8,1";
        QTest::newRow("handshaking") << "Handshaking" << "7" << "the flow control 0";
    }
    void aRejectedStoredPortValueIsNamedAndTheDefaultsServe()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, inEffect);
        WindowFixture f;
        f.store.Write(key, value);
        // An interval number beyond the offered ones is a second odd value, but it is limited
        // without a message. The single message expected below therefore belongs to the port
        // setting alone.
        f.store.Write(QStringLiteral("Time_ss"), QStringLiteral("40"));
        f.Load();
        // QCOMPARE leaves the test on a mismatch, so the index on the next line is reached only
        // when a message exists.
        QCOMPARE(f.dialogs.messages.size(), 1);
        const OperatorDialogs::Message &message = f.dialogs.messages[0];
        QCOMPARE(message.icon, OperatorDialogs::Icon::Exclamation);
        QCOMPARE(message.title, QStringLiteral("Kavrin Terminal"));
        // The four texts go in with one arg call, which replaces all places in a single pass, so a
        // percent sign inside a stored value or file name could not be taken for another place
        // marker.
        QCOMPARE(message.text, QStringLiteral("The stored value %1=%2 in %3 was refused: Invalid property value.\r"
                                              "The port uses %4 until the port settings dialog stores another.")
                                   .arg(key, value, f.store.FileName(), inEffect));
        QCOMPARE(f.Panel(StatusPanel::Interface), QStringLiteral("Interface: RS232"));
        QCOMPARE(f.Panel(StatusPanel::Comport), QStringLiteral("COM Port: Com1"));
        f.Start();
        QVERIFY(f.port.PortOpen());
        QCOMPARE(f.Panel(StatusPanel::UpdateRate), QStringLiteral("Update Rate: 30000 ms")); // the last interval offered
        QCOMPARE(f.Panel(StatusPanel::SampleTime), QStringLiteral("Sample time: 15 x 20 ms"));
        // Still one message after connecting: the refusal is reported at the load and not repeated
        // when the port opens.
        QCOMPARE(f.dialogs.messages.size(), 1);
        QCOMPARE(f.store.Read(key), value); // kept, for the operator to mend
    }

    // --device: its device is Com1 for the run, whatever Com number is stored, and
    // the window and the port dialog say so.
    void theRunsDeviceIsShownEverywhere()
    {
        WindowFixture f;
        f.store.Write(QStringLiteral("CommPort"), QStringLiteral("3"));
        // Three sources compete for the port: the store says Com3, Com1 is bound to another
        // device, and the run asks for its own. The run must win over both, so the dialog may not
        // show ttyS7 for Com1.
        QVERIFY(PortBindings(f.store.Settings()).Bind(1, QStringLiteral("/dev/ttyS7")));
        const QString device = QStringLiteral("/dev/kavrin-run-device");
        f.store.SetForRun(QStringLiteral("CommPort"), QStringLiteral("1"));
        frmTerminal &w = f.Load();
        w.SetDevicesInEffect(CommandLine::DeviceResolver(f.store, device));
        QCOMPARE(f.port.CommPort(), 1);
        QCOMPARE(f.Panel(StatusPanel::Comport), QStringLiteral("COM Port: Com1"));
        QStringList shown;
        // The handler has to be in place before the menu entry runs, because the modal dialog
        // keeps RunMenu from returning. It notes the port and device first shown, then the device
        // after choosing the second port, which has no binding here and shows /dev/ttyS1.
        WhenModalShown<frmProperties>([&](frmProperties &dialog) {
            shown << dialog.cboPort->currentText() << dialog.cboDevice->currentText();
            dialog.cboPort->setCurrentIndex(1);
            shown << dialog.cboDevice->currentText();
        });
        w.RunMenu(Command::mnuProperties);
        QCOMPARE(shown, (QStringList{"Com1", device, "/dev/ttyS1"}));
        // Reads the settings file through a separate QSettings, to see what is stored and not what
        // is in effect for the run: the 1 set for the run must not replace the operator's 3.
        QSettings file(f.store.FileName(), QSettings::IniFormat);
        QCOMPARE(file.value(QStringLiteral("Properties/CommPort")).toString(), QStringLiteral("3"));
    }

    // The reading panel, the monitor, the status bars and the terminal pane stand
    // out from what is behind them on a dark desktop, as on a light one.
    void everyTextReadsOnADarkDesktop_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light desktop") << false;
        QTest::newRow("dark desktop") << true;
    }
    void everyTextReadsOnADarkDesktop()
    {
        QFETCH(bool, dark);
        const QPalette before = QApplication::palette();
        // The palette is set before the fixture is built, so the window takes its colours from it
        // from the start.
        if (dark) QApplication::setPalette(DarkPalette());
        WindowFixture f;
        f.store.Write(QStringLiteral("Com_monitor"), QStringLiteral("1"));
        frmTerminal &w = f.Start();
        w.resize(1200, 800);
        // Waits until a reply stands in the monitor, so that its fields hold text when the labels
        // are examined.
        QTRY_VERIFY(!f.Find<QLineEdit>(QStringLiteral("txtRs"))->text().isEmpty());
        QVERIFY2(UnreadableLabels(&w).isEmpty(), qPrintable(UnreadableLabels(&w).join(u'|')));
        w.RunMenu(Command::mnuStart);
        auto *text = f.Find<QPlainTextEdit>(QStringLiteral("txtTerm"));
        // A row of wide letters gives the sampled strip plenty of ink, so a small difference in
        // lightness there means the text cannot be told from its background.
        f.port.InjectText("MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM\r\n");
        QTRY_VERIFY(text->toPlainText().contains(QStringLiteral("MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM\n")));
        QWidget *pane = text->viewport();
        // The strip is given in window coordinates because the whole window is grabbed: the left
        // quarter of the pane, one text line high with 4 pixels to spare.
        const QRect firstLine(pane->mapTo(&w, QPoint(0, 0)), QSize(pane->width() / 4, pane->fontMetrics().height() + 4));
        QVERIFY(LightnessSpread(w.grab().toImage(), firstLine) >= 80);
        QApplication::setPalette(before);
    }

    void exitSavesTheCloseSettingsAndEnds()
    {
        WindowFixture f;
        frmTerminal &w = f.Start();
        w.RunMenu(Command::mnuMonitor);
        // Update is left running on purpose: Exit has to end the polling itself, and the Dev_info
        // of 1 stored below reflects that it was on. After a failed start the stored value is 0.
        w.RunMenu(Command::mnuAutoS);
        QCOMPARE(f.Panel(StatusPanel::Update), QStringLiteral("Update: Enabled"));
        w.RunMenu(Command::mnuFileExit);
        QTRY_VERIFY(w.Ended());
        QVERIFY(!f.port.PortOpen());
        QCOMPARE(f.store.Read(QStringLiteral("Dev_info")), QStringLiteral("1"));
        QCOMPARE(f.store.Read(QStringLiteral("Com_monitor")), QStringLiteral("1"));
        QCOMPARE(f.store.Read(QStringLiteral("Cur_unit")), QStringLiteral("1"));
        QVERIFY(!QFile::exists(f.UnitSlotPath())); // the start-up connection set UnitCount to 0
    }

    void exitAfterAFailedStartWritesTheUnitSlotFile()
    {
        WindowFixture f;
        // The refusal must be set before Load, because the start-up connection follows the load
        // without further prompting.
        f.port.RefuseOpen();
        frmTerminal &w = f.Load();
        QTRY_COMPARE(f.dialogs.messages.size(), 1); // the port's refusal
        QVERIFY(f.Find(QStringLiteral("fraMD"))->isHidden());
        w.RunMenu(Command::mnuFileExit);
        QVERIFY(w.Ended());
        QFile file(f.UnitSlotPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // With no connection made, the unit count was not set to 0, so Exit writes this one
        // record, ended by CR LF. The successful start in exitSavesTheCloseSettingsAndEnds leaves
        // no such file.
        QCOMPARE(file.readAll(), QByteArray("\"1\",\"\",0,0,0,1\r\n"));
        QCOMPARE(f.store.Read(QStringLiteral("Com_monitor")), QStringLiteral("0"));
        QCOMPARE(f.store.Read(QStringLiteral("Dev_info")), QStringLiteral("0"));
    }

    void closingWithCharactersStillQueued_data()
    {
        // The answers travel as plain integers and are turned back into Answer values when they
        // are queued for the dialogs.
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<bool>("ended");
        QTest::newRow("abort keeps running") << QList<int>{int(OperatorDialogs::Answer::Abort)} << false;
        QTest::newRow("retry then ignore")
            << QList<int>{int(OperatorDialogs::Answer::Retry), int(OperatorDialogs::Answer::Ignore)} << true;
    }
    void closingWithCharactersStillQueued()
    {
        QFETCH(QList<int>, answers);
        QFETCH(bool, ended);
        WindowFixture f;
        frmTerminal &w = f.Start();
        // Holding the transmitter keeps the x in the output buffer, so the close finds unsent data
        // however long it waits.
        f.port.HoldTransmit(true);
        f.port.Output('x');
        // All answers are queued before the close, since the boxes are shown and answered inside
        // w.close().
        for (int a : answers) f.dialogs.answers.append(OperatorDialogs::Answer(a));
        w.close();
        // One box per answer: Abort ends the matter after the first, while Retry waits again and
        // leads to a second box, which Ignore settles.
        QCOMPARE(f.dialogs.Count(QStringLiteral("Data cannot be sent")), answers.size());
        const OperatorDialogs::Message &box = f.dialogs.messages.last();
        QCOMPARE(box.title, QStringLiteral("Kavrin Terminal"));
        QCOMPARE(box.icon, OperatorDialogs::Icon::Question);
        QCOMPARE(box.buttons, OperatorDialogs::Buttons::AbortRetryIgnore);
        QCOMPARE(w.Ended(), ended);
        QCOMPARE(f.port.PortOpen(), !ended);
        // Nothing was stored under this key beforehand, so its presence shows whether the close
        // settings were saved. They are saved only when the close goes through, not when the
        // operator aborts it.
        QCOMPARE(f.store.Contains(QStringLiteral("Com_monitor")), ended);
    }

    void closingAfterTheBufferDrainsAsksNothing()
    {
        WindowFixture f;
        frmTerminal &w = f.Start();
        f.port.HoldTransmit(true);
        f.port.Output('x');
        // The buffer is released a third of the way into the drain time. The timer can fire only
        // because the close handles events while it waits, and it must be started first because
        // w.close() does not return until the wait is over.
        QTimer::singleShot(Timing::CloseDrainMs / 3, [&] { f.port.HoldTransmit(false); });
        w.close();
        QVERIFY(w.Ended());
        QCOMPARE(f.dialogs.Count(QStringLiteral("Data cannot be sent")), 0);
    }

    void closingWhileAReadWaitsEndsTheWait()
    {
        WindowFixture f;
        frmTerminal &w = f.Start();
        // A value of 0 silences the meter from its first command on, so the synchronisation below
        // stays in its wait until something else ends it.
        f.port.Meter().faults().silentAfter = 0;
        bool finished = false;
        QTimer::singleShot(20, &w, [&] { w.close(); });
        w.RunMenu(Command::mnuDeviceSinhronize); // waits for a reply that never comes; the close ends it
        finished = true;
        QVERIFY(finished);
        QVERIFY(w.Ended());
        // A read cut short by the close is not a lost connection, so the operator is not told of
        // one.
        QCOMPARE(f.dialogs.Count(QStringLiteral("No connection!")), 0);
    }

    // After the close is accepted, a routine still unwinding sends nothing more and
    // never opens the port again.
    void nothingGoesOnTheWireAfterTheClose_data()
    {
        QTest::addColumn<bool>("write");
        QTest::newRow("a synchronisation past its first read") << false;
        QTest::newRow("a verified write before its read-back") << true;
    }
    void nothingGoesOnTheWireAfterTheClose()
    {
        QFETCH(bool, write);
        WindowFixture f;
        frmTerminal &w = f.Start();
        // Set after Start so that the start-up is not slowed. The long pause and the delayed
        // replies hold the routine in a wait at the moment the timer closes the window.
        Timing::SettlePauseMs = 80;
        f.port.Meter().faults().replyDelayMs = 30;
        f.dialogs.messages.clear();
        // Starts at -1 so that the later check for a positive count also proves the close ran. The
        // start-up's own writes are included, as the list is not cleared.
        qsizetype writesAtClose = -1;
        const int attempts = f.port.OpenAttempts();
        // Replies take 30 ms. Closing at 45 ms therefore falls after the synchronisation's first
        // reply, and closing at 20 ms falls before the write's reply can arrive.
        QTimer::singleShot(write ? 20 : 45, &w, [&] {
            w.close();
            writesAtClose = f.port.Writes().size();
        });
        if (write) {
            // The starting text tells a write that was never attempted from one that returned an
            // empty result because the window closed.
            QString written = QStringLiteral("not run");
            w.Meter().Talk().Run(Conversation::Origin::Operator, [&] {
                written = w.Meter().Memory().WriteRamData(QStringLiteral("01"), QStringLiteral("01E9"), QStringLiteral("1E"));
            });
            QCOMPARE(written, QString());
        } else {
            w.RunMenu(Command::mnuDeviceSinhronize);
        }
        QVERIFY(w.Ended());
        QVERIFY(writesAtClose > 0);
        // Waits longer than the 30 ms reply delay, so a late reply that set off another command
        // would show up in the count.
        QTest::qWait(50);
        QCOMPARE(f.port.Writes().size(), writesAtClose);
        QVERIFY(!f.port.PortOpen());
        QCOMPARE(f.port.OpenAttempts(), attempts);
        QVERIFY(f.dialogs.messages.isEmpty());
    }

    // Exit never opens a port that was closed during its pause.
    void exitDoesNotReopenAPortClosedDuringItsPause()
    {
        WindowFixture f;
        frmTerminal &w = f.Start();
        Timing::SettlePauseMs = 60;
        const int attempts = f.port.OpenAttempts();
        // The port entry toggles, so at 20 ms it closes the open port, well inside the 60 ms pause
        // that Exit is waiting out. An unchanged number of open attempts shows that Exit did not
        // open it again to finish.
        QTimer::singleShot(20, &w, [&] { w.RunMenu(Command::mnuOpen); });
        w.RunMenu(Command::mnuFileExit);
        QVERIFY(w.Ended());
        QVERIFY(!f.port.PortOpen());
        QCOMPARE(f.port.OpenAttempts(), attempts);
    }

    void theConfirmationsDoNothingOnNo_data()
    {
        QTest::addColumn<Command>("menu");
        QTest::addColumn<QString>("question");
        QTest::newRow("download") << Command::mnuOALF << "  Do you want to Save Flow Memory Log into the File?  ";
        QTest::newRow("export") << Command::mnuOptionsMemExport << "  Do you want to Save Configuration Table into the File?  ";
        QTest::newRow("import") << Command::mnuOptionsMemImport
                                << "WARNING: Proceeding with this may cause loosing of the Calibration Data!\r"
                                   "   Do you want to Import Configuration Table into the Unit?   ";
    }
    void theConfirmationsDoNothingOnNo()
    {
        QFETCH(Command, menu);
        QFETCH(QString, question);
        WindowFixture f;
        frmTerminal &w = f.Start();
        // Drops the start-up traffic, so the empty list at the end means the refused command
        // itself sent nothing.
        f.port.ClearWrites();
        w.RunMenu(menu); // the scripted operator takes the default answer, No
        QCOMPARE(f.dialogs.Texts(), QStringList{question});
        const OperatorDialogs::Message &box = f.dialogs.messages.last();
        QCOMPARE(box.title, QStringLiteral("System Monitor"));
        QCOMPARE(box.icon, OperatorDialogs::Icon::Exclamation);
        QCOMPARE(box.buttons, OperatorDialogs::Buttons::YesNo);
        QCOMPARE(box.defaultAnswer, OperatorDialogs::Answer::No);
        QVERIFY(f.port.Writes().isEmpty());
    }

    void exportAndImportSynchroniseOnYes()
    {
        WindowFixture f;
        frmTerminal &w = f.Start();
        for (Command menu : {Command::mnuOptionsMemExport, Command::mnuOptionsMemImport}) {
            f.port.ClearWrites();
            // The list is replaced, not extended, so each round has exactly one Yes, whatever the
            // round before left over.
            f.dialogs.answers = {OperatorDialogs::Answer::Yes};
            WhenModalShown<QDialog>([](QDialog &) {}); // the export or import dialog, closed at once
            w.RunMenu(menu);
            // The writes are cleared in each round, so the 8 commands are counted for one entry at
            // a time: both entries synchronise in full once the operator agrees.
            QCOMPARE(f.Commands().size(), 8);
        }
    }

    void toolbarButtonsRunTheirEntries()
    {
        WindowFixture f;
        frmTerminal &w = f.Start();
        f.port.ClearWrites();
        w.Button(ToolButton::DialPhoneNumber)->trigger();
        // The same first command as in the start-up connection, which shows that this button runs
        // a synchronisation.
        QCOMPARE(f.Commands().first(), QByteArray("M3002:50010000"));
        w.Button(ToolButton::TransmitTextFile)->trigger();
        QVERIFY(f.Menu(Command::mnuMonitor)->isChecked());
        QVERIFY(!f.Find(QStringLiteral("fraSendR"))->isHidden());
        QCOMPARE(w.State().ComMonitorSetting, 1);
    }

    void portOpenFollowsTheIndicatorAndTheMenu()
    {
        WindowFixture f;
        f.Start();
        // The click goes to whichever image is in front, as an operator's would, and closes the
        // port. The menu entry then opens it again, so both ways have to keep the image, the check
        // mark and the panels in step.
        QTest::mouseClick(indicatorShown(f), Qt::LeftButton);
        QVERIFY(!f.port.PortOpen());
        QVERIFY(!connectedShown(f));
        QVERIFY(!f.Menu(Command::mnuOpen)->isChecked());
        QVERIFY(!f.Button(ToolButton::TransmitTextFile)->isEnabled());
        QCOMPARE(f.Panel(StatusPanel::Settings), QStringLiteral("Settings: "));
        QCOMPARE(f.Panel(StatusPanel::ConnectTime), QString());
        f.Menu(Command::mnuOpen)->trigger();
        QVERIFY(f.port.PortOpen());
        QVERIFY(f.Menu(Command::mnuOpen)->isChecked());
        QVERIFY(connectedShown(f));
    }

    void receivedTextReachesTheTerminalAndTheMonitor()
    {
        WindowFixture f;
        frmTerminal &w = f.Start();
        // The monitor keeps the last exchange of the start-up: the last command sent, and a reply
        // of four characters.
        QCOMPARE(f.Find<QLabel>(QStringLiteral("lblTr"))->text(), QStringLiteral("M3002:0201FE00"));
        QCOMPARE(f.Find<QLineEdit>(QStringLiteral("txtRs"))->text().size(), 4);
        // The backspace takes away the B before the C arrives, and CR LF becomes one line end, so
        // "AB\bC\r\n" must read as "AC\n". It arrives while the terminal pane is still hidden and
        // must not be lost.
        f.port.InjectText(QByteArrayLiteral("AB\bC\r\n"));
        // The pane is brought up to date once it is shown.
        w.RunMenu(Command::mnuStart);
        QTRY_VERIFY(f.Find<QPlainTextEdit>(QStringLiteral("txtTerm"))->toPlainText().endsWith(QStringLiteral("AC\n")));
    }
};

// Supplies main with the application object that widgets need. The moc output is included below it
// because a Q_OBJECT class declared in a .cpp file needs its generated code in the same unit,
// after the class.
QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
