// Import of a configuration table into the simulated meter: what Open File shows,
// what Up Load refuses before a byte goes out, the round trip between two meters,
// and how the upload ends on a silent meter, a lost device, the link's end, Cancel
// and a busy conversation.

#include "ConfigFixture.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

// Runs the import of a configuration table against a simulated meter and checks what reaches the
// wire, the meter's memory and the operator. A source meter is synchronised and exported to bytes,
// the import fixture saves them as a file and loads it, and Up Load then writes the records one by
// one into a second meter. Each fixture synchronises its meter and clears the transcript and
// messages first, so the counts cover only the test's own steps. Faults and cancels are injected
// from signals raised while the upload runs, which places them at a known record.
Q_DECLARE_METATYPE(MeterSetUp)

namespace {

// These texts are compared in full with the recorded dialogs, so each blank and carriage return in
// them counts.
const QString Saved = QStringLiteral("EEPROM Table has been Saved. Click OK.");
const QString Terminated = QStringLiteral("Communication Error! EEPROM Table Writing is terminated!\r"
                                          "Check connection and try again!   []");
const QString NotVerified = QStringLiteral("Communication ERROR. Can not verify\r data in RAM");

// A meter whose settings differ from the simulator's in every record.
void OtherSettings(MeterModel &m)
{
    // The simulator starts with 15 here, as the first table line in openShowsTheTable shows. A
    // value equal to the simulator's own would make the round trip unable to tell a written record
    // from an untouched one.
    m.SetValue(0x0100, 1, 7);
    m.SetValue(0x0101, 2, 3000);
    m.SetValue(0x0103, 1, 6);
    m.SetValue(0x0104, 1, 2);
    m.SetValue(0x0105, 4, 5000);
    m.SetValue(0x0109, 2, 1);
    m.SetValue(0x010C, 1, 11);
    m.SetValue(0x010D, 4, 3);
    m.SetValue(0x0111, 1, 12);
    m.SetValue(0x0116, 1, 13);
    m.SetValue(0x0118, 4, 123456);
    m.SetValue(0x012D, 2, 150);
    // This is record 25, which the upload never writes. It differs as well, so that the round trip
    // can show that the target kept its own value.
    m.SetValue(0x0130, 2, 333);
    m.SetValue(0x0134, 2, 1500);
    m.SetValue(0x0138, 2, 456);
    m.SetValue(0x013A, 2, 700);
    m.SetValue(0x014C, 1, 20);
    m.SetValue(0x014D, 2, 9);
    m.SetValue(0x0170, 4, 1000000);
    m.SetValue(0x017C, 4, 2500);
    m.SetValue(0x01E4, 1, 8);
    // The explicit length keeps the closing zero byte, since the record is three bytes long.
    m.SetBytes(0x01E5, QByteArray("KG\0", 3));
    m.SetValue(0x01E8, 1, 15);
    m.SetValue(0x01E9, 1, 9);
    m.SetValue(0x01EA, 1, 0x02);
    // The pointer has to be at least 0x100: the refusals below include a table with 0xFF here.
    m.SetValue(0x01FE, 2, 0x1234);
}

// The source meter lives only for this call, so the table never depends on the meter a test
// imports into.
QByteArray Table(const MeterSetUp &setUp = {})
{
    SyncedMeter source(setUp);
    return source.Exported();
}

// A table file with one field of record k changed.
QByteArray TableWith(int k, QString ConfigTableRecord::*field, const QString &text)
{
    // One field is changed through a pointer to member and the rest is written back as exported,
    // so a refusal can only come from that field.
    QList<ConfigTableRecord> records = ConfigTableFile::Read(Table()).records;
    records[k].*field = text;
    return ConfigTableFile::Write(records);
}

} // namespace

