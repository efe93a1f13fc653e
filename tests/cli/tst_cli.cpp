// kavrin-cli against the simulated meter as a process of its own, over a real
// pseudo-terminal: what it prints and saves is what the window's core reads and
// saves from the same meter, and its exit status tells what happened.

#include "RealLine.h"
#include "monitor/CsvReadingLog.h"
#include "cli/CliDialogs.h"
#include "cli/MeterSession.h"
#include "ScriptedDialogs.h"
#include "SimulatedMeterProcess.h"
#include "program/AppState.h"
#include "common/GuardedDialogs.h"
#include "configfile/ConfigExport.h"
#include "configfile/ConfigTable.h"
#include "configfile/ConfigTableFile.h"
#include "device/DeviceParameterMap.h"
#include "flowlog/FlowLogDownload.h"
#include "flowlog/FlowLogTable.h"
#include "link/MeterStack.h"
#include "sim/MeterModel.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>

namespace {

// One finished kavrin-cli process. The status stays -1 when the program did not end by itself, so
// it matches none of the statuses 0 to 3 that the tests expect.
struct Result
{
    int status = -1;
    QString out;
    QString err;
    // Empty parts are skipped, so the line end after the last message does not count as a line:
    // "a\n" gives one line, and no output gives none.
    QStringList ErrLines() const { return err.split(u'\n', Qt::SkipEmptyParts); }
};

// A file that cannot be opened reads as empty, just as an empty file does. Two missing files would
// therefore compare equal, which is why the tests that compare two saved files first count the
// line ends in one of them.
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only when the file opened and took all the bytes. Opening truncates an old file, yet a
// caller may pass bytes read from the same path: the argument is complete before this function
// starts.
bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The window's core on the simulator's line: the meter stack it builds, with a
// scripted operator.
struct WindowCore
{
    // The link is set to RS-232 once all the members exist. A test that uses this struct therefore
    // starts the simulator without --rs485.
    explicit WindowCore(const QString &linkPath) : port(PortOnLink(linkPath)) { link.SetInterfaceRS232(true); }
    // The body runs before any member is destroyed, so the link and the port it closes are still
    // there. After that the line is free for the next kavrin-cli process.
    ~WindowCore() { link.ClosePortOnly(); }

    // The synchronisation runs as an operator's conversation. Its outcome is not returned by the
    // run but asked of the sync object afterwards.
    bool Synchronize()
    {
        conversation.Run(Conversation::Origin::Operator, [this] { sync.SynchronizeDevice(); });
        return sync.ConfigKnown();
    }
    // Writes hexadecimal digits to the parameter's own address, with the byte count from the
    // parameter map. The lambda fills a local by reference, so the text returned is what
    // WriteRamData gave back, or a null string if the lambda never ran. A test compares it with
    // the digits it sent.
    QString Write(Param param, const QString &data)
    {
        const ParameterInfo &info = DeviceParameterMap::Info(param);
        QString result;
        conversation.Run(Conversation::Origin::Operator,
                         [&] { result = memory.WriteRamData(info.CountText(), info.AddressText(), data); });
        return result;
    }

    // The order of these members matters. The port, the dialogs and the state are handed to the
    // meter stack by reference, so they stand before it: they are built first and destroyed last.
    // The port is dereferenced there, so it must not be null.
    std::unique_ptr<QtSerialComponent> port;
    ScriptedDialogs dialogs;
    AppState state;
    MeterStack meter{*port, dialogs, state};
    // From here on the members are references to parts of the meter stack. They own nothing and
    // must follow it, since their initialisers call it.
    GuardedDialogs &guarded = meter.Dialogs();
    LinkTransport &link = meter.Link();
    Conversation &conversation = meter.Talk();
    MemoryAccess &memory = meter.Memory();
    DeviceSync &sync = meter.Sync();
};

// The record of a parameter in the configuration table.
int RecordOf(Param param)
{
    // The first record laid out for the parameter, or -1 when the table has none. withData uses
    // the result as an index, so it must be given a parameter that has a record.
    for (int k = 0; k < ConfigTable::RecordCount; ++k)
        if (ConfigTable::LayoutParam(k) == param) return k;
    return -1;
}

} // namespace

// Qt Test calls init and cleanup around each test function and each row of its data, so each
// starts with an empty folder and a simulator of its own. A test then starts the meter with the
// options it needs, runs kavrin-cli one or more times and judges status, output and files. The
// meter's memory lives as long as the simulator process, so what one run writes the next run in
// the same test can read. A test that also opens the line itself does so between runs, not during
// one.
class TestCli : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void infoJsonIsTheSimulatedMemory();
    void exportIsTheWindowsExport();
    void importDryRunWritesNothing();
    void importThenDiffFindsNothing();
    void diffNamesWhatChangedInTheMeter();
    void readJsonHasNumbers();
    void interruptedImportSaysWhatIsInTheMeter();
    void unconfirmedWriteMayBeInTheMeter();
    // A slot whose name ends in _data fills a table of arguments; Qt Test then calls the slot of
    // the same name without that ending once for each row.
    void downloadIsTheWindowsFile_data();
    void downloadIsTheWindowsFile();
    void silentMeterIsOneLineAndStatusOne_data();
    void silentMeterIsOneLineAndStatusOne();
    void otherInterfaceSaysWhy_data();
    void otherInterfaceSaysWhy();
    void usageErrorsAreStatusTwo_data();
    void usageErrorsAreStatusTwo();
    void eachSubcommandHasItsHelp_data();
    void eachSubcommandHasItsHelp();
    void watchPrintsCountRows();
    void watchGoesOnThroughASilentMeter();
    void watchSaysWhyTheOtherInterfaceIsRefused();
    void aPollsReasonIsItsReadsNotThePanels_data();
    void aPollsReasonIsItsReadsNotThePanels();
    void unwritableFileIsStatusThree();
    void outputThatCannotBeWrittenIsStatusThree_data();
    void outputThatCannotBeWrittenIsStatusThree();
    void aReaderThatStopsEarlyEndsTheProgramQuietly();
    void aPathThatIsNoSerialDeviceSaysSo();
    void downloadToAnUnwritablePathReadsNothing();
    void diffNamesRecord25AndDoesNotCountIt();

