// kavrin-gateway as it runs at a plant: a process of its own beside kavrin-meter-sim
// on a pseudo-terminal, publishing to a real mosquitto on a free loopback port, with a
// subscriber taking what arrives. The broker goes away and comes back, the meter is
// unplugged and plugged in again, the gateway is killed, TLS and the login are
// refused, and the queue's disk is full: no reading is lost, the state topic says
// what happened, and each refusal has its message and exit status.

#include "BrokerFixture.h"
#include "SimulatedMeterProcess.h"
#include "gateway/GatewaySettings.h"

#include <QTemporaryDir>

#include <algorithm>

#include <csignal>
#include <sys/resource.h>

using namespace BrokerTest;

namespace {

const QString Prefix = QStringLiteral("kavrin/test");
// Fast polls, so a few seconds give many readings.
const QString IntervalMs = QStringLiteral("200");
// How long the broker stays away: shorter than an outage at a plant, as long as
// the behaviour is the same (the gateway's connection broken, its retries refused,
// the readings of the time queued), with readings enough to see their order.
constexpr int BrokerAwayMs = 6000;
constexpr int ArriveWaitMs = 20000;

class Gateway
{
public:
    explicit Gateway(QString stateFolder) : stateFolder_(std::move(stateFolder)) {}
    ~Gateway()
    {
        process_.kill();
        process_.waitForFinished(StartWaitMs);
    }

    void Start(const QString &device, int port, const QStringList &extra = {}, const QByteArray &password = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("KAVRIN_GATEWAY_PASSWORD"));
        if (!password.isEmpty()) environment.insert(QStringLiteral("KAVRIN_GATEWAY_PASSWORD"), QString::fromUtf8(password));
        process_.setProcessEnvironment(environment);
        process_.start(QStringLiteral(KAVRIN_GATEWAY),
                       QStringList{QStringLiteral("--device"), device, QStringLiteral("--host"),
                                   QStringLiteral("127.0.0.1"), QStringLiteral("--port"), QString::number(port),
                                   QStringLiteral("--prefix"), Prefix, QStringLiteral("--interval-ms"), IntervalMs,
                                   QStringLiteral("--timeout-ms"), QStringLiteral("500"), QStringLiteral("--state-dir"),
                                   stateFolder_}
                           + extra);
        QVERIFY(process_.waitForStarted(StartWaitMs));
    }
    void Kill()
    {
        ::kill(pid_t(process_.processId()), SIGKILL);
        process_.waitForFinished(StartWaitMs);
    }
    // Waits for the program to end of its own; its exit status, -1 when it did not.
    int Ended(int waitMs = ArriveWaitMs)
    {
        if (!process_.waitForFinished(waitMs)) return -1;
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
    }
    QString Errors()
    {
        errors_ += QString::fromLocal8Bit(process_.readAllStandardError());
        return errors_;
    }
    QProcess &Process() { return process_; }

private:
    QString stateFolder_;
    QProcess process_;
    QString errors_;
};

qint64 Seq(const QJsonObject &reading)
{
    return reading.value(QStringLiteral("seq")).toInteger();
}

qint64 HighestSeq(const QList<QJsonObject> &readings)
{
    qint64 highest = 0;
    for (const QJsonObject &reading : readings) highest = std::max(highest, Seq(reading));
    return highest;
}

bool Runs(const QString &program)
{
    return QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("command -v %1 >/dev/null").arg(program)}) == 0;
}

} // namespace

class TestGatewayBroker : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void everyPollArrivesInOrder();
    void brokerAwayLosesNothing();
    void meterUnpluggedAndBack();
    void silentMeter();
    void fullQueueLetsTheOldestGoAndSaysSo();
    void killedGatewayShowsOfflineAndResumes();
    void tlsAndLogin_data();
    void tlsAndLogin();
    void fullQueueDiskSaidOnceReadingsLive();

private:
    void startAll(const QStringList &gatewayOptions = {});

    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<Broker> broker_;
    std::unique_ptr<Subscriber> subscriber_;
    std::unique_ptr<SimulatedMeterProcess> meter_;
    std::unique_ptr<Gateway> gateway_;
};