class TestConfigImport : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this before each test function and each data row, so a test that needs another
    // interval has to set it in its own body.
    void init() { ShortenIntervals(); }

    void openShowsTheTable();
    void captionGrowsWithEachOpen();
    void openFailures();
    void laterOpenReplacesTheWholeTable();
    void roundTrip_data();
    void roundTrip();
    void refusals_data();
    void refusals();
    void meterSilentAtRecord5();
    void deviceLostMidUpload();
    void linkEndedMidUpload();
    void cancel();
    void waitsForTheConversation();
    void pausesBetweenRecords();
};

void TestConfigImport::openShowsTheTable()
{
    ImportFixture f;
    QVERIFY(!f.import.TableShown());
    QVERIFY(f.Open(Table()));
    QVERIFY(f.import.TableShown());
    QCOMPARE(f.target.f.state.LastOpenedPath, f.import.Path());
    const QStringList lines = f.import.TableText().split(QStringLiteral("\r\n"));
    // The last line ends with a line break too, so splitting gives one empty piece after the 26
    // records.
    QCOMPARE(lines.size(), ConfigTable::RecordCount + 1);
    QCOMPARE(lines[0], QStringLiteral("0     0100   01   0F   15"));
    // The data is the bytes 47 41 00, the letters G and A and a closing zero; the value column
    // shows only the letters.
    QCOMPARE(lines[15], QStringLiteral("15    01E5   03   474100   GA"));
    QCOMPARE(lines[25], QStringLiteral("25    0130   02   0064   100"));

    // A short file still shows 26 lines; the missing records are blank.
    QByteArray shortFile = Table();
    // Cuts the file just before the line of record 2, which leaves records 0 and 1.
    shortFile.truncate(shortFile.indexOf("\"2  \""));
    QVERIFY(f.Open(shortFile));
    const QStringList shortLines = f.import.TableText().split(QStringLiteral("\r\n"));
    QCOMPARE(shortLines.size(), ConfigTable::RecordCount + 1);
    // With all five fields empty only the four gaps of three blanks remain: 4 times 3 is 12.
    QCOMPARE(shortLines[2], QString(12, u' '));
    QVERIFY(f.target.Commands().isEmpty());
}

void TestConfigImport::captionGrowsWithEachOpen()
{
    ImportFixture f;
    QCOMPARE(f.import.Caption(), QStringLiteral("Import EEPROM"));
    QSignalSpy captions(&f.import, &ConfigImport::CaptionChanged);
    // The name is filled up so that the folder, the slash, the letters and the four characters of
    // ".epr" make a path of 60. This needs a temporary folder whose path has at most 55
    // characters.
    const QString name = QString(60 - f.dir.path().size() - 1 - 4, u'n') + QStringLiteral(".epr");
    QVERIFY(f.Open(Table(), name));
    QCOMPARE(f.import.Path().size(), 60);
    // The caption takes only the last 25 characters of the path.
    const QString first = QStringLiteral("Import EEPROM ...") + f.import.Path().right(25);
    QCOMPARE(f.import.Caption(), first);
    QVERIFY(f.Open(Table(), QStringLiteral("b.epr")));
    const QString second = f.import.Path().size() < 25 ? f.import.Path() : f.import.Path().right(25);
    // A second open adds to the caption instead of replacing the first file's part.
    QCOMPARE(f.import.Caption(), first + QStringLiteral(" ...") + second);
    QCOMPARE(captions.size(), 2);
}