private:
    // Standard output goes to `output` when one is given.
    Result run(const QStringList &arguments, const QString &output = {});
    QProcess *start(const QStringList &arguments, const QString &output = {});
    QProcessEnvironment environment() const;
    // `script` run by sh with kavrin-cli as $0, `arguments` after it and the
    // simulator's device in $DEVICE.
    QProcess *startShell(const QString &script, const QStringList &arguments);
    bool startMeter(const QStringList &options = {});
    // Only a name inside this test's temporary folder; nothing is created. It needs dir_, so it
    // can be used from init until cleanup.
    QString path(const QString &name) const { return dir_->filePath(name); }
    // The file with one record's data replaced.
    QByteArray withData(const QByteArray &table, Param param, const QString &data);

    // Holds the simulator's link as well as the files of the test, so it has to outlive sim_. The
    // order of these two members gives that on destruction too, since the later one goes first.
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<SimulatedMeterProcess> sim_;
};

void TestCli::init()
{
    ShortenIntervalsForRealLine();
    dir_ = std::make_unique<QTemporaryDir>();
    // Only the object is made here. The simulator process starts with startMeter, so a test can
    // choose its options, or do without a meter altogether.
    sim_ = std::make_unique<SimulatedMeterProcess>(QStringLiteral(KAVRIN_METER_SIM));
}

void TestCli::cleanup()
{
    // The simulator goes first, because its link lies in the folder that is removed next.
    sim_.reset();
    dir_.reset();
}

// The test's options follow the fixed ones. The link is placed in the temporary folder, and
// LinkPath then tells the other helpers where the meter is, so this call comes before any run that
// needs a meter. On false, the simulator's ErrorText has the reason.
bool TestCli::startMeter(const QStringList &options)
{
    return sim_->Start(path(QStringLiteral("meter")), QStringList{QStringLiteral("--baud"), QStringLiteral("115200")} + options);
}

QProcessEnvironment TestCli::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The operator's own bindings are not the test's.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
    // For the scripts of startShell, which name the device themselves. The path is read at the
    // time of the call, so the simulator must already be started.
    env.insert(QStringLiteral("DEVICE"), sim_->LinkPath());
    return env;
}

// With "sh -c", the first argument after the script becomes $0 and the others become "$@", so no
// argument has to be quoted into the script text. Unlike start, this adds no device option and
// sets no parent: the script passes --device, and the caller owns the process.
QProcess *TestCli::startShell(const QString &script, const QStringList &arguments)
{
    auto *shell = new QProcess;
    shell->setProcessEnvironment(environment());
    shell->start(QStringLiteral("sh"), QStringList{QStringLiteral("-c"), script, QStringLiteral(KAVRIN_CLI)} + arguments);
    return shell;
}

// Returns without waiting, for a test that must act while the program runs. The caller deletes the
// process; the parent only takes care of one left over when a failed check returns early.
QProcess *TestCli::start(const QStringList &arguments, const QString &output)
{
    auto *process = new QProcess(this);
    // Has to be set before the start. The output then goes to the file and not to the pipe, so
    // Result::out is empty for such a run.
    if (!output.isEmpty()) process->setStandardOutputFile(output);
    process->setProcessEnvironment(environment());
    QStringList all = arguments;
    // Without a link the program gets only the test's own arguments. This matters because a second
    // --device is a usage error (status 2): a test that passes its own --device must not start the
    // simulator.
    if (!sim_->LinkPath().isEmpty())
        all << QStringLiteral("--device") << sim_->LinkPath() << QStringLiteral("--timeout-ms") << QStringLiteral("1500");
    process->start(QStringLiteral(KAVRIN_CLI), all);
    return process;
}

// Starts the program, waits for its end and takes over all it printed. When this returns the
// process is gone and no longer holds the line, so the next run or a WindowCore can open it.
Result TestCli::run(const QStringList &arguments, const QString &output)
{
    QProcess *process = start(arguments, output);
    Result result;
    // The left side is false after 120 s without an end, and also when the program could not be
    // started; the right side catches a crash. In each of these cases the status stays -1.
    if (!process->waitForFinished(120000) || process->exitStatus() != QProcess::NormalExit) {
        process->kill();
        // Waits for the killed process to be gone, so that its last output can be read below and
        // the object deleted.
        process->waitForFinished();
        result.err = QStringLiteral("kavrin-cli did not end by itself");
    } else {
        result.status = process->exitCode();
    }
    result.out = QString::fromLocal8Bit(process->readAllStandardOutput());
    // Appended, not assigned: the note about a program that did not end stays in front of whatever
    // it printed itself.
    result.err += QString::fromLocal8Bit(process->readAllStandardError());
    delete process;
    return result;
}

// Parses the table, changes the data and the value of one record and writes all the records again,
// so the result differs from the given table in that record alone. The data is given as
// hexadecimal digits, such as "2D" for one byte.
QByteArray TestCli::withData(const QByteArray &table, Param param, const QString &data)
{
    QList<ConfigTableRecord> records = ConfigTableFile::Read(table).records;
    // The value column says what the data stands for, as in any table taken whole.
    records[RecordOf(param)].data = data;
    records[RecordOf(param)].value = ConfigTable::DataValue(RecordOf(param), data);
    return ConfigTableFile::Write(records);
}