void TestGatewayBroker::initTestCase()
{
    for (const QString &program : {QStringLiteral("mosquitto"), QStringLiteral("mosquitto_sub"),
                                   QStringLiteral("mosquitto_pub"), QStringLiteral("openssl")})
        QVERIFY2(Runs(program), qPrintable(program + QStringLiteral(" is not installed (scripts/install-deps.sh)")));
}

void TestGatewayBroker::init()
{
    // The order of ending: the gateway first, so nothing it does outlives the test.
    gateway_.reset();
    subscriber_.reset();
    broker_.reset();
    meter_.reset();
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
}

void TestGatewayBroker::startAll(const QStringList &gatewayOptions)
{
    broker_ = std::make_unique<Broker>(folder_->path());
    QVERIFY2(broker_->Start(), qPrintable(broker_->Log()));
    subscriber_ = std::make_unique<Subscriber>();
    QVERIFY(subscriber_->Start(broker_->Port(), Prefix + QStringLiteral("/#")));
    meter_ = std::make_unique<SimulatedMeterProcess>(QStringLiteral(KAVRIN_METER_SIM));
    QVERIFY2(meter_->Start(folder_->filePath(QStringLiteral("meter"))), qPrintable(meter_->ErrorText()));
    gateway_ = std::make_unique<Gateway>(folder_->filePath(QStringLiteral("state")));
    gateway_->Start(meter_->LinkPath(), broker_->Port(), gatewayOptions);
}

void TestGatewayBroker::everyPollArrivesInOrder()
{
    startAll({QStringLiteral("--discovery"), QStringLiteral("yes")});
    QVERIFY2(QTest::qWaitFor([this] { return subscriber_->Readings(Prefix).size() >= 15; }, ArriveWaitMs),
             qPrintable(gateway_->Errors()));
    const QList<QJsonObject> readings = subscriber_->Readings(Prefix);
    QCOMPARE(SequenceFault(readings), QString());
    for (const QJsonObject &reading : readings) {
        QCOMPARE(reading.value(QStringLiteral("status")).toString(), QStringLiteral("ok"));
        QVERIFY(reading.value(QStringLiteral("reading")).isDouble());
        QVERIFY(reading.value(QStringLiteral("totalizer")).isDouble());
        QVERIFY(!reading.value(QStringLiteral("unit")).toString().isEmpty());
        QVERIFY(!reading.value(QStringLiteral("totalizer_unit")).toString().isEmpty());
        // ISO 8601 with milliseconds and an offset.
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}[+-]\\d\\d:\\d\\d$"))
                     .match(reading.value(QStringLiteral("time")).toString())
                     .hasMatch(),
                 qPrintable(reading.value(QStringLiteral("time")).toString()));
    }
    QCOMPARE(subscriber_->LastState(Prefix), QByteArray("online"));
    const QList<Message> config = subscriber_->On(Prefix + QStringLiteral("/config"));
    QVERIFY(!config.isEmpty());
    QVERIFY(QJsonDocument::fromJson(config.last().payload).object().contains(QStringLiteral("MaxFlow")));

    // The retained topics are there for a newcomer, and discovery was published.
    Subscriber newcomer;
    QVERIFY(newcomer.Start(broker_->Port(), QStringLiteral("#")));
    QVERIFY(QTest::qWaitFor([&] { return !newcomer.On(Prefix + QStringLiteral("/config")).isEmpty(); }, ArriveWaitMs));
    QCOMPARE(newcomer.LastState(Prefix), QByteArray("online"));
    QCOMPARE(newcomer.On(QStringLiteral("homeassistant/sensor/kavrin_meter/reading/config")).size(), 1);
    QCOMPARE(newcomer.On(QStringLiteral("homeassistant/sensor/kavrin_meter/totalizer/config")).size(), 1);

    // A clean end says offline.
    gateway_->Process().terminate();
    QCOMPARE(gateway_->Ended(), GatewayStatus::Success);
    QVERIFY(QTest::qWaitFor([this] { return subscriber_->LastState(Prefix) == "offline"; }, ArriveWaitMs));
}

