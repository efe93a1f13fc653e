// The terminal's command line as a value: what each line asks for, and --device as
// the device of Com1 for one run, with the stored bindings left as they were.

#include "program/CommandLine.h"
#include "program/SettingsStore.h"
#include "program/UnitSlotFile.h"
#include "link/PortBindings.h"
#include "link/QtSerialComponent.h"
#include "sim/PseudoTerminal.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using Action = CommandLine::Choice::Action;
// QtTest keeps the table's cells in QVariants, so the enum has to be a known metatype before
// addColumn and QFETCH can use it.
Q_DECLARE_METATYPE(Action)

namespace {

// A file that cannot be opened gives the same empty array as a file with nothing in it. A caller
// comparing two results must first make sure that one of them is not empty.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT
private slots:
    // QtTest pairs the two by name: parse() runs once for each row of parse_data(), so renaming
    // one means renaming the other.
    void parse_data();
    void parse();
    void refusalShowsReasonAndUsage();
    void relativeDeviceIsMadeAbsolute();
    void aDeviceNotThereNowIsTakenAndSaidSo();
    void deviceOpensForTheRunAndStoreStays();
    void withoutDeviceBindingsAreReadAtEachOpen();
    void unitSlotFileGoesBesideTheSettings();
};

// Each row gives an argument list and what Parse must make of it. The text column is only a
// fragment to be found in the text, so a row that leaves it null asks nothing of the text here;
// parse() checks the Run rows further. Refusals exit with 2, the other rows with 0.
void TestCommandLine::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("textHas");
    QTest::addColumn<int>("exitCode");

    // The literals are joined at compile time, so KAVRIN_VERSION must itself be a string literal.
    // The line break belongs to the expected text.
    const QString version = QStringLiteral("Kavrin Terminal " KAVRIN_VERSION "\n");
    // Not even the program's name is there, so Parse may not count on a first argument.
    QTest::newRow("nothing") << QStringList{} << Action::Run << QString() << QString() << 0;
    QTest::newRow("program only") << QStringList{"kavrin-terminal"} << Action::Run << QString() << QString() << 0;
    QTest::newRow("--help") << QStringList{"kavrin-terminal", "--help"} << Action::ShowHelp << QString()
                            << "--device PATH" << 0;
    // Help wins over the options beside it: the device given after -h is not reported.
    QTest::newRow("-h before --device") << QStringList{"kavrin-terminal", "-h", "--device", "/dev/ttyUSB0"}
                                        << Action::ShowHelp << QString() << "Usage: kavrin-terminal" << 0;
    QTest::newRow("--version") << QStringList{"kavrin-terminal", "--version"} << Action::ShowVersion << QString()
                               << version << 0;
    QTest::newRow("-v") << QStringList{"kavrin-terminal", "-v"} << Action::ShowVersion << QString() << version << 0;
    QTest::newRow("--set-service-code") << QStringList{"kavrin-terminal", "--set-service-code"}
                                        << Action::SetServiceCode << QString() << QString() << 0;
    QTest::newRow("--device PATH") << QStringList{"kavrin-terminal", "--device", "/dev/ttyUSB0"} << Action::Run
                                   << "/dev/ttyUSB0" << QString() << 0;
    QTest::newRow("--device=PATH") << QStringList{"kavrin-terminal", "--device=/dev/ttyACM1"} << Action::Run
                                   << "/dev/ttyACM1" << QString() << 0;
    QTest::newRow("last --device wins") << QStringList{"kavrin-terminal", "--device", "/dev/ttyS0", "--device",
                                                       "/dev/ttyS4"}
                                        << Action::Run << "/dev/ttyS4" << QString() << 0;
    // "offscreen" and "Fusion" are values of the options before them, while -reverse takes none.
    // Were the values not skipped together with their options, they would be refused as stray
    // arguments.
    QTest::newRow("Qt's options pass") << QStringList{"kavrin-terminal", "-platform", "offscreen", "-style",
                                                      "Fusion", "-reverse", "--device", "/dev/ttyS1"}
                                       << Action::Run << "/dev/ttyS1" << QString() << 0;
    QTest::newRow("unknown option") << QStringList{"kavrin-terminal", "--bogus"} << Action::Refuse << QString()
                                    << "kavrin-terminal: Unknown option 'bogus'." << 2;
    QTest::newRow("unknown short option") << QStringList{"kavrin-terminal", "-x"} << Action::Refuse << QString()
                                          << "Unknown option 'x'." << 2;
    QTest::newRow("stray argument") << QStringList{"kavrin-terminal", "/dev/ttyUSB0"} << Action::Refuse << QString()
                                    << "Unexpected argument '/dev/ttyUSB0'." << 2;
    // Nothing follows the option here, whereas the next row gives it an empty value. The two cases
    // have different messages.
    QTest::newRow("--device without a path") << QStringList{"kavrin-terminal", "--device"} << Action::Refuse
                                             << QString() << "Missing value after '--device'." << 2;
    QTest::newRow("--device empty") << QStringList{"kavrin-terminal", "--device="} << Action::Refuse << QString()
                                    << "--device needs the path of a serial device." << 2;
    // This refusal is for a path that exists and is something else. A path with nothing at it is
    // taken, so the row needs /etc/hostname to be present.
    QTest::newRow("--device not a device") << QStringList{"kavrin-terminal", "--device", "/etc/hostname"}
                                           << Action::Refuse << QString()
                                           << "Not a serial device: /etc/hostname." << 2;
}