// The expected figures come from a MeterModel in this process and not from a second read over the
// line, so an error in reading that the program and the window's core share would show here.
void TestCli::infoJsonIsTheSimulatedMemory()
{
    QVERIFY2(startMeter(), qPrintable(sim_->ErrorText()));
    const Result result = run({QStringLiteral("info"), QStringLiteral("--json")});
    QCOMPARE(result.status, 0);
    QVERIFY2(result.err.isEmpty(), qPrintable(result.err));

    QJsonParseError error;
    const QJsonObject object = QJsonDocument::fromJson(result.out.toUtf8(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    // The size together with the name looked up for each record in the loop leaves no room for a
    // missing entry or for an extra one.
    QCOMPARE(object.size(), ConfigTable::RecordCount);
    const MeterModel fresh; // the simulator starts from the same memory
    for (int k = 0; k < ConfigTable::RecordCount; ++k) {
        const ParameterInfo &info = DeviceParameterMap::Info(ConfigTable::LayoutParam(k));
        const QString name(info.fieldName);
        QVERIFY2(object.contains(name), qPrintable(name));
        const QJsonObject entry = object.value(name).toObject();
        QCOMPARE(entry.value(QStringLiteral("address")).toString(), info.AddressText());
        // Two upper-case digits for each byte at the parameter's address, in the order the bytes
        // have in memory.
        QCOMPARE(entry.value(QStringLiteral("data")).toString(),
                 QString::fromLatin1(fresh.Bytes(info.address, info.bytes).toHex().toUpper()));
        // The pointer and the output flags are shown as hexadecimal, as the table shows them.
        // The other integers are JSON numbers, not texts of digits.
        if (info.IsInteger() && info.id != Param::DataLogPointer && info.id != Param::OutputFlags) {
            QVERIFY2(entry.value(QStringLiteral("value")).isDouble(), qPrintable(name));
            QCOMPARE(entry.value(QStringLiteral("value")).toDouble(), double(fresh.Value(info.address, info.bytes)));
        } else {
            QVERIFY2(entry.value(QStringLiteral("value")).isString(), qPrintable(name));
        }
    }
    QCOMPARE(object.value(QStringLiteral("MaxFlow")).toObject().value(QStringLiteral("unit")).toString(),
             QStringLiteral("Liters/sec"));
    // A caption that tells what the box takes is no unit.
    QCOMPARE(object.value(QStringLiteral("ResponseTime")).toObject().value(QStringLiteral("unit")).toString(), QString());
}

// The program and the window's core each export the same meter, and the two files must agree byte
// for byte.
void TestCli::exportIsTheWindowsExport()
{
    QVERIFY2(startMeter(), qPrintable(sim_->ErrorText()));
    const Result result = run({QStringLiteral("export"), path(QStringLiteral("cli.epr"))});
    QCOMPARE(result.status, 0);

    // Opened only after the run above has ended, since both use the same line. The export takes
    // its data from the state, which the synchronisation has to fill first.
    WindowCore window(sim_->LinkPath());
    QVERIFY(window.Synchronize());
    ConfigExport windowExport(window.state, window.guarded);
    // The scripted operator's answer to the save dialog; it has to be there before Save asks.
    window.dialogs.savePaths = {path(QStringLiteral("window.epr"))};
    QVERIFY(windowExport.Save());

    const QByteArray saved = ReadFile(path(QStringLiteral("cli.epr")));
    // One line for each record. This also rules out that the comparison below passes on two files
    // that are both empty or missing.
    QCOMPARE(saved.count("\r\n"), ConfigTable::RecordCount);
    QCOMPARE(saved, ReadFile(path(QStringLiteral("window.epr"))));
}

// The table is the meter's own export with one byte changed, TimeOut to 2D (45), so exactly one
// record can differ. The test checks the plan as text and as JSON, and then asks the meter itself
// whether anything was written.
void TestCli::importDryRunWritesNothing()
{
    QVERIFY2(startMeter(), qPrintable(sim_->ErrorText()));
    const QString table = path(QStringLiteral("table.epr"));
    QCOMPARE(run({QStringLiteral("export"), table}).status, 0);
    QVERIFY(WriteFile(table, withData(ReadFile(table), Param::TimeOut, QStringLiteral("2D"))));

    const Result dry = run({QStringLiteral("import"), table, QStringLiteral("--dry-run")});
    QCOMPARE(dry.status, 0);
    QVERIFY2(dry.out.contains(QStringLiteral("write 01E9 01 2D TimeOut")), qPrintable(dry.out));
    // The plan names all the records an import would write, not only the one that differs.
    QCOMPARE(dry.out.count(u'\n'), ConfigTable::UploadCount);
    // The one record the meter holds otherwise is marked, with what it holds.
    const QString timeOutValue = QStringLiteral("%1").arg(MeterModel().Value(0x01E9, 1), 2, 16, QLatin1Char('0')).toUpper();
    // The count shows that a single line is marked, and the next check shows that it is the line
    // of TimeOut.
    QCOMPARE(dry.out.count(QStringLiteral("(the meter holds ")), 1);
    QVERIFY2(dry.out.contains(QStringLiteral("write 01E9 01 2D TimeOut  (the meter holds ") + timeOutValue + u')'),
             qPrintable(dry.out));

    const Result dryJson = run({QStringLiteral("import"), table, QStringLiteral("--dry-run"), QStringLiteral("--json")});
    QCOMPARE(dryJson.status, 0);
    const QJsonArray plan = QJsonDocument::fromJson(dryJson.out.toUtf8()).array();
    QCOMPARE(plan.size(), ConfigTable::UploadCount);
    QStringList differing;
    // Collects the names marked as differing. An entry without the mark reads as false, so the
    // list would stay empty if the key were missing, and the comparison below would fail.
    for (const QJsonValue &write : plan)
        if (write.toObject().value(QStringLiteral("differs")).toBool())
            differing << write.toObject().value(QStringLiteral("name")).toString();
    QCOMPARE(differing, QStringList{QStringLiteral("TimeOut")});
    QCOMPARE(plan.first().toObject().value(QStringLiteral("record")).toInt(), 0);
    QCOMPARE(plan.first().toObject().value(QStringLiteral("action")).toString(), QStringLiteral("write"));
    // --json without --dry-run: an import reports as it goes, nothing to print whole.
    QCOMPARE(run({QStringLiteral("import"), table, QStringLiteral("--json")}).status, 2);

    // The meter still holds its own value: the file differs in that record only.
    const Result diff = run({QStringLiteral("diff"), table});
    // For diff, 0 means no difference and 1 means some. A meter that does not answer gives 1 as
    // well, so the output is checked along with the status.
    QCOMPARE(diff.status, 1);
    QCOMPARE(diff.out.count(u'\n'), 1);
    QVERIFY2(diff.out.startsWith(QStringLiteral("TimeOut: meter ")), qPrintable(diff.out));

    const Result diffJson = run({QStringLiteral("diff"), table, QStringLiteral("--json")});
    QCOMPARE(diffJson.status, 1);
    const QJsonObject differences = QJsonDocument::fromJson(diffJson.out.toUtf8()).object();
    QCOMPARE(differences.keys(), QStringList{QStringLiteral("TimeOut")});
    const QJsonObject timeOut = differences.value(QStringLiteral("TimeOut")).toObject();
    QVERIFY(timeOut.value(QStringLiteral("fileValue")).isDouble()); // the file's own value column
    QCOMPARE(timeOut.value(QStringLiteral("fileData")).toString(), QStringLiteral("2D"));
    QVERIFY(timeOut.value(QStringLiteral("meterValue")).isDouble());
    // The meter's side still has the value a fresh model starts with, although two dry runs have
    // gone before.
    QCOMPARE(timeOut.value(QStringLiteral("meterValue")).toDouble(), double(MeterModel().Value(0x01E9, 1)));
}

// The text form is the measure for the JSON form: both are read from a meter with a set flow, and
// the words of the text lines are compared with the JSON members.
void TestCli::readJsonHasNumbers()
{
    QVERIFY2(startMeter({QStringLiteral("--flow"), QStringLiteral("2.5")}), qPrintable(sim_->ErrorText()));
    const Result text = run({QStringLiteral("read")});
    QCOMPARE(text.status, 0);
    const Result result = run({QStringLiteral("read"), QStringLiteral("--json")});
    QCOMPARE(result.status, 0);
    QJsonParseError error;
    const QJsonObject object = QJsonDocument::fromJson(result.out.toUtf8(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QVERIFY(object.value(QStringLiteral("reading")).isDouble());
    QVERIFY(object.value(QStringLiteral("totalizer")).isDouble());
    // The same figures and units as the text form.
    const QStringList reading = text.out.section(u'\n', 0, 0).split(u' ', Qt::SkipEmptyParts);
    // Words of the first text line: 0 is the caption, 1 the figure, 2 the unit. value() gives an
    // empty string for a missing word, so a short line fails the comparison instead of reading
    // past the list.
    QCOMPARE(object.value(QStringLiteral("reading")).toDouble(), reading.value(1).toDouble());
    QCOMPARE(object.value(QStringLiteral("unit")).toString(), reading.value(2));
    // The second line has the same layout. Of the total only the unit is compared, not the figure,
    // as the two forms come from separate runs.
    const QStringList total = text.out.section(u'\n', 1, 1).split(u' ', Qt::SkipEmptyParts);
    QCOMPARE(object.value(QStringLiteral("totalizerUnit")).toString(), total.value(2));
}

// The changed TimeOut gives the import something to change in the meter; without it, the diff at
// the end would be empty even if nothing had been written.
void TestCli::importThenDiffFindsNothing()
{
    QVERIFY2(startMeter(), qPrintable(sim_->ErrorText()));
    const QString table = path(QStringLiteral("table.epr"));
    QCOMPARE(run({QStringLiteral("export"), table}).status, 0);
    QVERIFY(WriteFile(table, withData(ReadFile(table), Param::TimeOut, QStringLiteral("2D"))));

    const Result import = run({QStringLiteral("import"), table});
    QCOMPARE(import.status, 0);
    // All 25 records are written, though only one differs from what the meter holds. The progress
    // goes to standard error.
    QVERIFY2(import.err.contains(QStringLiteral("written 25 of 25")), qPrintable(import.err));

    const Result diff = run({QStringLiteral("diff"), table});
    QCOMPARE(diff.status, 0);
    QCOMPARE(diff.out, QString());
}

// The change is made past the program, by the window's core, so the diff has to find it by reading
// the meter. 0BB8 is 11 * 256 + 184 = 3000, the figure expected in the line.
void TestCli::diffNamesWhatChangedInTheMeter()
{
    QVERIFY2(startMeter(), qPrintable(sim_->ErrorText()));
    const QString table = path(QStringLiteral("table.epr"));
    QCOMPARE(run({QStringLiteral("export"), table}).status, 0);
    // The starting point: straight after the export there is no difference, so the one found later
    // comes from the write.
    QCOMPARE(run({QStringLiteral("diff"), table}).status, 0);
    {
        // The block ends the core's life, and with it its hold on the line, before the next run
        // opens the same device.
        WindowCore window(sim_->LinkPath());
        QCOMPARE(window.Write(Param::HighFreqCutoff, QStringLiteral("0BB8")), QStringLiteral("0BB8"));
    }
    const Result diff = run({QStringLiteral("diff"), table});
    QCOMPARE(diff.status, 1);
    const QStringList lines = diff.out.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().startsWith(QStringLiteral("HighFreqCutoff: meter 3000 (0BB8), file ")), qPrintable(diff.out));
}

// Uses start instead of run, because the signal has to arrive while the import is still writing.
// Where exactly it stops is a matter of timing, so the test checks that the numbers in the message
// agree, not what they are.
void TestCli::interruptedImportSaysWhatIsInTheMeter()
{
    QVERIFY2(startMeter(), qPrintable(sim_->ErrorText()));
    const QString table = path(QStringLiteral("table.epr"));
    QCOMPARE(run({QStringLiteral("export"), table}).status, 0);

    QProcess *import = start({QStringLiteral("import"), table});
    QString err;
    // The condition is evaluated again and again, and each read takes away what has arrived. The
    // pieces are therefore added up, so the text is found even when it comes in two parts.
    QTRY_VERIFY_WITH_TIMEOUT((err += QString::fromLocal8Bit(import->readAllStandardError())).contains(QStringLiteral("written 2 of")),
                             60000);
    QCOMPARE(::kill(static_cast<pid_t>(import->processId()), SIGINT), 0);
    QVERIFY(import->waitForFinished(30000));
    // What came after the last read above, including the closing message about the records.
    err += QString::fromLocal8Bit(import->readAllStandardError());
    // The program has to handle the signal itself and return its own status; a process ended by
    // SIGINT would count as a crash here.
    QCOMPARE(import->exitStatus(), QProcess::NormalExit);
    QCOMPARE(import->exitCode(), 1);
    // Stopped at a record boundary: the records confirmed are named.
    static const QRegularExpression said(QStringLiteral("Records written: (\\d+) of 25.*\n.*records 0 to (\\d+) of the file are in the meter"));
    const QRegularExpressionMatch match = said.match(err);
    QVERIFY2(match.hasMatch(), qPrintable(err));
    // Records count from 0, so with 3 written the last one in the meter is record 2.
    QCOMPARE(match.captured(2).toInt(), match.captured(1).toInt() - 1);
    // With all 25 written, the signal would have come too late to interrupt anything.
    QVERIFY(match.captured(1).toInt() < 25);
    delete import;
}

// Counts on the import stopping at the first record that fails to verify. Of the records 0 to 24,
// number 0 is then in doubt and the other 24 were never sent, and the last line has to keep these
// two cases apart.
void TestCli::unconfirmedWriteMayBeInTheMeter()
{
    // The meter takes every write but reads it back wrong: record 0 went out, so the
    // program cannot say it is not in the meter.
    QVERIFY2(startMeter({QStringLiteral("--wrong-readback")}), qPrintable(sim_->ErrorText()));
    const QString table = path(QStringLiteral("table.epr"));
    QCOMPARE(run({QStringLiteral("export"), table}).status, 0);
    const Result import = run({QStringLiteral("import"), table});
    QCOMPARE(import.status, 1);
    QVERIFY2(import.err.contains(QStringLiteral("Verify data is failed!")), qPrintable(import.err));
    QCOMPARE(import.ErrLines().last(),
             QStringLiteral("kavrin-cli: record 0 was sent but not confirmed: the meter may hold it; "
                            "records 1 to 24 are not written"));
}

void TestCli::downloadIsTheWindowsFile_data()
{
    QTest::addColumn<QString>("logEnd");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("windowEnd");
    // No --end here, so the program has to find the end from the meter's pointer, while the
    // window's core is told the same address outright.
    QTest::newRow("to the data log pointer") << "0A00" << QStringList{} << 0x0A00;
    // The last block of a log that reaches 7FFF is read only up to it.
    QTest::newRow("the whole log") << "8000" << QStringList{QStringLiteral("--end"), QStringLiteral("7FFF")} << 0x7FFF;
}

// The same log is downloaded twice, by the program and by the window's FlowLogDownload, and the
// saved files are compared byte for byte.
void TestCli::downloadIsTheWindowsFile()
{
    QFETCH(QString, logEnd);
    QFETCH(QStringList, options);
    QFETCH(int, windowEnd);
    QVERIFY2(startMeter({QStringLiteral("--flow-log"), logEnd}), qPrintable(sim_->ErrorText()));
    const Result result = run(QStringList{QStringLiteral("download"), path(QStringLiteral("cli.mlg"))} + options);
    QCOMPARE(result.status, 0);
    QVERIFY2(result.err.contains(QStringLiteral("blocks")), qPrintable(result.err));

    WindowCore window(sim_->LinkPath());
    QVERIFY(window.Synchronize());
    // Declared before the download, which fills it through a reference and so must not outlive it.
    FlowLogTable table;
    FlowLogDownload download(window.state.Device, table, window.link, window.conversation, window.memory, window.guarded);
    download.Load();
    download.Read(windowEnd);
    // Read only starts the download; this wait keeps the event loop running, which the download
    // needs to go on.
    QTRY_COMPARE_WITH_TIMEOUT(download.CurrentState(), FlowLogDownload::State::Idle, 60000);
    // Idle says only that the download has stopped, so the outcome is checked separately: a
    // broken-off log must not serve as the measure.
    QCOMPARE(download.LastOutcome(), FlowLogDownload::Outcome::Complete);
    window.dialogs.savePaths = {path(QStringLiteral("window.mlg"))};
    QVERIFY(download.Save());

    const QByteArray saved = ReadFile(path(QStringLiteral("cli.mlg")));
    // One header line and one line for each sample. With the count known to be right, equal files
    // cannot both be empty.
    QCOMPARE(saved.count("\r\n"), table.FlowSampleCount + 1);
    QCOMPARE(saved, ReadFile(path(QStringLiteral("window.mlg"))));
}

void TestCli::silentMeterIsOneLineAndStatusOne_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("info") << QStringList{QStringLiteral("info")};
    QTest::newRow("read") << QStringList{QStringLiteral("read")};
    QTest::newRow("export") << QStringList{QStringLiteral("export"), QStringLiteral("out.epr")};
    QTest::newRow("download") << QStringList{QStringLiteral("download"), QStringLiteral("out.mlg")};
}

// With --silent-after 0 the simulator never answers. Each row's subcommand must then end with a
// single message and leave nothing behind, neither output nor a started file.
void TestCli::silentMeterIsOneLineAndStatusOne()
{
    QFETCH(QStringList, arguments);
    QVERIFY2(startMeter({QStringLiteral("--silent-after"), QStringLiteral("0")}), qPrintable(sim_->ErrorText()));
    // The row holds a bare file name, because the temporary folder does not exist until init has
    // run for that row; here it becomes a path in it.
    if (arguments.size() > 1) arguments[1] = path(arguments[1]);
    const Result result = run(arguments);
    QCOMPARE(result.status, 1);
    QCOMPARE(result.out, QString());
    if (arguments.size() > 1) QVERIFY(!QFile::exists(arguments[1])); // nothing saved
    QCOMPARE(result.ErrLines().size(), 1);
    QVERIFY2(result.err.contains(QStringLiteral("No connection!")), qPrintable(result.err));
}

void TestCli::otherInterfaceSaysWhy_data()
{
    QTest::addColumn<QStringList>("meter");
    QTest::addColumn<QStringList>("line");
    QTest::addColumn<QString>("reason");
    // Each row sets RS-485 on one side only, at the meter or at the program; the side without the
    // option uses RS-232.
    QTest::newRow("meter on RS-485") << QStringList{QStringLiteral("--rs485")} << QStringList{}
                                     << "The meter seems to be set for RS-485";
    QTest::newRow("meter on RS-232") << QStringList{} << QStringList{QStringLiteral("--rs485")}
                                     << "The meter seems to be set for RS-232";
}

void TestCli::otherInterfaceSaysWhy()
{
    // The meter answers, in the other interface's form: the one line names that, as
    // the window's "Status" panel does, and not only "No connection!".
    QFETCH(QStringList, meter);
    QFETCH(QStringList, line);
    QFETCH(QString, reason);
    QVERIFY2(startMeter(meter), qPrintable(sim_->ErrorText()));
    const Result result = run(QStringList{QStringLiteral("info")} + line);
    QCOMPARE(result.status, 1);
    QCOMPARE(result.out, QString());
    QCOMPARE(result.ErrLines().size(), 1);
    QVERIFY2(result.err.contains(reason), qPrintable(result.err));
}

// Each row breaks one rule of the command line. The files named need not exist, as the arguments
// are to be refused first.
void TestCli::usageErrorsAreStatusTwo_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no subcommand") << QStringList{};
    QTest::newRow("unknown subcommand") << QStringList{QStringLiteral("flash")};
    QTest::newRow("unknown option") << QStringList{QStringLiteral("info"), QStringLiteral("--fast")};
    QTest::newRow("an option of another subcommand") << QStringList{QStringLiteral("info"), QStringLiteral("--dry-run")};
    QTest::newRow("file missing") << QStringList{QStringLiteral("export")};
    QTest::newRow("one file too many") << QStringList{QStringLiteral("diff"), QStringLiteral("a.epr"), QStringLiteral("b.epr")};
    QTest::newRow("com out of range") << QStringList{QStringLiteral("read"), QStringLiteral("--com"), QStringLiteral("17")};
    QTest::newRow("device twice") << QStringList{QStringLiteral("read"), QStringLiteral("--device"), QStringLiteral("/dev/ttyS0"),
                                                 QStringLiteral("--device"), QStringLiteral("/dev/ttyS1")};
    QTest::newRow("count twice") << QStringList{QStringLiteral("watch"), QStringLiteral("--count"), QStringLiteral("1"),
                                                QStringLiteral("--count"), QStringLiteral("2")};
    QTest::newRow("device and com") << QStringList{QStringLiteral("read"), QStringLiteral("--device"), QStringLiteral("/dev/null"),
                                                   QStringLiteral("--com"), QStringLiteral("2")};
    QTest::newRow("settings") << QStringList{QStringLiteral("read"), QStringLiteral("--settings"), QStringLiteral("9600,x,8,1")};
    QTest::newRow("baud") << QStringList{QStringLiteral("read"), QStringLiteral("--baud"), QStringLiteral("fast")};
    QTest::newRow("timeout") << QStringList{QStringLiteral("read"), QStringLiteral("--timeout-ms"), QStringLiteral("0")};
    QTest::newRow("count") << QStringList{QStringLiteral("watch"), QStringLiteral("--count"), QStringLiteral("0")};
    QTest::newRow("end below the log") << QStringList{QStringLiteral("download"), QStringLiteral("f.mlg"), QStringLiteral("--end"), QStringLiteral("01FF")};
    QTest::newRow("end not hexadecimal") << QStringList{QStringLiteral("download"), QStringLiteral("f.mlg"), QStringLiteral("--end"), QStringLiteral("7FFG")};
}

// No simulator is started, so status 2 has to come from the arguments alone. Nothing goes to
// standard output, where a script would take it for data.
void TestCli::usageErrorsAreStatusTwo()
{
    QFETCH(QStringList, arguments);
    const Result result = run(arguments);
    QCOMPARE(result.status, 2);
    QCOMPARE(result.out, QString());
    QVERIFY(result.err.startsWith(QStringLiteral("kavrin-cli: ")));
}

// The second column is a text that the help must contain; for export and diff that is the file
// operand instead of an option.
void TestCli::eachSubcommandHasItsHelp_data()
{
    QTest::addColumn<QString>("subcommand");
    QTest::addColumn<QString>("ownOption");
    QTest::newRow("info") << "info" << "--json";
    QTest::newRow("read") << "read" << "--timeout-ms";
    QTest::newRow("watch") << "watch" << "--interval-ms";
    QTest::newRow("export") << "export" << "FILE.epr";
    QTest::newRow("import") << "import" << "--dry-run";
    QTest::newRow("diff") << "diff" << "FILE.epr";
    QTest::newRow("download") << "download" << "--end";
}

// Runs without a meter. Help that was asked for is a result, so it goes to standard output with
// status 0, unlike the usage errors.
void TestCli::eachSubcommandHasItsHelp()
{
    QFETCH(QString, subcommand);
    QFETCH(QString, ownOption);
    const Result result = run({subcommand, QStringLiteral("--help")});
    QCOMPARE(result.status, 0);
    QVERIFY2(result.out.contains(QStringLiteral("kavrin-cli ") + subcommand), qPrintable(result.out));
    QVERIFY2(result.out.contains(ownOption), qPrintable(result.out));
    QVERIFY(result.out.contains(QStringLiteral("--device")));
}

void TestCli::watchPrintsCountRows()
{
    QVERIFY2(startMeter(), qPrintable(sim_->ErrorText()));
    const Result result = run({QStringLiteral("watch"), QStringLiteral("--interval-ms"), QStringLiteral("10"),
                               QStringLiteral("--count"), QStringLiteral("3")});
    QCOMPARE(result.status, 0);
    const QStringList lines = result.out.split(u'\n', Qt::SkipEmptyParts);
    // The header and the three rows asked for with --count.
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.first(), CsvReadingLog::Header());
    // Seven fields: the time with milliseconds and its offset from UTC, the reading, its unit, a
    // whole number, a field that may be empty, the status and the reason. The comma before the end
    // says that a good poll has an empty reason.
    static const QRegularExpression row(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}[+-]\\d\\d:\\d\\d,[-0-9. ]+,[^,]+,\\d+,[^,]*,ok,$"));
    for (int i = 1; i < lines.size(); ++i) QVERIFY2(row.match(lines[i]).hasMatch(), qPrintable(lines[i]));
}