void TestConfigImport::openFailures()
{
    ImportFixture f;
    // A good table is loaded first, so that the failures below have a caption, text and path they
    // must leave alone.
    QVERIFY(f.Open(Table()));
    const QString caption = f.import.Caption();
    const QString text = f.import.TableText();
    const QString path = f.import.Path();

    // A file that is not there: the system's description, nothing changed.
    QVERIFY(!f.import.Load(f.dir.filePath(QStringLiteral("missing.epr"))));
    QCOMPARE(f.target.f.dialogs.messages.size(), 1);
    const OperatorDialogs::Message error = f.target.f.dialogs.messages.first();
    QCOMPARE(error.icon, OperatorDialogs::Icon::Exclamation);
    QCOMPARE(error.title, OperatorDialogs::ApplicationTitle());
    QVERIFY(!error.text.isEmpty());
    // A folder, and a file far too large for a table.
    QVERIFY(!f.import.Load(f.dir.path()));
    // One byte above the limit. Open would also return false if the file could not be written, so
    // the message count below is what shows that Load refused it.
    QVERIFY(!f.Open(QByteArray(ConfigImport::MaxFileBytes + 1, ' '), QStringLiteral("huge.epr")));
    QCOMPARE(f.target.f.dialogs.messages.size(), 3);
    QCOMPARE(f.import.Caption(), caption);
    QCOMPARE(f.import.TableText(), text);
    QCOMPARE(f.import.Path(), path);
    QCOMPARE(f.target.f.state.LastOpenedPath, path);

    // The file dialog cancelled: nothing read.
    f.import.OpenFile();
    QCOMPARE(f.target.f.dialogs.fileRequests.size(), 1);
    const OperatorDialogs::FileRequest request = f.target.f.dialogs.fileRequests.first();
    QCOMPARE(request.title, QStringLiteral("Open Configuration Table File"));
    QCOMPARE(request.filter, QStringLiteral("EEPROM Files (*.EPR)|*.epr|All Files (*.*)|*.*"));
    QVERIFY(request.proposedPath.endsWith(QStringLiteral("/*.epr")));
    QCOMPARE(f.import.Caption(), caption);
}

void TestConfigImport::laterOpenReplacesTheWholeTable()
{
    // A 24-record file opened after a whole one is refused: the records it lacks are
    // not taken from the earlier file.
    ImportFixture f;
    QVERIFY(f.Open(Table()));
    QList<ConfigTableRecord> records = ConfigTableFile::Read(Table()).records;
    records.resize(24);
    // Load accepts a short table; whether it is complete is checked at Up Load.
    QVERIFY(f.Open(ConfigTableFile::Write(records), QStringLiteral("short.epr")));
    QCOMPARE(f.import.Records().size(), 24);
    f.UpLoad();
    QCOMPARE(f.target.WriteCount(), 0);
    QVERIFY(f.target.f.dialogs.Texts().last().contains(QStringLiteral("Record 24 is missing")));
}

void TestConfigImport::roundTrip_data()
{
    QTest::addColumn<int>("sourceAF");
    QTest::addColumn<int>("targetAF");
    QTest::addColumn<bool>("record24Written");
    // The target's AF alone decides about record 24: a meter holding 202 keeps it and one holding
    // 100 takes the file's, whatever the source had.
    QTest::newRow("target in TenthsMode keeps its AF") << 150 << 202 << false;
    QTest::newRow("target in whole litres takes the AF") << 150 << 100 << true;
    QTest::newRow("tenths table into a whole-litre meter") << 202 << 100 << true;
    QTest::newRow("tenths table into a tenths meter") << 202 << 202 << false;
}

