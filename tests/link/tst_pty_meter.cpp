// The real serial component end to end: QtSerialComponent on the pseudo-terminal
// of a kavrin-meter-sim process, and on a pseudo-terminal of the test's own where
// the test is the other end of the line.

#include "link/PortBindings.h"
#include "link/QtSerialComponent.h"
#include "SimulatedMeterProcess.h"
#include "sim/PseudoTerminal.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

namespace {

const char Eoc = 0x1A;

// The component's events in order and everything received.
struct Recorder
{
    explicit Recorder(SerialComponent &port) : port(port)
    {
        QObject::connect(&port, &SerialComponent::OnComm, &port, [this](int code) {
            events.append(code);
            if (code == CommEvent::Receive) received += this->port.Input();
        });
    }
    SerialComponent &port;
    QList<int> events;
    QByteArray received;
};

// Counts socket notifier activations program-wide: a port spinning on a dead
// descriptor shows as a flood of them.
class NotifierCounter : public QObject
{
public:
    NotifierCounter() { QCoreApplication::instance()->installEventFilter(this); }
    ~NotifierCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::SockAct) ++count;
        return false;
    }
    int count = 0;
};

void send(SerialComponent &port, const QByteArray &bytes)
{
    for (char c : bytes) port.Output(c);
}

} // namespace

class TestPtyMeter : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void readConfigBlock_data();
    void readConfigBlock();
    void writeThenReadBack_data();
    void writeThenReadBack();
    void openRefusals();
    void inputWaitingAtTheOpenIsDiscarded();
    void deviceLostIsReportedOnce();
    void simulatorExitsCleanly();
    void aKilledSimulatorsLinkLeadsToNoOtherLine();
    void gatheredTextComesAsOneEvent();

private:
    // A component for Com1, bound to the simulator's link in a store of its own.
    std::unique_ptr<QtSerialComponent> makePort();
    bool startSim(const QStringList &options = {});

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<QSettings> store;
    std::unique_ptr<SimulatedMeterProcess> sim;
    QString link;
};

void TestPtyMeter::init()
{
    dir = std::make_unique<QTemporaryDir>();
    store = std::make_unique<QSettings>(dir->filePath(QStringLiteral("ports.ini")), QSettings::IniFormat);
    link = dir->filePath(QStringLiteral("meter"));
}

void TestPtyMeter::cleanup()
{
    sim.reset();
    store.reset();
    dir.reset();
}

bool TestPtyMeter::startSim(const QStringList &options)
{
    sim = std::make_unique<SimulatedMeterProcess>(QStringLiteral(KAVRIN_METER_SIM));
    if (!sim->Start(link, options)) return false;
    return bool(PortBindings(*store).Bind(1, link));
}

std::unique_ptr<QtSerialComponent> TestPtyMeter::makePort()
{
    QSettings *bindings = store.get();
    return std::make_unique<QtSerialComponent>(
        [bindings](int port) { return PortBindings(*bindings).DevicePath(port); });
}

void TestPtyMeter::readConfigBlock_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<int>("handshaking");
    QTest::newRow("9600,N,8,1") << "9600,N,8,1" << 0;
    // Settings a pseudo-terminal does not take (parity, 7 bits, modem-line flow control)
    // still open the port, which then works at what the terminal takes.
    QTest::newRow("even parity") << "9600,E,8,1" << 0;
    QTest::newRow("odd, 7 bits, 2 stop") << "9600,O,7,2" << 0;
    QTest::newRow("RTS flow control") << "19200,N,8,1" << 2;
    QTest::newRow("Xon/Xoff") << "9600,N,8,1" << 1;
}

