// MEM Export, MEM Import and Compare with Table File against the in-process simulated
// meter, the commands built on their own into the bare shell: the confirmation, the
// synchronisation, the dialogs as the operator sees them, and how an upload ends
// (saved, silent meter, lost device, the dialog closed) with the synchronisation that
// follows. In the main window: the choosers beside another feature's, and the
// window closed during the writes.

#include "ConfigFixture.h"
#include "TestShell.h"
#include "WhenShown.h"
#include "WindowFixture.h"
#include "common/FileSave.h"
#include "configfile/ui/ConfigFileInstall.h"
#include "configfile/ui/TableBox.h"
#include "configfile/ui/frmCompare.h"
#include "configfile/ui/frmExportE.h"
#include "configfile/ui/frmImportE.h"

#include <QGroupBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>

namespace {

// Compared character for character, so the blanks at both ends, the \r and the empty brackets are
// part of what is checked.
const QString ExportQuestion = QStringLiteral("  Do you want to Save Configuration Table into the File?  ");
const QString ImportQuestion = QStringLiteral("WARNING: Proceeding with this may cause loosing of the Calibration Data!\r"
                                              "   Do you want to Import Configuration Table into the Unit?   ");
const QString Saved = QStringLiteral("EEPROM Table has been Saved. Click OK.");
const QString Terminated = QStringLiteral("Communication Error! EEPROM Table Writing is terminated!\r"
                                          "Check connection and try again!   []");
const QString NotVerified = QStringLiteral("Communication ERROR. Can not verify\r data in RAM");
// Stands for a synchronisation on the wire: the tests tell whether one ran before or after the
// writes by where this command lies among the M3000: commands.
const QString BlockRead = QStringLiteral("M3002:50010000");

// Arguments are address, byte count and value. These six settings are what the compare tests count
// on: another setting changed here would alter the list of differing rows and the "2 of 6" in the
// cancel message.
void OtherSettings(MeterModel &m)
{
    m.SetValue(0x0100, 1, 7);
    m.SetValue(0x0105, 4, 5000);
    m.SetValue(0x0118, 4, 123456);
    m.SetValue(0x012D, 2, 150);
    m.SetValue(0x0170, 4, 1000000);
    m.SetBytes(0x01E5, QByteArray("KG\0", 3));
}

// Commands end in the byte 1A on the wire. Splitting there leaves an empty piece behind the last
// terminator, which is dropped, so last() gives the last command and not a blank.
QStringList Wire(const FakeSerialComponent &port)
{
    QStringList commands;
    for (const QByteArray &part : port.Written().split('\x1A'))
        if (const QByteArray command = part.trimmed(); !command.isEmpty()) commands.append(QString::fromLatin1(command));
    return commands;
}

// What the commands are tried against: a table file exported from a meter set up
// otherwise, beside the meter the commands talk to.
struct TableFile
{
    // The source meter is a member and so is fully set up before this body asks it for its export.
    // The file is closed when the local QFile goes, before a test opens it by path.
    explicit TableFile(const QString &folder) : path(QDir(folder).filePath(QStringLiteral("other.epr")))
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) file.write(source.Exported());
    }
    // Kept alive beside the file, so that a test can compare what reached the other meter with the
    // region it was exported from.
    SyncedMeter source{OtherSettings};
    QString path;
};

// What the import dialog showed before its upload.
struct ImportSeen
{
    // MEM Import answered Yes; `drive` runs in the dialog once the file is open and
    // Up Load clicked, and the dialog is awaited until it closes.
    void Import(Shell &shell, ScriptedDialogs &dialogs, const QString &tableFile,
                const std::function<void(frmImportE &)> &whileUploading)
    {
        dialogs.answers = {OperatorDialogs::Answer::Yes};
        dialogs.openPaths = {tableFile};
        // Armed before the menu command, so that the callback is already waiting when the dialog
        // appears. The callback holds its own copy of whileUploading and writes its findings into
        // this object, which has to outlive the dialog.
        WhenModalShown<frmImportE>([this, whileUploading](frmImportE &dialog) {
            caption = dialog.windowTitle();
            // Read before Open is clicked: the import test expects both the table and the progress
            // bar to be hidden in a fresh dialog.
            tableHidden = dialog.Text1->isHidden();
            progressHidden = dialog.ProgBar1->isHidden();
            dialog.cmdOpen->click();
            tableText = dialog.Text1->toPlainText();
            // Runs with the file open but before Up Load is clicked, so that connections made here
            // catch the first progress report and a meter fault set here counts from the first
            // record.
            if (whileUploading) whileUploading(dialog);
            dialog.cmdUpload->click();
            // The dialog closing is the sign that the upload ended, however it ended. A timeout
            // only warns here; the checks in the calling test then decide.
            if (!QTest::qWaitFor([&dialog] { return !dialog.isVisible(); }, 20000)) qWarning("the upload did not end");
        });
        shell.RunMenu(Command::mnuOptionsMemImport);
    }