void TestConfigImport::roundTrip()
{
    QFETCH(int, sourceAF);
    QFETCH(int, targetAF);
    QFETCH(bool, record24Written);
    SyncedMeter source([sourceAF](MeterModel &m) {
        OtherSettings(m);
        // Has to follow OtherSettings, which sets the same address to 150.
        m.SetValue(0x012D, 2, sourceAF);
    });
    ImportFixture f([targetAF](MeterModel &m) { m.SetValue(0x012D, 2, targetAF); });
    const QByteArray targetBF = f.target.Region(25);
    QVERIFY(source.Region(25) != targetBF);
    // Equal bytes after the upload prove a write only if they differed before. Record 24 is
    // excepted because in the last row both meters hold 202.
    for (int k = 0; k < ConfigTable::UploadCount; ++k) QVERIFY(source.Region(k) != f.target.Region(k) || k == 24);

    QVERIFY(f.Open(source.Exported()));
    QSignalSpy progress(&f.import.Upload(), &ConfigUpload::Progress);
    f.UpLoad();

    // Record 24 is the last one the upload can write, so keeping the meter's AF makes 24 writes
    // instead of 25 and shifts no other record.
    const int written = record24Written ? 25 : 24;
    QCOMPARE(f.import.Upload().Result(), ConfigUpload::Outcome::Saved);
    QCOMPARE(f.import.Upload().Written(), written);
    // One signal more than the records written is expected, and the last one carries the final
    // count.
    QCOMPARE(progress.size(), written + 1);
    QCOMPARE(progress.last().first().toInt(), written);
    for (int k = 0; k < 24; ++k) QCOMPARE(f.target.Region(k), source.Region(k));
    // A kept AF is compared as two bytes: 202 is ca in hexadecimal, padded to 00ca.
    QCOMPARE(f.target.Region(24), record24Written ? source.Region(24) : QByteArray::fromHex(QByteArray::number(targetAF, 16).rightJustified(4, '0')));
    QCOMPARE(f.target.Region(25), targetBF); // shown, never written
    QCOMPARE(f.target.WriteCount(), written);
    // Each record once, in the layout's order, as the file has it.
    const QStringList writes = f.target.Commands().filter(QStringLiteral("M3000:"));
    const QList<ConfigTableRecord> records = ConfigTableFile::Read(source.Exported()).records;
    for (int k = 0; k < written; ++k)
        QCOMPARE(writes[k], QStringLiteral("M3000:") + records[k].count + records[k].address + QStringLiteral("00") + records[k].data);
    QCOMPARE(f.target.f.dialogs.Texts(), QStringList{Saved});
}

void TestConfigImport::refusals_data()
{
    QTest::addColumn<bool>("open");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("names");

    QList<ConfigTableRecord> records = ConfigTableFile::Read(Table()).records;
    records.resize(24);
    const QByteArray records24 = ConfigTableFile::Write(records);
    // The meter is first synchronised normally, then falls silent and is synchronised again. The
    // export after that failed read has records without data.
    SyncedMeter failed;
    failed.SilentAfter(0);
    failed.f.sync.SynchronizeDevice();

    QTest::newRow("empty file") << true << QByteArray() << "Record 0 is missing";
    // The length is right and only the G is wrong, so this row reaches the digit check and not the
    // length check.
    QTest::newRow("non-hex data") << true << TableWith(4, &ConfigTableRecord::data, "00G5") << "Record 4: the data";
    QTest::newRow("wrong length") << true << TableWith(6, &ConfigTableRecord::data, "030") << "Record 6: the data";
    // 013A is an address the meter does have, but not that of record 10: an address must match its
    // own record's place in the layout.
    QTest::newRow("wrong address for its record") << true << TableWith(10, &ConfigTableRecord::address, "013A")
                                                  << "Record 10: the address 013A is not 0138";
    QTest::newRow("wrong count") << true << TableWith(16, &ConfigTableRecord::count, "05") << "Record 16: the count";
    QTest::newRow("24 records") << true << records24 << "Record 24 is missing";
    QTest::newRow("exported after a failed synchronisation") << true << failed.Exported()
                                                             << "Record 0: the data is empty";
    // The pointer is exported with a single 0 in front: 0x100 would give 0100, but 0xFF gives 0FF,
    // three digits that do not make two bytes.
    QTest::newRow("pointer below 0x100") << true << Table([](MeterModel &m) { m.SetValue(0x01FE, 2, 0xFF); })
                                         << "Record 18: the data \"0FF\"";
    QTest::newRow("not a table") << true << QByteArray("hello, world\r\n") << "Record 0: the address";
    // Checked whole: record 25 too, the value column, the last line's end.
    const QByteArray table = Table();
    // Record 25 is never written, yet a fault in it still refuses the whole table.
    QTest::newRow("record 25 garbage") << true << TableWith(25, &ConfigTableRecord::address, "ZZZZ")
                                       << "Record 25: the address \"ZZZZ\"";
    QTest::newRow("25 records") << true << ConfigTableFile::Write(ConfigTableFile::Read(table).records.mid(0, 25))
                                << "Record 25 is missing";
    // Only the value column is changed. The data still says 20, and the two have to agree.
    QTest::newRow("value column disagrees") << true << TableWith(1, &ConfigTableRecord::value, "3000")
                                            << "Record 1: the value \"3000\" is not 20";
    // Drops the closing quote and the line break. The text of the fields is still whole, so only
    // the missing quote shows the cut.
    QTest::newRow("last line cut before its closing quote") << true << table.chopped(3) << "Record 25 is cut short";
    // The last 0064 is the data of record 25, and the cut keeps just its first 0.
    QTest::newRow("last line cut inside its data") << true << table.left(table.lastIndexOf("0064") + 1)
                                                   << "Record 25: the data \"0\"";
    QTest::newRow("Up Load before Open") << false << QByteArray() << "No Configuration Table File has been opened";
}