void TestCommandLine::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(Action, action);
    QFETCH(QString, device);
    QFETCH(QString, textHas);
    QFETCH(int, exitCode);

    const CommandLine::Choice choice = CommandLine::Parse(arguments);
    QCOMPARE(choice.action, action);
    QCOMPARE(choice.device, device);
    QVERIFY2(choice.text.contains(textHas), qPrintable(choice.text));
    QCOMPARE(choice.exitCode, exitCode);
    // The fragment check passes for any text when the fragment is null, so a text returned along
    // with Run would go unnoticed without this line.
    if (action == Action::Run) QVERIFY(choice.text.isEmpty());
}

void TestCommandLine::refusalShowsReasonAndUsage()
{
    // The program is given with its folder, yet the message below starts with the bare name.
    const CommandLine::Choice choice = CommandLine::Parse({QStringLiteral("/usr/bin/kavrin-terminal"),
                                                           QStringLiteral("--devcie"), QStringLiteral("/dev/ttyS0")});
    QCOMPARE(choice.exitCode, CommandLine::UsageStatus);
    const QStringList lines = choice.text.split(u'\n');
    QCOMPARE(lines.value(0), QStringLiteral("kavrin-terminal: Unknown option 'devcie'."));
    QCOMPARE(lines.value(1), QStringLiteral("Usage: kavrin-terminal [options]"));
    // The usage is the help itself, and lists no option of Qt's.
    QCOMPARE(choice.text.mid(choice.text.indexOf(u'\n') + 1),
             CommandLine::Parse({QStringLiteral("kavrin-terminal"), QStringLiteral("--help")}).text);
    QVERIFY(!choice.text.contains(QStringLiteral("platform")));
}

void TestCommandLine::relativeDeviceIsMadeAbsolute()
{
    // A pseudo terminal gives a real terminal device to point at, so the test needs no serial
    // hardware.
    PseudoTerminal pty;
    QString error;
    QVERIFY2(pty.Open(&error), qPrintable(error));
    QTemporaryDir dir;
    QVERIFY(QFile::link(pty.SlavePath(), dir.filePath(QStringLiteral("meter"))));
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    const CommandLine::Choice choice = CommandLine::Parse({QStringLiteral("kavrin-terminal"),
                                                           QStringLiteral("--device"), QStringLiteral("meter")});
    // The working folder belongs to the whole process. It is put back before the checks because a
    // failed QCOMPARE leaves the function at once, and later tests would then run in a temporary
    // folder already removed.
    QDir::setCurrent(before);
    QCOMPARE(choice.action, Action::Run);
    // The link itself, not where it points: the device is found through it at each open.
    QCOMPARE(choice.device, QDir(dir.path()).absoluteFilePath(QStringLiteral("meter")));
}

// The same rule as for a binding: a device still to be plugged in is taken, and
// the run says at once that it is not there.
void TestCommandLine::aDeviceNotThereNowIsTakenAndSaidSo()
{
    QTemporaryDir dir;
    // Nothing is created at this path, so it is certain to be missing.
    const QString later = dir.filePath(QStringLiteral("adapter"));
    const CommandLine::Choice choice = CommandLine::Parse({QStringLiteral("kavrin-terminal"),
                                                           QStringLiteral("--device"), later});
    QCOMPARE(choice.action, Action::Run);
    QCOMPARE(choice.device, later);
    QCOMPARE(choice.notice, QStringLiteral("kavrin-terminal: %1 is not there now; it is opened once it is.\n").arg(later));
    // A path that exists gets no notice.
    QVERIFY(CommandLine::Parse({QStringLiteral("kavrin-terminal"), QStringLiteral("--device"), QStringLiteral("/dev/null")})
                .notice.isEmpty());
}