    QString caption;
    QString tableText;
    bool tableHidden = false;
    bool progressHidden = false;
};

// The configuration table commands on their own in the bare shell, after a
// synchronisation.
struct ConfigShell : ShellFixture
{
    // The commands are installed before the shell opens. The first synchronisation is done here
    // and its traffic and messages are thrown away, so that Wire() and Texts() hold only what the
    // test itself causes and can be compared whole.
    ConfigShell()
    {
        ConfigFileInstall::Install(shell, meter, state);
        Open();
        sync.SynchronizeDevice();
        port.ClearWrites();
        dialogs.messages.clear();
    }

    // The :: reaches the free function, which this member of the same name would otherwise hide.
    QStringList Wire() const { return ::Wire(port); }
    // One M3000: command goes out for each record, so this is the number of records sent, whether
    // or not the meter answered them.
    int Writes() const { return static_cast<int>(Wire().filter(QStringLiteral("M3000:")).size()); }
    void Import(const std::function<void(frmImportE &)> &whileUploading = {})
    {
        seen.Import(shell, dialogs, tableFile, whileUploading);
    }

    // The order of these members matters: the table writes its file into dir while it is being
    // built, and tableFile and source are then taken from the table.
    QTemporaryDir dir;
    TableFile table{dir.path()};
    QString tableFile = table.path;
    SyncedMeter &source = table.source;
    ImportSeen seen;
};

// The main window started, the same table file beside it.
struct ConfigWindow : WindowFixture
{
    // Start() brings its own traffic and messages; they are cleared so that a test sees only what
    // follows the start.
    ConfigWindow()
    {
        Start();
        port.ClearWrites();
        dialogs.messages.clear();
    }

    QStringList Wire() const { return ::Wire(port); }
    int Writes() const { return static_cast<int>(Wire().filter(QStringLiteral("M3000:")).size()); }
    void Import(const std::function<void(frmImportE &)> &whileUploading = {})
    {
        seen.Import(*window, dialogs, tableFile, whileUploading);
    }

    // The folder comes from the base fixture, which is complete before this member is built.
    TableFile table{dir.path()};
    QString tableFile = table.path;
    ImportSeen seen;
};

} // namespace

class TestConfigDialogs : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this before each test function and again before each data row.
    void init() { ShortenIntervals(); }

    void exportSynchronisesShowsAndSaves();
    void exportSaveFailureKeepsTheDialog();
    void choosersStartWhereTheKindWasLastChosen();
    void answeringNoDoesNothing();
    void importWritesAndSynchronisesAfterwards();
    void importMeterSilentAtRecord5();
    void importDeviceLost();
    void importDialogClosedDuringUpload_data();
    void importDialogClosedDuringUpload();
    void windowClosedDuringUpload();
    void importAskedDuringARoutineOpensAfterIt();
    void compareWritesTheDifferencesFromTheMenu();
    void compareDialogClosedDuringTheWrites();
    void compareWindowClosedDuringTheWrites();
};