void TestConfigImport::refusals()
{
    QFETCH(bool, open);
    QFETCH(QByteArray, file);
    QFETCH(QString, names);
    ImportFixture f;
    // Even these files open without complaint; the refusal comes from Up Load.
    if (open) QVERIFY(f.Open(file));
    f.UpLoad();
    QCOMPARE(f.target.WriteCount(), 0);
    // Stricter than the write count: a refused table may not cause even a read.
    QVERIFY(f.target.Commands().isEmpty());
    QCOMPARE(f.target.f.dialogs.messages.size(), 1);
    const QString message = f.target.f.dialogs.Texts().first();
    QVERIFY2(message.contains(names), qPrintable(message));
    QCOMPARE(f.target.f.dialogs.messages.first().title, QStringLiteral("System Monitor"));
    QCOMPARE(f.import.Upload().CurrentState(), ConfigUpload::State::Idle);
}

void TestConfigImport::meterSilentAtRecord5()
{
    SyncedMeter source(OtherSettings);
    ImportFixture f;
    QVERIFY(f.Open(source.Exported()));
    f.target.SilentAfter(2 * 5); // a write and its read-back per record
    f.UpLoad();
    QCOMPARE(f.import.Upload().Result(), ConfigUpload::Outcome::Terminated);
    QCOMPARE(f.import.Upload().Written(), 5);
    for (int k = 0; k < 5; ++k) QCOMPARE(f.target.Region(k), source.Region(k));
    // Record 5 is included: its write went out unanswered and must have left the meter's bytes as
    // they were.
    for (int k = 5; k < ConfigTable::UploadCount; ++k) QVERIFY(f.target.Region(k) != source.Region(k));
    const QStringList texts = f.target.f.dialogs.Texts();
    // Other messages may come first; only the last two and their order are fixed.
    QVERIFY(texts.size() >= 2);
    QCOMPARE(texts.mid(texts.size() - 2), (QStringList{NotVerified, Terminated}));
    // Five writes were answered and the sixth went out to a silent meter, so there is one more
    // write than Written() counts.
    QCOMPARE(f.target.WriteCount(), 6);
    QVERIFY(f.import.SynchronizeAfterwards());
}