void TestCli::watchGoesOnThroughASilentMeter()
{
    // Answers the synchronisation and a few polls, then nothing.
    QVERIFY2(startMeter({QStringLiteral("--silent-after"), QStringLiteral("30")}), qPrintable(sim_->ErrorText()));
    const Result result = run({QStringLiteral("watch"), QStringLiteral("--interval-ms"), QStringLiteral("10"),
                               QStringLiteral("--count"), QStringLiteral("5")});
    // One failed poll is enough for status 1, even though others succeeded, and the program still
    // prints all five rows.
    QCOMPARE(result.status, 1);
    QStringList statuses;
    // Leaves out the header and takes the next-to-last field, the status. Counting from the end
    // does not depend on how many fields come before it.
    for (const QString &line : result.out.split(u'\n', Qt::SkipEmptyParts).mid(1)) statuses.append(line.section(u',', -2, -2));
    QCOMPARE(statuses.size(), 5);
    const qsizetype ok = statuses.count(QStringLiteral("ok"));
    // Both kinds have to occur, or the test would not have seen the meter fall silent. Where the
    // change comes is left open.
    QVERIFY2(ok > 0 && ok < 5, qPrintable(statuses.join(u'|')));
    // With 2 good polls, for example, the rows from index 2 on must be three times "no reply": no
    // failure comes before a good row, and no good row after a failure.
    QCOMPARE(statuses.mid(ok), QStringList(5 - ok, QStringLiteral("no reply")));
    // One line for each failed poll.
    QCOMPARE(result.ErrLines().size(), 5 - ok);
}