// The operator's path through MEM Export: question answered, table shown read-only, saved under
// the chosen name. No write may reach the meter, and the dialog closes by itself after the save,
// since nothing here clicks Cancel.
void TestConfigDialogs::exportSynchronisesShowsAndSaves()
{
    ConfigShell f;
    f.port.Meter().SetValue(0x0100, 1, 5); // changed since the start-up: the export synchronises first
    const QString path = f.dir.filePath(QStringLiteral("saved.epr"));
    f.dialogs.answers = {OperatorDialogs::Answer::Yes};
    f.dialogs.savePaths = {path};
    QString caption, frame, firstLine, afterKeys;
    bool readOnly = false;
    WhenModalShown<frmExportE>([&](frmExportE &dialog) {
        caption = dialog.windowTitle();
        frame = dialog.Frame1->title();
        firstLine = dialog.Text1->toPlainText().section(u'\n', 0, 0);
        readOnly = dialog.Text1->isReadOnly();
        // The keys go straight to the table: letters, Enter and Delete must neither change its
        // text nor set off a button of the dialog.
        dialog.Text1->setFocus();
        QTest::keyClicks(dialog.Text1, QStringLiteral("abc"));
        QTest::keyClick(dialog.Text1, Qt::Key_Return);
        QTest::keyClick(dialog.Text1, Qt::Key_Delete);
        afterKeys = dialog.Text1->toPlainText();
        QVERIFY(dialog.isVisible()); // Enter did not press Save
        // The table text has \r\n line ends while the text widget gives back \n, so they are made
        // alike before comparing.
        QCOMPARE(afterKeys, QString(dialog.Export().TableText()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        dialog.cmdSave->click();
    });
    f.shell.RunMenu(Command::mnuOptionsMemExport);

    QCOMPARE(caption, QStringLiteral("Export  EEPROM to File"));
    QCOMPARE(frame, QStringLiteral("Table Values"));
    QVERIFY(readOnly);
    // Record 0 at address 0100, one byte, 05 in hex and 5 in decimal: the value set in the meter
    // after the start-up, which the table can only show if it was read anew.
    QCOMPARE(firstLine, QStringLiteral("0      0100    01    05    5"));
    QCOMPARE(f.Wire().first(), BlockRead);
    QCOMPARE(f.Writes(), 0);
    QCOMPARE(f.dialogs.Texts(), (QStringList{ExportQuestion, QStringLiteral("Configuration Table has been Saved. Click OK.")}));
    QCOMPARE(f.dialogs.fileRequests.size(), 1);
    QCOMPARE(f.dialogs.fileRequests[0].title, QStringLiteral("Save Configuration Table to the File"));
    QCOMPARE(f.dialogs.fileRequests[0].filter, QStringLiteral("EEPROM Files (*.EPR)|*.epr|All Files (*.*)|*.*"));
    // Only the end of the path is compared, because the proposed folder depends on the machine.
    QVERIFY(f.dialogs.fileRequests[0].proposedPath.endsWith(QStringLiteral("/kvn000001.epr")));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The saved bytes must be those of a table built from the program's own copy of the meter,
    // which the export has just synchronised.
    QCOMPARE(file.readAll(), ConfigTableFile::Write(ConfigTable::Build(f.state)));
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

// Two saves that come to nothing, first a path that cannot be created and then an empty path for a
// cancelled chooser. Each has to leave the dialog open so that the operator can try again.
void TestConfigDialogs::exportSaveFailureKeepsTheDialog()
{
    ConfigShell f;
    f.dialogs.answers = {OperatorDialogs::Answer::Yes};
    // Below a plain file: the system cannot create it.
    f.dialogs.savePaths = {f.tableFile + QStringLiteral("/inside.epr"), QString()};
    bool openAfterFailure = false, openAfterCancel = false;
    WhenModalShown<frmExportE>([&](frmExportE &dialog) {
        dialog.cmdSave->click();
        openAfterFailure = dialog.isVisible();
        dialog.cmdSave->click(); // the file dialog cancelled
        openAfterCancel = dialog.isVisible();
        // Neither save closed the dialog, so it is closed here to let the menu command end.
        dialog.cmdCancel->click();
    });
    f.shell.RunMenu(Command::mnuOptionsMemExport);
    QVERIFY(openAfterFailure);
    QVERIFY(openAfterCancel);
    // The export question and one failure message; the cancelled chooser adds none.
    QCOMPARE(f.dialogs.messages.size(), 2);
    QCOMPARE(f.dialogs.messages[1].icon, OperatorDialogs::Icon::Exclamation);
    QCOMPARE(f.dialogs.messages[1].title, OperatorDialogs::ApplicationTitle());
    QVERIFY(!QFile::exists(f.tableFile + QStringLiteral("/inside.epr")));
}

// The export saved into a folder of the operator's: the Status panel names the file,
// and the next chooser for a table (export or import) starts there, while another
// kind of file still starts in the documents folder.
void TestConfigDialogs::choosersStartWhereTheKindWasLastChosen()
{
    ConfigWindow f;
    QVERIFY(QDir(f.dir.path()).mkpath(QStringLiteral("site 4")));
    const QString path = f.dir.filePath(QStringLiteral("site 4/saved.epr"));
    f.dialogs.answers = {OperatorDialogs::Answer::Yes};
    f.dialogs.savePaths = {path};
    QString statusAfterSave;
    WhenModalShown<frmExportE>([&](frmExportE &dialog) {
        dialog.cmdSave->click();
        // Read inside the callback, directly after the save, before anything later can replace the
        // status text.
        statusAfterSave = f.Panel(StatusPanel::Status);
    });
    f.window->RunMenu(Command::mnuOptionsMemExport);
    QCOMPARE(statusAfterSave, QStringLiteral("Status: Saved ") + path);
    // Nothing has been chosen yet at this point, so the first chooser starts in the general folder
    // and not beside the program.
    QCOMPARE(f.dialogs.fileRequests.first().proposedPath,
             QDir(FileSave::ProposedFolder()).filePath(QStringLiteral("kvn000001.epr")));
    QVERIFY(!f.dialogs.fileRequests.first().proposedPath.startsWith(QCoreApplication::applicationDirPath()));

    f.dialogs.answers = {OperatorDialogs::Answer::Yes};
    WhenModalShown<frmImportE>([&](frmImportE &dialog) {
        // No open path is scripted, so the chooser counts as cancelled, but the folder it proposed
        // is recorded all the same.
        dialog.cmdOpen->click(); // cancelled
        dialog.cmdCancel->click();
    });
    f.window->RunMenu(Command::mnuOptionsMemImport);
    // The folder comes from the export's save, although this chooser opens a file: both commands
    // deal with the same kind of file.
    QCOMPARE(f.dialogs.fileRequests.last().proposedPath, f.dir.filePath(QStringLiteral("site 4/*.epr")));

    f.window->RunMenu(Command::mnuFileALogO); // cancelled
    QCOMPARE(f.dialogs.fileRequests.last().proposedPath,
             QDir(FileSave::ProposedFolder()).filePath(QStringLiteral("My_ALog1.log")));
}

// Both commands ask before doing anything, so No has to end them without a dialog, a further
// message or a command to the meter.
void TestConfigDialogs::answeringNoDoesNothing()
{
    ConfigShell f;
    f.dialogs.answers = {OperatorDialogs::Answer::No, OperatorDialogs::Answer::No};
    f.shell.RunMenu(Command::mnuOptionsMemExport);
    f.shell.RunMenu(Command::mnuOptionsMemImport);
    QCOMPARE(f.dialogs.Texts(), (QStringList{ExportQuestion, ImportQuestion}));
    QCOMPARE(f.dialogs.messages[1].buttons, OperatorDialogs::Buttons::YesNo);
    // The import overwrites the meter's settings, so a careless Enter must mean No.
    QCOMPARE(f.dialogs.messages[1].defaultAnswer, OperatorDialogs::Answer::No);
    QCOMPARE(f.dialogs.messages[1].icon, OperatorDialogs::Icon::Exclamation);
    // Gives a command that was merely queued time to reach the wire before the wire is found
    // empty.
    QTest::qWait(50);
    QVERIFY(f.Wire().isEmpty());
}

void TestConfigDialogs::importWritesAndSynchronisesAfterwards()
{
    ConfigShell f;
    QList<int> progress;
    bool buttonsOff = true, barShown = true;
    f.Import([&](frmImportE &dialog) {
        // The dialog is the context object, so the connection ends with it and the slot cannot run
        // on a dialog that is gone.
        connect(&dialog.Import().Upload(), &ConfigUpload::Progress, &dialog, [&, d = &dialog](int written) {
            progress.append(d->ProgBar1->value());
            // The bar has to show the new count already when this slot runs, not one report later.
            QCOMPARE(written, d->ProgBar1->value());
            // Cancel stays at hand to stop the upload; the other buttons wait for its end.
            buttonsOff = buttonsOff && !d->cmdOpen->isEnabled() && !d->cmdUpload->isEnabled() && d->cmdCancel->isEnabled();
            barShown = barShown && d->ProgBar1->isVisible();
        });
    });
    QCOMPARE(f.seen.caption, QStringLiteral("Import EEPROM"));
    QVERIFY(f.seen.tableHidden);
    QVERIFY(f.seen.progressHidden);
    QVERIFY(f.seen.tableText.startsWith(QStringLiteral("0     0100   01   07   7\n")));
    // One report more than there are records, the last of them with the full count.
    QCOMPARE(progress.size(), ConfigTable::UploadCount + 1);
    QCOMPARE(progress.last(), ConfigTable::UploadCount);
    QVERIFY(buttonsOff);
    QVERIFY(barShown);
    // Nothing but the question and the success message: the synchronisation that follows reports
    // nothing when it goes well.
    QCOMPARE(f.dialogs.Texts(), (QStringList{ImportQuestion, Saved}));
    QCOMPARE(f.state.LastOpenedPath, f.tableFile);
    // The synchronisation after the dialog: the copy shows what was written.
    QVERIFY(QTest::qWaitFor([&] { return f.state.Device.MeasureInterval == 7; }, 5000));
    const QStringList wire = f.Wire();
    QCOMPARE(f.Writes(), ConfigTable::UploadCount);
    // The last block read must come after the last write. The pattern has to match a whole
    // command, hence the .* at its end.
    QVERIFY(wire.lastIndexOf(BlockRead) > wire.lastIndexOf(QRegularExpression(QStringLiteral("M3000:.*"))));
    QCOMPARE(f.state.Device.ScaleFactor, 123456);
    QCOMPARE(f.state.Device.AFCorrection, 150);
}

void TestConfigDialogs::importMeterSilentAtRecord5()
{
    ConfigShell f;
    // Each record costs the meter two commands. Counted from just before the upload, 2 * 5 = 10
    // answered commands let records 0 to 4 through, and the write of record 5 meets silence.
    f.Import([&](frmImportE &) { f.port.Meter().faults().silentAfter = f.port.Meter().CommandCount() + 2 * 5; });
    // Records 0 to 4 must stand in the meter exactly as in the one the file came from: an upload
    // broken off keeps what was already written.
    for (int k = 0; k < 5; ++k) QCOMPARE(f.port.Meter().Bytes(
        DeviceParameterMap::Info(ConfigTable::LayoutParam(k)).address,
        DeviceParameterMap::Info(ConfigTable::LayoutParam(k)).bytes), f.source.Region(k));
    // Five answered writes and the sixth that got no answer; nothing is sent for the records after
    // it.
    QCOMPARE(f.Writes(), 6);
    const QStringList texts = f.dialogs.Texts();
    const qsizetype terminated = texts.indexOf(Terminated);
    // Above zero and not merely found, because the message before it is looked at next.
    QVERIFY(terminated > 0);
    QCOMPARE(texts[terminated - 1], NotVerified);
    // Then the synchronisation, which finds the meter silent as well.
    QVERIFY(QTest::qWaitFor([&] {
        return f.dialogs.Texts().last().endsWith(QStringLiteral(" Can not get device configuration data!"));
    }, 5000));
    // Its block read waits behind the marker the silent meter leaves unanswered.
    QCOMPARE(f.Wire().last(), QStringLiteral("M3002:07010000"));
    // The synchronisation that fails afterwards must not tell the operator about the upload a
    // second time.
    QCOMPARE(f.dialogs.Count(Terminated), 1);
}

void TestConfigDialogs::importDeviceLost()
{
    ConfigShell f;
    // Taken before the loss, so that a later attempt to open the port again would show as a higher
    // count.
    const int attempts = f.port.OpenAttempts();
    f.Import([&](frmImportE &dialog) {
        connect(&dialog.Import().Upload(), &ConfigUpload::Progress, &dialog, [&](int written) {
            if (written == 3) f.port.LoseDevice();
        });
    });
    // Leaves time for a wrongly started synchronisation or a second message to appear before the
    // checks.
    QTest::qWait(100);
    // The loss is told once; the dialog closed and nothing more went out, nor was the
    // port opened again for the synchronisation.
    QCOMPARE(f.dialogs.messages.size(), 2);
    QCOMPARE(f.dialogs.Texts().first(), ImportQuestion);
    QVERIFY(!f.Wire().contains(BlockRead));
    QVERIFY(!f.port.PortOpen());
    QCOMPARE(f.port.OpenAttempts(), attempts);
}

void TestConfigDialogs::importDialogClosedDuringUpload_data()
{
    // Closing the dialog and clicking Cancel are two ways to the same end, so both rows share the
    // same expectations.
    QTest::addColumn<bool>("byCancelButton");
    QTest::newRow("the dialog closed") << false;
    QTest::newRow("Cancel clicked") << true;
}

void TestConfigDialogs::importDialogClosedDuringUpload()
{
    QFETCH(bool, byCancelButton);
    ConfigShell f;
    f.Import([&](frmImportE &dialog) {
        connect(&dialog.Import().Upload(), &ConfigUpload::Progress, &dialog, [d = &dialog, byCancelButton](int written) {
            if (written != 2) return;
            // The close is put off to the event loop, so that it comes as an operator's click
            // would and not from within the upload's own signal.
            QTimer::singleShot(0, d, [d, byCancelButton] {
                if (byCancelButton) d->cmdCancel->click();
                else d->reject();
            });
        });
    });
    // The stop takes effect before a third record goes out, and the count in the message agrees
    // with the writes on the wire.
    QCOMPARE(f.Writes(), 2);
    QCOMPARE(f.dialogs.Count(QStringLiteral("EEPROM Table Writing is cancelled!\r Records written: 2 of 25.")), 1);
    // The synchronisation after the cancelled upload is waited for by its last command. Its block
    // read is then bound to be on the wire, which was cleared after the start-up.
    QVERIFY(QTest::qWaitFor([&] { return f.Wire().last() == QStringLiteral("M3002:0201FE00"); }, 5000));
    QVERIFY(f.Wire().contains(BlockRead));
}

void TestConfigDialogs::windowClosedDuringUpload()
{
    ConfigWindow f;
    int writesAtClose = -1;
    f.Import([&](frmImportE &dialog) {
        connect(&dialog.Import().Upload(), &ConfigUpload::Progress, &dialog, [&](int written) {
            if (written != 3) return;
            // Timed on the window and not on the dialog, since it is the window that is being
            // closed while the modal dialog is still up.
            QTimer::singleShot(0, f.window.get(), [&] {
                f.window->close();
                writesAtClose = f.Writes();
            });
        });
    });
    QVERIFY(f.window->Ended());
    // At least three, because a further record may go out between the third report and the timer.
    QVERIFY(writesAtClose >= 3);
    const qsizetype messages = f.dialogs.messages.size();
    const qsizetype commands = f.Wire().size();
    // Long enough for an outstanding reply to time out several times over, so that a retry, a late
    // message or a synchronisation would be seen in the counts below.
    QTest::qWait(3 * Timing::ReplyTimeoutMs);
    QCOMPARE(f.Writes(), writesAtClose);
    QCOMPARE(f.Wire().size(), commands);
    QCOMPARE(f.dialogs.messages.size(), messages);
    // With the window gone there is neither a cancel message nor a success message, only the
    // question from the beginning.
    QCOMPARE(f.dialogs.Texts(), QStringList{ImportQuestion});
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

void TestConfigDialogs::importAskedDuringARoutineOpensAfterIt()
{
    // MEM Import chosen while the synchronisation waits for the meter: the dialog opens
    // once that routine has ended, and its upload is not held up.
    ConfigShell f;
    f.dialogs.answers = {OperatorDialogs::Answer::Yes};
    f.dialogs.openPaths = {f.tableFile};
    // Starts as true, so that the test fails if the dialog never appears and the callback never
    // corrects it.
    bool syncRunning = false, openedDuringSync = true;
    WhenModalShown<frmImportE>([&](frmImportE &dialog) {
        openedDuringSync = syncRunning;
        dialog.cmdOpen->click();
        dialog.cmdUpload->click();
        QVERIFY(QTest::qWaitFor([&dialog] { return !dialog.isVisible(); }, 20000));
    });
    f.talk.Run(Conversation::Origin::Operator, [&] {
        syncRunning = true;
        // Queued before the synchronisation begins, so that the menu command arrives while
        // SynchronizeDevice() is waiting for the meter and processing events.
        QTimer::singleShot(0, &f.shell, [&] { f.shell.RunMenu(Command::mnuOptionsMemImport); });
        f.sync.SynchronizeDevice();
        syncRunning = false;
    });
    // The import runs after Run() has returned, so its success message is waited for here and not
    // assumed.
    QVERIFY(QTest::qWaitFor([&] { return f.dialogs.Count(Saved) == 1; }, 20000));
    QVERIFY(!openedDuringSync);
    QCOMPARE(f.Writes(), ConfigTable::UploadCount);
    QCOMPARE(f.dialogs.Texts().mid(0, 2), (QStringList{ImportQuestion, Saved}));
}

void TestConfigDialogs::compareWritesTheDifferencesFromTheMenu()
{
    ConfigShell f;
    f.dialogs.openPaths = {f.tableFile};
    // Collects the rows whose mark column holds text, which is how the dialog shows that meter and
    // file differ.
    const auto marked = [](const frmCompare &dialog) {
        QList<int> rows;
        for (int r = 0; r < dialog.tblCompare->rowCount(); ++r)
            if (!dialog.tblCompare->item(r, frmCompare::MarkColumn)->text().isEmpty()) rows.append(r);
        return rows;
    };
    QList<int> before, after;
    QString parameter, meter, file, caption;
    bool writeAfter = true;
    WhenModalShown<frmCompare>([&](frmCompare &dialog) {
        caption = dialog.windowTitle();
        before = marked(dialog);
        parameter = dialog.tblCompare->item(1, frmCompare::ParameterColumn)->text();
        meter = dialog.tblCompare->item(1, frmCompare::MeterColumn)->text();
        file = dialog.tblCompare->item(1, frmCompare::FileColumn)->text();
        dialog.cmdWrite->click();
        // The click only starts the writing; the rest goes on from the event loop, with Close
        // disabled until it has ended.
        QVERIFY(dialog.Compare().Writing());
        QVERIFY(!dialog.cmdClose->isEnabled());
        // The end of the writes is not enough: the synchronisation after them refreshes the table,
        // so the conversation with the meter must be over too before the marks are read again.
        QVERIFY(QTest::qWaitFor([&] { return !dialog.Compare().Writing() && !f.talk.Busy(); }, 20000));
        after = marked(dialog);
        writeAfter = dialog.cmdWrite->isEnabled();
    });
    f.shell.RunMenu(Command::mnuOptionsCompare);
    // The comparison synchronises first and may show its dialog only after RunMenu has returned.
    // Waiting for before to be filled keeps the checks from running ahead of it.
    QVERIFY(QTest::qWaitFor([&] { return !before.isEmpty() && !QApplication::activeModalWidget(); }, 20000));

    QVERIFY(caption.endsWith(f.tableFile.right(40)));
    // One row for each of the six settings in OtherSettings, for instance row 0 for address 0100
    // and row 1 for MaxFlow at 0105.
    const QList<int> differing = {0, 1, 5, 8, 15, 24};
    QCOMPARE(before, differing);
    QCOMPARE(parameter, QStringLiteral("MaxFlow"));
    QCOMPARE(file, QStringLiteral("5000"));
    QVERIFY(meter != file);
    // The differing records and only those went to the meter, in the table's order,
    // and the table shows the meter synchronised afresh.
    const QList<ConfigTableRecord> records = ConfigTableFile::Read(f.source.Exported()).records;
    QStringList expected;
    for (int k : differing)
        expected.append(QStringLiteral("M3000:") + records[k].count + records[k].address + QStringLiteral("00") + records[k].data);
    const QStringList wire = f.Wire();
    QCOMPARE(wire.filter(QStringLiteral("M3000:")), expected);
    QVERIFY(wire.indexOf(BlockRead) < wire.indexOf(expected.first())); // synchronised before comparing
    QVERIFY(wire.lastIndexOf(BlockRead) > wire.lastIndexOf(expected.last()));
    QCOMPARE(after, QList<int>{});
    // With no difference left there is nothing to write, so the button stays off.
    QVERIFY(!writeAfter);
    QCOMPARE(f.state.Device.ScaleFactor, 123456);
}

// Closed after the second of six writes: no further record goes out. The dialog's
// close synchronises afresh; after the window's nothing more is sent or shown.
void TestConfigDialogs::compareDialogClosedDuringTheWrites()
{
    ConfigShell f;
    f.dialogs.openPaths = {f.tableFile};
    // -1 means not closed yet; the waits below use it to tell that the timer has run.
    int writesAtClose = -1;
    WhenModalShown<frmCompare>([&](frmCompare &dialog) {
        connect(&dialog.Compare(), &ConfigCompare::Progress, &dialog, [&, d = &dialog](int written) {
            if (written != 2) return;
            // The shell is the context because it outlives the dialog that the timer closes.
            QTimer::singleShot(0, &f.shell, [&, d] {
                d->reject();
                writesAtClose = f.Writes();
            });
        });
        dialog.cmdWrite->click();
        QVERIFY(QTest::qWaitFor([&] { return writesAtClose >= 0 && !dialog.Compare().Writing(); }, 20000));
        QVERIFY(QTest::qWaitFor([&dialog] { return !dialog.isVisible(); }, 20000));
    });
    f.shell.RunMenu(Command::mnuOptionsCompare);
    QVERIFY(QTest::qWaitFor([&] { return writesAtClose >= 0 && !QApplication::activeModalWidget(); }, 20000));
    QCOMPARE(writesAtClose, 2);
    // The synchronisation after the close must have ended before the wire is read, or its block
    // read could still be missing.
    QVERIFY(QTest::qWaitFor([&] { return !f.talk.Busy(); }, 10000));
    const QStringList wire = f.Wire();
    QCOMPARE(f.Writes(), 2);
    // The comparison asks no question beforehand, so the cancel message is the only one. It counts
    // against the six differing records, not the whole table.
    QCOMPARE(f.dialogs.Texts(), QStringList{QStringLiteral("EEPROM Table Writing is cancelled!\r Records written: 2 of 6.")});
    QVERIFY(wire.lastIndexOf(BlockRead) > wire.lastIndexOf(QRegularExpression(QStringLiteral("^M3000:"))));
}

void TestConfigDialogs::compareWindowClosedDuringTheWrites()
{
    ConfigWindow f;
    f.dialogs.openPaths = {f.tableFile};
    int writesAtClose = -1;
    WhenModalShown<frmCompare>([&](frmCompare &dialog) {
        connect(&dialog.Compare(), &ConfigCompare::Progress, &dialog, [&](int written) {
            if (written != 2) return;
            // Same timing as in the dialog's case, but the window is closed, which has to end the
            // writes without a message or a synchronisation.
            QTimer::singleShot(0, f.window.get(), [&] {
                f.window->close();
                writesAtClose = f.Writes();
            });
        });
        dialog.cmdWrite->click();
        QVERIFY(QTest::qWaitFor([&] { return writesAtClose >= 0 && !dialog.Compare().Writing(); }, 20000));
        // After the window's close the program ends, and the dialog with it.
        dialog.reject();
        QVERIFY(QTest::qWaitFor([&dialog] { return !dialog.isVisible(); }, 20000));
    });
    f.window->RunMenu(Command::mnuOptionsCompare);
    QVERIFY(QTest::qWaitFor([&] { return writesAtClose >= 0 && !QApplication::activeModalWidget(); }, 20000));
    QCOMPARE(writesAtClose, 2);
    QVERIFY(QTest::qWaitFor([&] { return !f.window->Meter().Talk().Busy(); }, 10000));
    const QStringList wire = f.Wire();
    QCOMPARE(f.Writes(), 2);
    QVERIFY(f.window->Ended());
    // The wire noted above must stay as it is for several reply timeouts, which rules out a late
    // retry or synchronisation.
    QTest::qWait(3 * Timing::ReplyTimeoutMs);
    QCOMPARE(f.Wire(), wire);
    QVERIFY(f.dialogs.Texts().isEmpty());
}

// The tests click real widgets, so the main function made here has to set up a full widget
// application.
QTEST_MAIN(TestConfigDialogs)
#include "tst_config_dialogs.moc"