void TestCommandLine::deviceOpensForTheRunAndStoreStays()
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("settings.ini"));
    SettingsStore store(ini);
    PortBindings bindings(store.Settings());
    QVERIFY(bindings.Bind(1, QStringLiteral("/dev/ttyS7")));
    QVERIFY(bindings.Bind(2, QStringLiteral("/dev/ttyS8")));
    const QByteArray stored = fileBytes(ini);
    // Without this, the comparison at the end would also pass if nothing had reached the disk, as
    // two empty arrays are equal.
    QVERIFY(!stored.isEmpty());

    PseudoTerminal pty;
    QString error;
    QVERIFY2(pty.Open(&error), qPrintable(error));
    const CommandLine::Choice choice = CommandLine::Parse({QStringLiteral("kavrin-terminal"),
                                                           QStringLiteral("--device"), pty.SlavePath()});
    QCOMPARE(choice.action, Action::Run);

    // One resolver serves the whole test, so the later checks show what it answers as the store
    // changes under it.
    const auto resolve = CommandLine::DeviceResolver(store, choice.device);
    QCOMPARE(resolve(1), pty.SlavePath());
    QCOMPARE(resolve(2), QStringLiteral("/dev/ttyS8"));
    // Com3 was never bound and gets the default, whose number is one lower: Com3 gives ttyS2.
    QCOMPARE(resolve(3), QStringLiteral("/dev/ttyS2"));

    {
        QtSerialComponent port(resolve);
        QVERIFY(port.SetCommPort(1));
        const SerialResult opened = port.SetPortOpen(true);
        QVERIFY2(opened, qPrintable(opened.description));
        QCOMPARE(port.DevicePath(), pty.SlavePath());
        // What goes out arrives on that terminal, not on Com1's stored device.
        port.Output('M');
        port.Output('\r');
        QByteArray received;
        // QTRY evaluates the lambda again and again until it returns true or five seconds pass.
        // The bytes may come in several pieces, so they are gathered outside it, and a read that
        // brings nothing just leads to the next try.
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                     char buffer[16];
                                     const qint64 n = pty.Read(buffer, sizeof buffer);
                                     if (n > 0) received.append(buffer, n);
                                     return received.contains('\r');
                                 }()),
                                 5000);
        // The whole content is compared, so a byte too many or a changed line end fails as well.
        QCOMPARE(received, QByteArray("M\r"));
        QVERIFY(port.SetPortOpen(false));
        // Opened again within the run, Com1 is still the given device.
        QVERIFY(port.SetPortOpen(true));
        QCOMPARE(port.DevicePath(), pty.SlavePath());
    }

    QCOMPARE(fileBytes(ini), stored);
    // The bytes show the file is unchanged; this shows that Com1's binding still reads as it was
    // stored.
    QSettings reread(ini, QSettings::IniFormat);
    QCOMPARE(PortBindings(reread).DevicePath(1), QStringLiteral("/dev/ttyS7"));

    // Com1 bound anew during the run (the port dialog's OK): the new binding counts.
    QVERIFY(bindings.Bind(1, QStringLiteral("/dev/ttyUSB5")));
    // The device given on the command line gives way here, although the resolver was made with it.
    QCOMPARE(resolve(1), QStringLiteral("/dev/ttyUSB5"));
}

void TestCommandLine::withoutDeviceBindingsAreReadAtEachOpen()
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("settings.ini"));
    SettingsStore store(ini);
    QVERIFY(PortBindings(store.Settings()).Bind(1, QStringLiteral("/dev/ttyS7")));
    // With no device given, Com1 comes from the store like the other ports.
    const auto resolve = CommandLine::DeviceResolver(store, QString());
    QCOMPARE(resolve(1), QStringLiteral("/dev/ttyS7"));

    // kavrin-comport, another process, binds Com1 anew while the program runs.
    {
        // A second QSettings on the same file plays the other process. It is destroyed at the end
        // of the block, which writes out its changes before the resolver is asked again.
        QSettings other(ini, QSettings::IniFormat);
        QVERIFY(PortBindings(other).Bind(1, QStringLiteral("/dev/ttyUSB3")));
    }
    // The same resolver gives the new path, so it may not keep the answer of its first call.
    QCOMPARE(resolve(1), QStringLiteral("/dev/ttyUSB3"));
}

void TestCommandLine::unitSlotFileGoesBesideTheSettings()
{
    // A first run: the settings folder does not exist yet.
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("config/Kavrin Terminal"));
    SettingsStore store(folder + QStringLiteral("/Kavrin Terminal.ini"));
    const QString path = CommandLine::UnitSlotPath(store);
    // Only the folder is taken from the settings file; the name setup.dat is fixed.
    QCOMPARE(path, folder + QStringLiteral("/setup.dat"));
    // The folder must exist by the time the file is written, or the write fails on a first run.
    QVERIFY(UnitSlotFile::Write(path, 2));
    // Passing 2 gives two records, numbered from 1, with the number in quotes and each line ended
    // by CR LF, the last one too.
    QCOMPARE(fileBytes(path), QByteArray("\"1\",\"\",0,0,0,1\r\n\"2\",\"\",0,0,0,1\r\n"));
}

// The guiless main makes a QCoreApplication, so these tests run without a display. The moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_command_line.moc"