void TestCli::watchSaysWhyTheOtherInterfaceIsRefused()
{
    // No synchronisation, so no poll: each row is refused, with the reason the link
    // gave the refused reply.
    QVERIFY2(startMeter({QStringLiteral("--rs485")}), qPrintable(sim_->ErrorText()));
    const Result result = run({QStringLiteral("watch"), QStringLiteral("--interval-ms"), QStringLiteral("10"),
                               QStringLiteral("--count"), QStringLiteral("2")});
    QCOMPARE(result.status, 1);
    const QStringList lines = result.out.split(u'\n', Qt::SkipEmptyParts);
    // The header and two rows: a refused poll still gets its row and counts towards --count.
    QCOMPARE(lines.size(), 3);
    for (const QString &line : lines.mid(1))
        QVERIFY2(line.endsWith(QStringLiteral(",,,,,refused,The meter seems to be set for RS-485")), qPrintable(line));
}

// The status travels as an int, which a test data column takes without the enum being registered
// as a metatype.
void TestCli::aPollsReasonIsItsReadsNotThePanels_data()
{
    QTest::addColumn<QStringList>("meter");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("reason");
    QTest::newRow("meter on RS-485") << QStringList{QStringLiteral("--rs485")} << int(PollRecord::Status::Refused)
                                     << "The meter seems to be set for RS-485";
    QTest::newRow("a silent meter") << QStringList{QStringLiteral("--silent-after"), QStringLiteral("0")}
                                    << int(PollRecord::Status::NoReply) << "";
}