void TestConfigImport::deviceLostMidUpload()
{
    ImportFixture f;
    QVERIFY(f.Open(Table(OtherSettings)));
    connect(&f.import.Upload(), &ConfigUpload::Progress, this, [&f](int written) {
        if (written == 3) f.target.f.port.LoseDevice();
    });
    // Taken before the upload, so that the comparison at the end shows that no attempt was made to
    // open the port again.
    const int attempts = f.target.f.port.OpenAttempts();
    f.UpLoad();
    QCOMPARE(f.import.Upload().Result(), ConfigUpload::Outcome::PortLost);
    // The device goes at the third report; at most one more record may be counted before the
    // upload ends.
    QVERIFY(f.import.Upload().Written() >= 3 && f.import.Upload().Written() <= 4);
    // The link's report of the loss is the one message; the port stays closed.
    QCOMPARE(f.target.f.dialogs.messages.size(), 1);
    QVERIFY(!f.target.f.port.PortOpen());
    QCOMPARE(f.target.f.port.OpenAttempts(), attempts);
    QVERIFY(!f.import.SynchronizeAfterwards());
}

void TestConfigImport::linkEndedMidUpload()
{
    ImportFixture f;
    QVERIFY(f.Open(Table(OtherSettings)));
    // Stays -1 until the link has been ended, which also keeps the handler below from ending it
    // twice.
    int writesAtEnd = -1;
    // The window's close: the link ends and every wait with it.
    connect(&f.target.f.link, &LinkTransport::TransmittedTextChanged, this, [&](const QString &command) {
        if (writesAtEnd < 0 && command.startsWith(QStringLiteral("M3002:01010300"))) {
            writesAtEnd = f.target.WriteCount();
            f.target.f.link.End();
            f.target.f.guarded.End();
            EventWait::AbortAll();
        }
    });
    f.UpLoad();
    // AbortAll is called on no fixture object, so its effect would outlast this test and reach the
    // waits of later ones.
    EventWait::Reset();
    QCOMPARE(f.import.Upload().Result(), ConfigUpload::Outcome::Ended);
    QCOMPARE(writesAtEnd, 7); // the response time's write is the seventh
    QCOMPARE(f.target.WriteCount(), writesAtEnd);
    QVERIFY(f.target.f.dialogs.messages.isEmpty());
    // Longer than three pauses and a reply timeout together, so a timer left running would have
    // time to send another write.
    QTest::qWait(3 * Timing::ImportPaceMs + Timing::ReplyTimeoutMs);
    QCOMPARE(f.target.WriteCount(), writesAtEnd);
}

void TestConfigImport::cancel()
{
    // Cancel during a write: the write is finished and counted, nothing follows.
    ImportFixture f;
    QVERIFY(f.Open(Table(OtherSettings)));
    connect(&f.target.f.link, &LinkTransport::TransmittedTextChanged, this, [&f](const QString &command) {
        // Called while the command of the third write is being sent, so that write still has to
        // finish and be counted.
        if (command.startsWith(QStringLiteral("M3000:04010D"))) f.import.Upload().Cancel();
    });
    f.UpLoad();
    QCOMPARE(f.import.Upload().Result(), ConfigUpload::Outcome::Cancelled);
    QCOMPARE(f.import.Upload().Written(), 3);
    QCOMPARE(f.target.WriteCount(), 3);
    QCOMPARE(f.target.f.dialogs.Texts(), QStringList{QStringLiteral("EEPROM Table Writing is cancelled!\r Records written: 3 of 25.")});

    // Cancel during the pause ends at once.
    ImportFixture g;
    QVERIFY(g.Open(Table(OtherSettings)));
    connect(&g.import.Upload(), &ConfigUpload::Progress, this, [&g](int written) {
        // The zero timer lets the Progress handler return first, so Cancel arrives from the event
        // loop during the pause and not from inside the signal.
        if (written == 2) QTimer::singleShot(0, &g.import, [&g] { g.import.Upload().Cancel(); });
    });
    g.UpLoad();
    QCOMPARE(g.import.Upload().Result(), ConfigUpload::Outcome::Cancelled);
    QCOMPARE(g.target.WriteCount(), 2);
}