void TestGatewayBroker::brokerAwayLosesNothing()
{
    startAll();
    QVERIFY(QTest::qWaitFor([this] { return subscriber_->Readings(Prefix).size() >= 5; }, ArriveWaitMs));
    broker_->Stop();
    const QDateTime away = QDateTime::currentDateTime();
    QTest::qWait(BrokerAwayMs);
    const QDateTime back = QDateTime::currentDateTime();
    QVERIFY2(broker_->Start(), qPrintable(broker_->Log()));
    // Readings go on after the return: the ones of the time away came before them.
    QVERIFY2(QTest::qWaitFor([&] {
        const QList<QJsonObject> readings = subscriber_->Readings(Prefix);
        return !readings.isEmpty()
               && QDateTime::fromString(readings.last().value(QStringLiteral("time")).toString(), Qt::ISODateWithMs)
                      > back.addSecs(2);
    }, ArriveWaitMs),
             qPrintable(gateway_->Errors()));
    const QList<QJsonObject> readings = subscriber_->Readings(Prefix);
    QCOMPARE(SequenceFault(readings), QString());
    // The readings of the time away, each with its own time.
    int duringAbsence = 0;
    for (const QJsonObject &reading : readings) {
        const QDateTime time = QDateTime::fromString(reading.value(QStringLiteral("time")).toString(), Qt::ISODateWithMs);
        if (time > away.addMSecs(500) && time < back) ++duringAbsence;
    }
    QVERIFY2(duringAbsence >= BrokerAwayMs / IntervalMs.toInt() / 2, qPrintable(QString::number(duringAbsence)));
    QVERIFY(gateway_->Errors().contains(QStringLiteral("is away")));
}

void TestGatewayBroker::meterUnpluggedAndBack()
{
    startAll();
    QVERIFY(QTest::qWaitFor([this] { return subscriber_->Readings(Prefix).size() >= 3; }, ArriveWaitMs));
    meter_->Kill(); // the cable pulled
    QVERIFY2(QTest::qWaitFor([this] { return subscriber_->LastState(Prefix) == "device lost"; }, ArriveWaitMs),
             qPrintable(gateway_->Errors()));
    const qint64 lostAt = HighestSeq(subscriber_->Readings(Prefix));
    QTest::qWait(1000);
    // The same meter again on the same path.
    meter_ = std::make_unique<SimulatedMeterProcess>(QStringLiteral(KAVRIN_METER_SIM));
    QVERIFY(meter_->Start(folder_->filePath(QStringLiteral("meter"))));
    QVERIFY2(QTest::qWaitFor([this] { return subscriber_->LastState(Prefix) == "online"; }, ArriveWaitMs),
             qPrintable(gateway_->Errors()));
    QVERIFY(QTest::qWaitFor([&] {
        const QList<QJsonObject> readings = subscriber_->Readings(Prefix);
        return readings.last().value(QStringLiteral("status")).toString() == u"ok" && Seq(readings.last()) > lostAt + 3;
    }, ArriveWaitMs));
    QList<QJsonObject> readings = subscriber_->Readings(Prefix);
    QCOMPARE(SequenceFault(readings), QString());
    // The polls while it was away are there, as readings that did not come.
    int missing = 0;
    for (const QJsonObject &reading : readings) missing += reading.value(QStringLiteral("status")).toString() == u"no reply";
    QVERIFY(missing >= 3);
    QVERIFY2(gateway_->Errors().contains(QStringLiteral("is back: the same meter")), qPrintable(gateway_->Errors()));

    // Another meter on the path: its configuration is published and the state says so.
    const int configs = subscriber_->On(Prefix + QStringLiteral("/config")).size();
    meter_->Kill();
    QVERIFY(QTest::qWaitFor([this] { return subscriber_->LastState(Prefix) == "device lost"; }, ArriveWaitMs));
    meter_ = std::make_unique<SimulatedMeterProcess>(QStringLiteral(KAVRIN_METER_SIM));
    QVERIFY(meter_->Start(folder_->filePath(QStringLiteral("meter")), {QStringLiteral("--poke"), QStringLiteral("0105=00000032")}));
    QVERIFY2(QTest::qWaitFor([this] { return subscriber_->LastState(Prefix) == "different meter"; }, ArriveWaitMs),
             qPrintable(gateway_->Errors()));
    const QList<Message> config = subscriber_->On(Prefix + QStringLiteral("/config"));
    QCOMPARE(config.size(), configs + 1);
    QCOMPARE(QJsonDocument::fromJson(config.last().payload)
                 .object()
                 .value(QStringLiteral("MaxFlow"))
                 .toObject()
                 .value(QStringLiteral("value"))
                 .toDouble(),
             50.0);
    QVERIFY(gateway_->Errors().contains(QStringLiteral("MaxFlow")));
}