// Runs the program's MeterSession inside this process, since the test has to hook into its link,
// which it could not do with a separate kavrin-cli.
void TestCli::aPollsReasonIsItsReadsNotThePanels()
{
    // The session's record says why a read failed as the read's end says it: the
    // "Status" panel given another text after every read (as a line event would)
    // changes nothing, and a read that only timed out has no reason.
    QFETCH(QStringList, meter);
    QFETCH(int, status);
    QFETCH(QString, reason);
    QVERIFY2(startMeter(meter), qPrintable(sim_->ErrorText()));
    CliOptions options;
    options.device = sim_->LinkPath();
    options.timeoutMs = 300;
    std::FILE *out = std::fopen(qPrintable(path(QStringLiteral("messages.txt"))), "w");
    QVERIFY(out);
    {
        // The block destroys the session and the dialogs, which write to the file, before fclose
        // below.
        CliDialogs dialogs(out);
        MeterSession session(options, dialogs);
        QVERIFY(session.Configure());
        LinkTransport &link = session.Link();
        int reads = 0;
        // Puts a false text on the panel after each read. A session that took its reason from the
        // panel would report the CTS message instead of the one in the row.
        QObject::connect(&link, &LinkTransport::ReadFinished, &link, [&] {
            ++reads;
            emit link.PanelText(StatusPanel::Status, StatusPanelText::Of(StatusPanel::Status, QStringLiteral("Change in CTS Detected")));
        });
        const PollRecord record = session.Poll();
        // Without a single read the handler would never have run, and the checks below would prove
        // nothing about the panel.
        QVERIFY(reads > 0);
        QCOMPARE(int(record.status), status);
        QCOMPARE(record.reason, reason);
        QCOMPARE(record.reading, QString());
    }
    std::fclose(out);
}