void TestPtyMeter::readConfigBlock()
{
    QFETCH(QString, settings);
    QFETCH(int, handshaking);
    QVERIFY(startSim());
    auto port = makePort();
    QVERIFY(port->SetSettings(settings));
    QVERIFY(port->SetHandshaking(handshaking));
    const SerialResult opened = port->SetPortOpen(true);
    QVERIFY2(opened, qPrintable(opened.description));
    QVERIFY(port->PortOpen());
    QCOMPARE(port->DevicePath(), link);
    // What the port shows is what it runs at: the speed asked for, and of the rest
    // what the pseudo-terminal took (8N1 at worst).
    LineSettings inEffect;
    QVERIFY(SerialSettings::Parse(port->Settings(), &inEffect));
    QCOMPARE(port->Settings().section(u',', 0, 0), settings.section(u',', 0, 0));

    Recorder rec(*port);
    send(*port, QByteArray("M3002:50010000") + Eoc);
    QTRY_VERIFY(rec.received.endsWith('\n'));
    static const QRegularExpression form(QStringLiteral("^:[0-9A-F]{160}\n$"));
    QVERIFY2(form.match(QString::fromLatin1(rec.received)).hasMatch(), rec.received.constData());
    QVERIFY(rec.received.startsWith(":0F0FA00301")); // MeasureInterval 15, mAScale 4000, ...
    // The drain and the reply are separate notifications of the system: under load
    // the reply can be delivered first, so only that the drain was told is checked.
    QTRY_VERIFY(rec.events.contains(CommEvent::Send));
    QVERIFY(!rec.events.contains(CommEvent::DeviceLost));
    QCOMPARE(port->OutBufferCount(), 0);

    // Closed and opened again, the terminal still answers.
    QVERIFY(port->SetPortOpen(false));
    QVERIFY(port->SetPortOpen(true));
    rec.received.clear();
    send(*port, QByteArray("M3002:0101E400") + Eoc);
    QTRY_COMPARE(rec.received, QByteArray(":05\n"));
}

void TestPtyMeter::writeThenReadBack_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("readBack");
    QTest::newRow("RS-232") << QStringList() << QByteArray(":1E\n");
    QTest::newRow("RS-485, in pieces") << QStringList{"--rs485", "--chunk", "2"} << QByteArray(":01301E\n");
}

void TestPtyMeter::writeThenReadBack()
{
    QFETCH(QStringList, options);
    QFETCH(QByteArray, readBack);
    QVERIFY(startSim(options));
    auto port = makePort();
    QVERIFY(port->SetPortOpen(true));
    Recorder rec(*port);
    send(*port, QByteArray("M3000:0101E9001E") + Eoc + '\r');
    QTRY_VERIFY(rec.events.contains(CommEvent::Send));
    send(*port, QByteArray("M3002:0101E900") + Eoc);
    QTRY_COMPARE(rec.received, readBack);
}

void TestPtyMeter::openRefusals()
{
    // A device that is not there.
    QVERIFY(PortBindings(*store).Bind(4, QStringLiteral("/dev/kavrin-no-such-port")));
    auto port = makePort();
    QVERIFY(port->SetCommPort(4));
    SerialResult result = port->SetPortOpen(true);
    QVERIFY(!result);
    QCOMPARE(result.description,
             QStringLiteral("Com4 (/dev/kavrin-no-such-port): No such file or directory"));
    QVERIFY(!port->PortOpen());

    // A device another program holds open.
    QVERIFY(startSim());
    QVERIFY(port->SetCommPort(1));
    QVERIFY(port->SetPortOpen(true));
    QCOMPARE(port->SetPortOpen(true).description, QStringLiteral("Port already open"));
    QCOMPARE(port->SetCommPort(2).description, QStringLiteral("Port already open"));
    auto second = makePort();
    result = second->SetPortOpen(true);
    QVERIFY(!result);
    QVERIFY2(result.description.startsWith(QStringLiteral("Com1 (%1): ").arg(link)),
             qPrintable(result.description));
}

void TestPtyMeter::inputWaitingAtTheOpenIsDiscarded()
{
    // A reply that came while the port was closed (the answer to a read sent just
    // before a close) waits on the line; the next opening starts on a clean line, so
    // it is never taken for the answer to the next read.
    QVERIFY(startSim({QStringLiteral("--delay-ms"), QStringLiteral("100")}));
    auto port = makePort();
    QVERIFY(port->SetPortOpen(true));
    send(*port, QByteArray("M3002:0101E400") + Eoc);
    QTRY_COMPARE(port->OutBufferCount(), 0);
    QVERIFY(port->SetPortOpen(false));
    QTest::qWait(1500); // the reply, due 100 ms after the command, has come meanwhile
    QVERIFY(port->SetPortOpen(true));
    Recorder rec(*port);
    QTest::qWait(300);
    QCOMPARE(rec.received, QByteArray());
    send(*port, QByteArray("M3002:0101E400") + Eoc);
    QTRY_COMPARE(rec.received, QByteArray(":05\n"));
}

