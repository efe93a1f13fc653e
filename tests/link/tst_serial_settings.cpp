// The settings text, flow-control and port number rules of the serial component,
// the per-user port bindings and the kavrin-comport tool.

#include "link/PortBindings.h"
#include "link/SerialSettings.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Checks the rules that decide how a port is opened: which settings text, handshaking codes, port
// numbers and device paths are accepted, and where a port's device path is kept. The parsing and
// checking functions are called directly, while PortBindings works on an INI file in a temporary
// folder. The last test runs the command-line tool as a separate process and then reads its store
// through PortBindings, so tool and library must agree on file, group and key names. Refused input
// must leave the target settings or the store unchanged.
class TestSerialSettings : public QObject
{
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void handshakingAndPort();
    void bindings();
    void devicePathCheck_data();
    void devicePathCheck();
    void comportTool();
};

void TestSerialSettings::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("readBack"); // empty: refused
    // Parity is read in either case but written back in lower case, so the text read back can
    // differ from the text set.
    QTest::newRow("usual") << "9600,N,8,1" << "9600,n,8,1";
    QTest::newRow("lower case parity") << "9600,n,8,1" << "9600,n,8,1";
    QTest::newRow("even, 7, 2") << "19200,E,7,2" << "19200,e,7,2";
    QTest::newRow("odd, 1.5 stop") << "4800,o,5,1.5" << "4800,o,5,1.5";
    QTest::newRow("mark, 4 bits") << "110,M,4,1" << "110,m,4,1";
    QTest::newRow("space") << "115200,S,6,1" << "115200,s,6,1";
    // Blanks around each item are dropped, and the text read back has none.
    QTest::newRow("blanks around items") << " 9600 , N , 8 , 1 " << "9600,n,8,1";
    QTest::newRow("unknown parity") << "9600,X,8,1" << "";
    QTest::newRow("two letters") << "9600,NE,8,1" << "";
    QTest::newRow("zero speed") << "0,N,8,1" << "";
    QTest::newRow("negative speed") << "-9600,N,8,1" << "";
    QTest::newRow("decimal speed") << "9600.5,N,8,1" << "";
    QTest::newRow("3 data bits") << "9600,N,3,1" << "";
    QTest::newRow("9 data bits") << "9600,N,9,1" << "";
    QTest::newRow("3 stop bits") << "9600,N,8,3" << "";
    // 1.0 is refused although it equals the valid 1, while 1.5 is accepted above.
    QTest::newRow("stop 1.0") << "9600,N,8,1.0" << "";
    QTest::newRow("three items") << "9600,N,8" << "";
    QTest::newRow("five items") << "9600,N,8,1,1" << "";
    QTest::newRow("empty") << "" << "";
}

void TestSerialSettings::parse()
{
    QFETCH(QString, text);
    QFETCH(QString, readBack);
    // These start values match none of the rows, so a refused text that changed even one field
    // would show in the comparison with before.
    LineSettings settings{1200, 'e', 7, LineSettings::StopBits::Two};
    const LineSettings before = settings;
    const SerialResult result = SerialSettings::Parse(text, &settings);
    if (readBack.isEmpty()) {
        QVERIFY(!result);
        QCOMPARE(result.description, QStringLiteral("Invalid property value"));
        QCOMPARE(settings, before);
    } else {
        QVERIFY(result);
        QCOMPARE(SerialSettings::Format(settings), readBack);
    }
}

void TestSerialSettings::handshakingAndPort()
{
    // Codes 0 to 3 are valid; -1 and 4 test the values just outside.
    for (int code : {0, 1, 2, 3}) QVERIFY(SerialSettings::CheckHandshaking(code));
    for (int code : {-1, 4}) {
        QCOMPARE(SerialSettings::CheckHandshaking(code).description,
                 QStringLiteral("Invalid property value"));
    }
    QVERIFY(SerialSettings::CheckPort(1));
    QVERIFY(SerialSettings::CheckPort(16));
    // Ports run from 1 to 16, so 0 and 17 are the nearest refused numbers. The message differs
    // from the one for a bad setting.
    for (int port : {0, 17, -3})
        QCOMPARE(SerialSettings::CheckPort(port).description, QStringLiteral("Invalid port number"));
}