void TestGatewayBroker::silentMeter()
{
    // Quiet after a few polls' worth of commands.
    const QStringList meterOptions{QStringLiteral("--silent-after"), QStringLiteral("60")};
    const QString status = QStringLiteral("no reply");
    broker_ = std::make_unique<Broker>(folder_->path());
    QVERIFY(broker_->Start());
    subscriber_ = std::make_unique<Subscriber>();
    QVERIFY(subscriber_->Start(broker_->Port(), Prefix + QStringLiteral("/#")));
    meter_ = std::make_unique<SimulatedMeterProcess>(QStringLiteral(KAVRIN_METER_SIM));
    QVERIFY(meter_->Start(folder_->filePath(QStringLiteral("meter")), meterOptions));
    gateway_ = std::make_unique<Gateway>(folder_->filePath(QStringLiteral("state")));
    gateway_->Start(meter_->LinkPath(), broker_->Port());
    QVERIFY2(QTest::qWaitFor([this] { return subscriber_->LastState(Prefix) == "meter silent"; }, ArriveWaitMs),
             qPrintable(gateway_->Errors()));
    QVERIFY2(QTest::qWaitFor([&] {
        const QList<QJsonObject> readings = subscriber_->Readings(Prefix);
        return readings.size() > 2 && readings.last().value(QStringLiteral("status")).toString() == status;
    }, ArriveWaitMs),
             qPrintable(gateway_->Errors()));
    const QList<QJsonObject> readings = subscriber_->Readings(Prefix);
    QCOMPARE(SequenceFault(readings), QString());
    // A reading that did not come carries no values.
    QVERIFY(!readings.last().contains(QStringLiteral("reading")));
    // The meter's own message says it under the gateway's name.
    QVERIFY2(!gateway_->Errors().contains(QStringLiteral("kavrin-cli")), qPrintable(gateway_->Errors()));
}

void TestGatewayBroker::fullQueueLetsTheOldestGoAndSaysSo()
{
    // The smallest bound: a few dozen readings.
    startAll({QStringLiteral("--queue-size"), QStringLiteral("4k"), QStringLiteral("--interval-ms"), QStringLiteral("100")});
    QVERIFY(QTest::qWaitFor([this] { return subscriber_->Readings(Prefix).size() >= 3; }, ArriveWaitMs));
    broker_->Stop();
    QTest::qWait(BrokerAwayMs);
    QVERIFY(broker_->Start());
    const QDateTime back = QDateTime::currentDateTime();
    QVERIFY2(QTest::qWaitFor([this] { return !subscriber_->On(Prefix + QStringLiteral("/dropped")).isEmpty(); },
                             ArriveWaitMs),
             qPrintable(gateway_->Errors()));
    // The notice comes before the queue it speaks of, which may still be arriving: the
    // queue is all in once a reading polled after the broker's return is, since the
    // queue goes out in order before it.
    const qint64 after = HighestSeq(subscriber_->Readings(Prefix)) + 10;
    QVERIFY(QTest::qWaitFor([&] {
        const QList<QJsonObject> readings = subscriber_->Readings(Prefix);
        return HighestSeq(readings) > after && std::any_of(readings.begin(), readings.end(), [&](const QJsonObject &reading) {
                   return QDateTime::fromString(reading.value(QStringLiteral("time")).toString(), Qt::ISODateWithMs) > back;
               });
    }, ArriveWaitMs));
    // Told once (a copy of that one message only, as QoS 1 allows); what went is
    // exactly what is missing, the oldest of the time away.
    const QList<Message> dropped = subscriber_->On(Prefix + QStringLiteral("/dropped"));
    QVERIFY(!dropped.isEmpty());
    for (const Message &copy : dropped) QCOMPARE(copy.payload, dropped.first().payload);
    const QJsonObject drop = QJsonDocument::fromJson(dropped.first().payload).object();
    const qint64 first = drop.value(QStringLiteral("first_seq")).toInteger();
    const qint64 last = drop.value(QStringLiteral("last_seq")).toInteger();
    QCOMPARE(drop.value(QStringLiteral("count")).toInteger(), last - first + 1);
    QList<QJsonObject> before, rest;
    for (const QJsonObject &reading : subscriber_->Readings(Prefix)) {
        QVERIFY2(Seq(reading) < first || Seq(reading) > last, qPrintable(QString::number(Seq(reading))));
        (Seq(reading) < first ? before : rest).append(reading);
    }
    QCOMPARE(SequenceFault(before), QString());
    QCOMPARE(HighestSeq(before), first - 1);
    QCOMPARE(SequenceFault(rest, last + 1), QString());
    // The newest of the time away were kept: more than the bound's worth went out afterwards.
    QVERIFY(rest.size() > 20);
}