void TestPtyMeter::deviceLostIsReportedOnce()
{
    QVERIFY(startSim());
    auto port = makePort();
    QVERIFY(port->SetPortOpen(true));
    Recorder rec(*port);
    send(*port, QByteArray("M3002:0101E400") + Eoc);
    QTRY_COMPARE(rec.received, QByteArray(":05\n"));
    rec.events.clear();

    sim->Process().kill();
    QVERIFY(sim->Process().waitForFinished(10000));
    QTRY_VERIFY(rec.events.contains(CommEvent::DeviceLost));
    NotifierCounter notifiers;
    QTest::qWait(1000);
    QCOMPARE(rec.events, QList<int>{CommEvent::DeviceLost});
    QVERIFY(!port->PortOpen());
    QVERIFY2(port->ErrorDescription().startsWith(QStringLiteral("Com1 (%1): ").arg(link)),
             qPrintable(port->ErrorDescription()));
    QVERIFY2(notifiers.count < 50, qPrintable(QString::number(notifiers.count)));

    // Writing to the lost port does nothing; opening it again is refused. The killed
    // simulator's pseudo-terminal number may already serve another program, so its
    // stale link goes first, as an operator would find it gone.
    port->Output('M');
    QFile::remove(link);
    QVERIFY(!port->SetPortOpen(true));
    QCOMPARE(rec.events.size(), 1);
}

void TestPtyMeter::gatheredTextComesAsOneEvent()
{
    // While gathering, what comes waits for its batch's time; switching to at-once
    // hands over what the port holds within the call, and the rest the system kept
    // in one more event.
    PseudoTerminal line;
    QString error;
    QVERIFY2(line.Open(&error), qPrintable(error));
    QtSerialComponent port([&line](int) { return line.SlavePath(); });
    port.SetReceiveGathering(60000);
    QVERIFY(port.SetPortOpen(true));
    Recorder rec(port);
    const auto write = [&line](const QByteArray &bytes) { QCOMPARE(line.Write(bytes.constData(), bytes.size()), bytes.size()); };
    write("ab");
    QTest::qWait(100);
    write("cd");
    write("ef");
    QTest::qWait(100);
    QCOMPARE(rec.events, QList<int>{});
    port.SetReceiveGathering(0);
    QCOMPARE(rec.events, QList<int>{CommEvent::Receive});
    QCOMPARE(rec.received, QByteArray("a"));
    QTRY_COMPARE(rec.received, QByteArray("abcdef"));
    QCOMPARE(rec.events.size(), 2);

    // At once: each chunk as it comes.
    write("g");
    QTRY_COMPARE(rec.received, QByteArray("abcdefg"));
    QCOMPARE(rec.events.size(), 3);

    // A batch's time ends by itself, and what came during it follows in one event.
    port.SetReceiveGathering(300);
    write("hi");
    write("jk");
    QTRY_COMPARE(rec.received, QByteArray("abcdefghijk"));
    QCOMPARE(rec.events.size(), 5);
}

void TestPtyMeter::simulatorExitsCleanly()
{
    QVERIFY(startSim());
    QVERIFY(QFileInfo(link).isSymLink());
    sim->Process().terminate();
    QVERIFY(sim->Process().waitForFinished(10000));
    QCOMPARE(sim->Process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(sim->Process().exitCode(), 0);
    QVERIFY(!QFileInfo::exists(link) && !QFileInfo(link).isSymLink());
}

void TestPtyMeter::aKilledSimulatorsLinkLeadsToNoOtherLine()
{
    // Tests run side by side, and the system hands a freed terminal's number to the
    // next pseudo-terminal opened anywhere on the machine. A program looking for its
    // meter to come back (the gateway reopens its path at each poll) must not reach
    // such a terminal through the killed meter's link: it would share another test's
    // line, and each program would read part of the other's replies.
    QVERIFY(startSim());
    const QString killed = sim->SlavePath();
    sim->Kill();
    // Terminals opened now reach the killed one's number before any above it.
    const int number = killed.section(u'/', -1).toInt();
    std::vector<std::unique_ptr<PseudoTerminal>> others;
    for (bool reached = false; !reached;) {
        auto other = std::make_unique<PseudoTerminal>();
        QString error;
        QVERIFY2(other->Open(&error), qPrintable(error));
        reached = other->SlavePath().section(u'/', -1).toInt() >= number;
        others.push_back(std::move(other));
    }
    QVERIFY(!QFileInfo::exists(link));
    const SerialResult opened = makePort()->SetPortOpen(true);
    QVERIFY2(!opened, "the killed meter's link opened another line");
}

QTEST_GUILESS_MAIN(TestPtyMeter)
#include "tst_pty_meter.moc"