// Status 3 covers an input file that is missing, a target that cannot be created and a table with
// wrong content.
void TestCli::unwritableFileIsStatusThree()
{
    QVERIFY2(startMeter(), qPrintable(sim_->ErrorText()));
    // Every file error names the file.
    const Result missing = run({QStringLiteral("diff"), path(QStringLiteral("none.epr"))});
    QCOMPARE(missing.status, 3);
    QCOMPARE(missing.ErrLines().size(), 1);
    QVERIFY2(missing.err.contains(path(QStringLiteral("none.epr")) + QStringLiteral(": ")), qPrintable(missing.err));
    const Result unwritable = run({QStringLiteral("export"), path(QStringLiteral("no/such/folder.epr"))});
    QCOMPARE(unwritable.status, 3);
    QVERIFY2(unwritable.err.contains(path(QStringLiteral("no/such/folder.epr")) + QStringLiteral(": ")), qPrintable(unwritable.err));
    // A well-formed line for record 0 and nothing more, so the first fault to be found is the
    // missing record 1.
    QVERIFY(WriteFile(path(QStringLiteral("short.epr")), "\"0  \",\"0100\",\"01\",\"05\",\"5\"\r\n"));
    const Result refused = run({QStringLiteral("import"), path(QStringLiteral("short.epr"))});
    QCOMPARE(refused.status, 3);
    QVERIFY2(refused.err.contains(QStringLiteral("Record 1 is missing")), qPrintable(refused.err));
    QVERIFY2(refused.err.contains(path(QStringLiteral("short.epr")) + QStringLiteral(": ")), qPrintable(refused.err));
}

void TestCli::outputThatCannotBeWrittenIsStatusThree_data()
{
    QTest::addColumn<QStringList>("arguments");
    // No --count, so nothing in these arguments brings watch to an end; it has to stop because its
    // output fails.
    QTest::newRow("watch") << QStringList{QStringLiteral("watch"), QStringLiteral("--interval-ms"), QStringLiteral("10")};
    QTest::newRow("info") << QStringList{QStringLiteral("info")};
    QTest::newRow("read") << QStringList{QStringLiteral("read")};
    QTest::newRow("import --dry-run") << QStringList{QStringLiteral("import"), QStringLiteral("table.epr"), QStringLiteral("--dry-run")};
}