void TestSerialSettings::bindings()
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("bindings.ini"));
    {
        // The inner scope destroys this QSettings, which writes its pending changes, before the
        // same file is opened again below.
        QSettings store(ini, QSettings::IniFormat);
        // A setting of another group is stored first, to show later that binding a port leaves it
        // alone.
        store.setValue(QStringLiteral("Properties/CommPort"), QStringLiteral("2"));
        PortBindings bindings(store);
        // An unbound port falls back to /dev/ttyS with a number one lower: Com1 is ttyS0 and Com16
        // is ttyS15. A port out of range gives an empty path.
        QCOMPARE(bindings.DevicePath(1), QStringLiteral("/dev/ttyS0"));
        QCOMPARE(bindings.DevicePath(16), QStringLiteral("/dev/ttyS15"));
        QVERIFY(bindings.DevicePath(17).isEmpty());
        QVERIFY(!bindings.IsBound(1));

        QVERIFY(bindings.Bind(2, QStringLiteral("/dev/pts/5")));
        QVERIFY(!bindings.Bind(17, QStringLiteral("/dev/pts/5")));
        QVERIFY(!bindings.Bind(3, QStringLiteral("/etc/passwd")));
        QCOMPARE(bindings.DevicePath(2), QStringLiteral("/dev/pts/5"));
        // The refused binding of Com3 to /etc/passwd stored nothing, so the default still applies.
        QCOMPARE(bindings.DevicePath(3), QStringLiteral("/dev/ttyS2"));
    }
    // Kept in the group "Ports", beside the program's settings and not among them.
    QSettings store(ini, QSettings::IniFormat);
    QCOMPARE(store.value(QStringLiteral("Ports/Com2")).toString(), QStringLiteral("/dev/pts/5"));
    // childKeys lists only keys outside any group here, so an empty list shows that no binding was
    // written at the top level.
    QCOMPARE(store.childKeys(), QStringList());
    store.beginGroup(QStringLiteral("Properties"));
    QCOMPARE(store.childKeys(), QStringList{QStringLiteral("CommPort")});
    store.endGroup();

    PortBindings bindings(store);
    bindings.Unbind(2);
    // Unbinding brings back the default path; it does not leave the port without one.
    QCOMPARE(bindings.DevicePath(2), QStringLiteral("/dev/ttyS1"));
}

void TestSerialSettings::devicePathCheck_data()
{
    QTest::addColumn<QString>("name"); // in the temporary folder unless absolute
    QTest::addColumn<bool>("accepted");
    QTest::newRow("under /dev") << "/dev/ttyUSB0" << true;
    // The text begins with /dev/ but the path leads out of it, so a check of the prefix alone
    // would accept it.
    QTest::newRow("escapes /dev") << "/dev/../etc/passwd" << false;
    // A link outside /dev is judged by what it points to: the character device /dev/null passes,
    // the regular file two rows down does not.
    QTest::newRow("link to a character device") << "link-to-null" << true;
    QTest::newRow("regular file") << "plain-file" << false;
    QTest::newRow("link to a regular file") << "link-to-file" << false;
    // A path with nothing there is accepted, so a port can be bound before its adapter is plugged
    // in.
    QTest::newRow("not there now") << "missing" << true;
    QTest::newRow("not there now, under /dev") << "/dev/kavrin-not-plugged-in" << true;
    QTest::newRow("a folder") << "." << false;
    QTest::newRow("relative") << "ttyS0" << false;
}