void TestConfigImport::waitsForTheConversation()
{
    // Up Load while another routine talks to the meter: no record is written until
    // that routine has ended.
    ImportFixture f;
    QVERIFY(f.Open(Table(OtherSettings)));
    f.target.f.talk.Run(Conversation::Origin::Operator, [&f] {
        // Calls the import directly, because the fixture's UpLoad would wait here for an upload
        // that cannot go on until this routine has ended.
        f.import.UpLoad();
        QVERIFY(f.import.Uploading());
        f.target.f.sync.ReadEngUnit();
        f.target.f.sync.ReadTotalizer();
        QCOMPARE(f.target.WriteCount(), 0);
    });
    // Run returns with the upload still under way, so the test has to keep the event loop going
    // until it ends.
    QVERIFY(QTest::qWaitFor([&] { return !f.import.Uploading(); }, 20000));
    QCOMPARE(f.import.Upload().Result(), ConfigUpload::Outcome::Saved);
    const QStringList commands = f.target.Commands();
    QCOMPARE(commands.first(), QStringLiteral("M3002:0101E400"));
    // Searching a string list with a regular expression matches whole entries only, hence the
    // trailing wildcard.
    const qsizetype firstWrite = commands.indexOf(QRegularExpression(QStringLiteral("M3000:.*")));
    // The totalizer's read is the last command checked from the other routine, and the first write
    // has to come after it.
    QVERIFY(firstWrite > commands.indexOf(QStringLiteral("M3002:08017400")));
}

void TestConfigImport::pausesBetweenRecords()
{
    // The meter is given its pace between records: on the meter's side of the line,
    // each record's write starts no sooner than the pace after the previous record's
    // read-back has left (the meter answers in between, so the gap is longer still).
    Timing::ImportPaceMs = 60;
    ImportFixture f;
    QVERIFY(f.Open(Table(OtherSettings)));
    struct Command
    {
        QString text;
        qint64 startNs = 0;
        qint64 endNs = 0;
    };
    QList<Command> commands;
    QString current;
    qint64 startNs = 0;
    QElapsedTimer meterClock;
    meterClock.start();
    // Rebuilds the commands from single characters: the first one that is not a carriage return
    // sets the start time, and 0x1A closes the command and sets its end.
    f.target.f.port.OnWrite = [&](char c) {
        if (c == 0x1A) {
            commands.append({current, startNs, meterClock.nsecsElapsed()});
            current.clear();
        } else if (c != '\r') {
            if (current.isEmpty()) startNs = meterClock.nsecsElapsed();
            current += QLatin1Char(c);
        }
    };
    f.UpLoad();
    // The callback refers to locals declared after f, which are destroyed before it, so it is
    // removed while they still exist.
    f.target.f.port.OnWrite = {};
    QCOMPARE(f.import.Upload().Result(), ConfigUpload::Outcome::Saved);

    int pauses = 0;
    // Starts at the second command, since the first write has no record before it to pause after.
    for (qsizetype i = 1; i < commands.size(); ++i) {
        if (!commands[i].text.startsWith(QStringLiteral("M3000:"))) continue;
        QVERIFY(commands[i - 1].text.startsWith(QStringLiteral("M3002:"))); // the previous record's read-back
        // Nanoseconds to milliseconds. With a pace of 60 the least gap accepted below is 57 ms.
        const double gapMs = (commands[i].startNs - commands[i - 1].endNs) / 1e6;
        // A coarse timer may end up to 5 % early.
        if (gapMs < 0.95 * Timing::ImportPaceMs)
            QFAIL(qPrintable(QStringLiteral("%1 began %2 ms after the previous record").arg(commands[i].text).arg(gapMs)));
        ++pauses;
    }
    // There is a pause only between records, so 25 written records give 24. The count also shows
    // that the loop did not pass by finding nothing to check.
    QCOMPARE(pauses, f.import.Upload().Written() - 1);
}

// The upload's timers and waits need an event loop, which this main provides without any windows.
QTEST_GUILESS_MAIN(TestConfigImport)
#include "tst_config_import.moc"