void TestCli::outputThatCannotBeWrittenIsStatusThree()
{
    QFETCH(QStringList, arguments);
    // The device /dev/full, which refuses every write as a full disk would, is not found on every
    // system.
    if (!QFile::exists(QStringLiteral("/dev/full"))) QSKIP("no /dev/full here");
    QVERIFY2(startMeter(), qPrintable(sim_->ErrorText()));
    // The dry run needs a real table. It is exported first, with standard output still in order,
    // and its path takes the place of the bare name at index 1.
    if (arguments.contains(QStringLiteral("table.epr"))) {
        QCOMPARE(run({QStringLiteral("export"), path(QStringLiteral("table.epr"))}).status, 0);
        arguments.replace(1, path(QStringLiteral("table.epr")));
    }
    // A full disk: said once, in the system's words, and watch ends at once.
    const Result full = run(arguments, QStringLiteral("/dev/full"));
    QCOMPARE(full.status, 3);
    QVERIFY2(full.ErrLines().contains(QStringLiteral("kavrin-cli: standard output: No space left on device")),
             qPrintable(full.err));
    QCOMPARE(full.err.count(QStringLiteral("standard output")), 1);

    // Standard output closed: the same.
    std::unique_ptr<QProcess> shell(startShell(QStringLiteral("exec \"$0\" \"$@\" --device \"$DEVICE\" >&-"), arguments));
    QVERIFY(shell->waitForFinished(60000));
    // The script starts the program with exec, so it takes the shell's place and this is its own
    // exit code.
    QCOMPARE(shell->exitCode(), 3);
    // Only the start of the message is fixed here, as the system's words differ from those for a
    // full disk.
    QVERIFY2(shell->readAllStandardError().contains("kavrin-cli: standard output: "), "no message");
}

void TestCli::aReaderThatStopsEarlyEndsTheProgramQuietly()
{
    // `watch | head -n 3`: when the reader has what it wanted, the program ends as
    // any filter does, without a message.
    QVERIFY2(startMeter(), qPrintable(sim_->ErrorText()));
    std::unique_ptr<QProcess> shell(
        startShell(QStringLiteral("\"$0\" watch --interval-ms 10 --device \"$DEVICE\" | head -n 3"), {}));
    QVERIFY(shell->waitForFinished(60000));
    QCOMPARE(shell->readAllStandardOutput().count('\n'), 3);
    // A pipeline's exit status is that of head, so it tells nothing about the program. Standard
    // error, which the shell and the program share, has to be empty instead.
    QCOMPARE(shell->readAllStandardError(), QByteArray());
}

// Does not start the simulator, because each run passes a --device of its own. A device that is no
// terminal and a plain file must both get the program's own wording.
void TestCli::aPathThatIsNoSerialDeviceSaysSo()
{
    const Result result = run({QStringLiteral("info"), QStringLiteral("--device"), QStringLiteral("/dev/null")});
    QCOMPARE(result.status, 1);
    QVERIFY2(result.err.contains(QStringLiteral("/dev/null): the path is not a serial device")), qPrintable(result.err));
    // The name of the system call that failed is of no use to the operator and must not show
    // through.
    QVERIFY2(!result.err.contains(QStringLiteral("ioctl")), qPrintable(result.err));
    QVERIFY(WriteFile(path(QStringLiteral("plain")), "x"));
    const Result plain = run({QStringLiteral("info"), QStringLiteral("--device"), path(QStringLiteral("plain"))});
    QVERIFY2(plain.err.contains(QStringLiteral("the path is not a serial device")), qPrintable(plain.err));
    // A path that is not there keeps the system's words.
    const Result missing = run({QStringLiteral("info"), QStringLiteral("--device"), path(QStringLiteral("none"))});
    QVERIFY2(!missing.err.contains(QStringLiteral("not a serial device")), qPrintable(missing.err));
}

// Status 3 instead of 1 therefore shows that the target is tried before the line is used.
void TestCli::downloadToAnUnwritablePathReadsNothing()
{
    // The meter does not answer: had the download read anything first, it would have
    // failed on the meter (status 1).
    QVERIFY2(startMeter({QStringLiteral("--silent-after"), QStringLiteral("0")}), qPrintable(sim_->ErrorText()));
    const QString target = path(QStringLiteral("no/such/folder/log.mlg"));
    const Result result = run({QStringLiteral("download"), target});
    QCOMPARE(result.status, 3);
    QCOMPARE(result.ErrLines().size(), 1);
    QVERIFY2(result.err.startsWith(QStringLiteral("kavrin-cli: ") + target + QStringLiteral(": ")), qPrintable(result.err));
    QVERIFY(!QFile::exists(target));
}

// An import cannot remove a difference in this record, so if it counted, diff could still report
// status 1 straight after a complete import. The line is printed all the same: 0064 is 100 and
// 0065 is 101.
void TestCli::diffNamesRecord25AndDoesNotCountIt()
{
    QVERIFY2(startMeter(), qPrintable(sim_->ErrorText()));
    const QString table = path(QStringLiteral("table.epr"));
    QCOMPARE(run({QStringLiteral("export"), table}).status, 0);
    QVERIFY(WriteFile(table, withData(ReadFile(table), Param::BFCorrection, QStringLiteral("0065"))));
    const Result only25 = run({QStringLiteral("diff"), table});
    QCOMPARE(only25.status, 0);
    QCOMPARE(only25.out, QStringLiteral("BFCorrection: meter 100 (0064), file 101 (0065) (never written by import)\n"));
    // With a record import writes, the status says so again.
    QVERIFY(WriteFile(table, withData(ReadFile(table), Param::TimeOut, QStringLiteral("2D"))));
    const Result both = run({QStringLiteral("diff"), table});
    QCOMPARE(both.status, 1);
    QCOMPARE(both.out.count(u'\n'), 2);
}

// Gives the tests an event loop, which processes and serial lines need, without a window system.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