void TestGatewayBroker::killedGatewayShowsOfflineAndResumes()
{
    startAll();
    QVERIFY(QTest::qWaitFor([this] { return subscriber_->Readings(Prefix).size() >= 3; }, ArriveWaitMs));
    gateway_->Kill();
    // The broker publishes the connection's will.
    QVERIFY2(QTest::qWaitFor([this] { return subscriber_->LastState(Prefix) == "offline"; }, ArriveWaitMs),
             qPrintable(broker_->Log()));

    // Started again while the broker is away, killed again: what it polled waits on disk.
    broker_->Stop();
    const qint64 before = HighestSeq(subscriber_->Readings(Prefix));
    gateway_ = std::make_unique<Gateway>(folder_->filePath(QStringLiteral("state")));
    gateway_->Start(meter_->LinkPath(), broker_->Port());
    QTest::qWait(2000);
    gateway_->Kill();

    QVERIFY(broker_->Start());
    gateway_ = std::make_unique<Gateway>(folder_->filePath(QStringLiteral("state")));
    gateway_->Start(meter_->LinkPath(), broker_->Port());
    QVERIFY2(QTest::qWaitFor([&] { return HighestSeq(subscriber_->Readings(Prefix)) > before + 15; }, ArriveWaitMs),
             qPrintable(gateway_->Errors()));
    const QList<QJsonObject> readings = subscriber_->Readings(Prefix);
    // Nothing repeated after the restart but what QoS 1 may repeat, nothing missing:
    // the numbers go on from the killed run's.
    QCOMPARE(SequenceFault(readings), QString());
    QCOMPARE(subscriber_->LastState(Prefix), QByteArray("online"));
    QVERIFY2(gateway_->Errors().contains(QStringLiteral("sending the")), qPrintable(gateway_->Errors()));
}

void TestGatewayBroker::tlsAndLogin_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("ca");
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("accepted") << "localhost" << "ca" << QByteArray("Correct horse") << -1 << QString();
    QTest::newRow("wrong password") << "localhost" << "ca" << QByteArray("wrong horse") << GatewayStatus::LoginRefused
                                    << "refused the login of \"line2\"";
    QTest::newRow("wrong CA") << "localhost" << "other-ca" << QByteArray("Correct horse") << GatewayStatus::Certificate
                              << "TLS handshake with localhost";
    QTest::newRow("unknown host") << "no-such-host.invalid" << "ca" << QByteArray("Correct horse")
                                  << GatewayStatus::UnknownHost << "unknown host \"no-such-host.invalid\"";
}