void TestSerialSettings::devicePathCheck()
{
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    QTemporaryDir dir;
    QFile plain(dir.filePath(QStringLiteral("plain-file")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    QVERIFY(QFile::link(QStringLiteral("/dev/null"), dir.filePath(QStringLiteral("link-to-null"))));
    QVERIFY(QFile::link(plain.fileName(), dir.filePath(QStringLiteral("link-to-file"))));
    // Names without a leading slash are placed in the temporary folder, except ttyS0, which must
    // stay relative for its row. cleanPath turns the "." row into the folder itself.
    const QString path = name.startsWith(u'/') || name == u"ttyS0" ? name : QDir::cleanPath(dir.filePath(name));
    QCOMPARE(bool(PortBindings::CheckDevicePath(path)), accepted);
}

void TestSerialSettings::comportTool()
{
    // The tool writes the per-user store; here that store lives in a temporary folder.
    QTemporaryDir home;
    // Runs the tool once, checks its exit code and returns its standard output. XDG_CONFIG_HOME
    // makes QSettings in the tool keep its file under the temporary folder, so the user's real
    // bindings stay untouched and successive runs share one store.
    auto run = [&](const QStringList &args, int expectedExit) {
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral(KAVRIN_COMPORT), args);
        // QVERIFY and QCOMPARE contain a plain return, which does not compile in a lambda that
        // returns a QString, so each sits in a void lambda of its own. A failure is recorded, but
        // run carries on.
        [&] { QVERIFY(tool.waitForFinished(10000)); }();
        [&] { QCOMPARE(tool.exitCode(), expectedExit); }();
        return QString::fromLocal8Bit(tool.readAllStandardOutput());
    };

    QCOMPARE(run({QStringLiteral("3")}, 0), QStringLiteral("Com3 /dev/ttyS2 (default)\n"));
    QCOMPARE(run({QStringLiteral("3"), QStringLiteral("/dev/pts/7")}, 0), QStringLiteral("Com3 /dev/pts/7\n"));
    // A refused path or port number exits with 1, and a call without arguments with 2.
    run({QStringLiteral("3"), QStringLiteral("/etc/passwd")}, 1);
    run({QStringLiteral("17"), QStringLiteral("/dev/pts/7")}, 1);
    run({}, 2);
    // The refused calls in between have not disturbed the binding made earlier.
    QCOMPARE(run({QStringLiteral("3")}, 0), QStringLiteral("Com3 /dev/pts/7\n"));
    const QStringList list = run({QStringLiteral("--list")}, 0).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(list.size(), 16);
    // The list has one line per port starting at Com1, so Com3 is at index 2. Only ports without a
    // binding carry "(default)".
    QCOMPARE(list[2], QStringLiteral("Com3 /dev/pts/7"));
    QCOMPARE(list[15], QStringLiteral("Com16 /dev/ttyS15 (default)"));

    // A device not plugged in yet is bound, and the tool says it is not there now.
    {
        // This run does not use the helper, because it needs standard error as well. The notice
        // goes there, so standard output keeps its usual form, and the exit code is still 0.
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
        tool.setProcessEnvironment(env);
        const QString later = home.filePath(QStringLiteral("adapter-to-come"));
        tool.start(QStringLiteral(KAVRIN_COMPORT), {QStringLiteral("4"), later});
        QVERIFY(tool.waitForFinished(10000));
        QCOMPARE(tool.exitCode(), 0);
        QCOMPARE(QString::fromLocal8Bit(tool.readAllStandardOutput()), QStringLiteral("Com4 %1\n").arg(later));
        QCOMPARE(QString::fromLocal8Bit(tool.readAllStandardError()),
                 QStringLiteral("kavrin-comport: %1 is not there now; it is opened once it is.\n").arg(later));
    }

    // The program reads the same store.
    QSettings store(home.filePath(QStringLiteral("Kavrin Terminal/Kavrin Terminal.ini")),
                    QSettings::IniFormat);
    QCOMPARE(PortBindings(store).DevicePath(3), QStringLiteral("/dev/pts/7"));

    // A store that cannot be read is left as it is.
    const QString file = home.filePath(QStringLiteral("Kavrin Terminal/Kavrin Terminal.ini"));
    QFile garbage(file);
    QVERIFY(garbage.open(QIODevice::WriteOnly));
    // The length is passed because the data starts with a NUL byte, where a plain C string would
    // end. The comparison at the end uses the same length.
    garbage.write(QByteArray("\x00\x13\x37[Ports]\nCom3=/dev/pts/7\n", 26));
    garbage.close();
    // Com5 and /dev/pts/8 are valid in themselves, so the exit code 1 comes from the unreadable
    // store. Listing fails too and does not fall back to defaults.
    run({QStringLiteral("5"), QStringLiteral("/dev/pts/8")}, 1);
    run({QStringLiteral("--list")}, 1);
    QVERIFY(garbage.open(QIODevice::ReadOnly));
    // The file must be the same byte for byte: a tool that wrote a fresh store over it would lose
    // the Com3 line still in it.
    QCOMPARE(garbage.readAll(), QByteArray("\x00\x13\x37[Ports]\nCom3=/dev/pts/7\n", 26));
}

QTEST_GUILESS_MAIN(TestSerialSettings)
#include "tst_serial_settings.moc"