void TestGatewayBroker::tlsAndLogin()
{
    QFETCH(QString, host);
    QFETCH(QString, ca);
    QFETCH(QByteArray, password);
    QFETCH(int, status);
    QFETCH(QString, message);
    const QString dir = folder_->path();
    const auto file = [&](const QString &name) { return dir + u'/' + name; };
    // An authority, the broker's certificate and the gateway's, and an authority that signed neither.
    const QString script = QStringLiteral(
        "set -e; cd '%1'; k='-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes'\n"
        "openssl req -x509 $k -keyout ca.key -out ca.crt -days 2 -subj /CN=TestCA 2>/dev/null\n"
        "openssl req -x509 $k -keyout other-ca.key -out other-ca.crt -days 2 -subj /CN=OtherCA 2>/dev/null\n"
        "printf 'subjectAltName=DNS:localhost,IP:127.0.0.1\\n' > san\n"
        "for n in server client; do openssl req $k -keyout $n.key -out $n.csr -subj /CN=$n 2>/dev/null;"
        " openssl x509 -req -in $n.csr -CA ca.crt -CAkey ca.key -CAcreateserial -out $n.crt -days 2 -extfile san 2>/dev/null; done\n"
        "mosquitto_passwd -b -c passwords line2 'Correct horse' 2>/dev/null\n").arg(dir);
    QCOMPARE(QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), script}), 0);

    broker_ = std::make_unique<Broker>(dir, "cafile " + QFile::encodeName(file("ca.crt")) + "\ncertfile "
                                                + QFile::encodeName(file("server.crt")) + "\nkeyfile "
                                                + QFile::encodeName(file("server.key"))
                                                + "\nrequire_certificate true\nallow_anonymous false\npassword_file "
                                                + QFile::encodeName(file("passwords")) + "\n");
    QVERIFY2(broker_->Start(), qPrintable(broker_->Log()));
    meter_ = std::make_unique<SimulatedMeterProcess>(QStringLiteral(KAVRIN_METER_SIM));
    QVERIFY(meter_->Start(file("meter")));
    const QStringList tls{QStringLiteral("--cafile"), file("ca.crt"), QStringLiteral("--cert"), file("client.crt"),
                          QStringLiteral("--key"), file("client.key"), QStringLiteral("-u"), QStringLiteral("line2"),
                          QStringLiteral("-P"), QStringLiteral("Correct horse")};
    subscriber_ = std::make_unique<Subscriber>();
    QVERIFY(subscriber_->Start(broker_->Port(), Prefix + QStringLiteral("/#"), tls, QStringLiteral("localhost")));

    gateway_ = std::make_unique<Gateway>(file("state"));
    gateway_->Start(meter_->LinkPath(), broker_->Port(),
                    {QStringLiteral("--host"), host, QStringLiteral("--tls"), QStringLiteral("on"),
                     QStringLiteral("--cafile"), file(ca + QStringLiteral(".crt")), QStringLiteral("--certfile"),
                     file("client.crt"), QStringLiteral("--keyfile"), file("client.key"), QStringLiteral("--username"),
                     QStringLiteral("line2")},
                    password);
    if (status < 0) {
        QVERIFY2(QTest::qWaitFor([this] { return subscriber_->Readings(Prefix).size() >= 3; }, ArriveWaitMs),
                 qPrintable(gateway_->Errors()));
        QCOMPARE(SequenceFault(subscriber_->Readings(Prefix)), QString());
    } else {
        // A name server that does not answer takes its time to say the name is unknown.
        QCOMPARE(gateway_->Ended(60000), status);
        const QStringList lines = gateway_->Errors().split(u'\n', Qt::SkipEmptyParts);
        QVERIFY2(lines.last().contains(message), qPrintable(gateway_->Errors()));
        QVERIFY(subscriber_->Readings(Prefix).isEmpty());
    }
    QVERIFY(!gateway_->Errors().contains(QString::fromUtf8(password)));
}

void TestGatewayBroker::fullQueueDiskSaidOnceReadingsLive()
{
    broker_ = std::make_unique<Broker>(folder_->path());
    QVERIFY(broker_->Start());
    subscriber_ = std::make_unique<Subscriber>();
    QVERIFY(subscriber_->Start(broker_->Port(), Prefix + QStringLiteral("/#")));
    meter_ = std::make_unique<SimulatedMeterProcess>(QStringLiteral(KAVRIN_METER_SIM));
    QVERIFY(meter_->Start(folder_->filePath(QStringLiteral("meter"))));
    gateway_ = std::make_unique<Gateway>(folder_->filePath(QStringLiteral("state")));
    // No file of the gateway may grow past 100 bytes: the state line fits, no reading
    // does. To the queue that is a full disk.
    gateway_->Process().setChildProcessModifier([] {
        const rlimit limit{100, 100};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    gateway_->Start(meter_->LinkPath(), broker_->Port());
    QVERIFY2(QTest::qWaitFor([this] { return subscriber_->Readings(Prefix).size() >= 10; }, ArriveWaitMs),
             qPrintable(gateway_->Errors()));
    QCOMPARE(SequenceFault(subscriber_->Readings(Prefix)), QString());
    QCOMPARE(gateway_->Errors().count(QStringLiteral("cannot be written")), 1);
}

QTEST_GUILESS_MAIN(TestGatewayBroker)
#include "tst_gateway_broker.moc"
