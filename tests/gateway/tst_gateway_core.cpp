// The gateway's core without a broker or a meter: the poll ticks, the messages byte
// by byte as a consumer parses them, and the on-disk queue across restarts, kills
// and its bound.

#include "gateway/GatewayMessages.h"
#include "gateway/GatewaySettings.h"
#include "gateway/PollSchedule.h"
#include "gateway/ReadingQueue.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

namespace {

// Builds a reading with a fixed instant and a fixed two-hour offset, so the messages made from it
// can be compared byte for byte on any machine. The reading, total and units are filled in for Ok
// alone; the other statuses leave them empty.
PollRecord Record(PollRecord::Status status, const QString &reason = {})
{
    PollRecord record;
    record.time = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 89), QTimeZone(2 * 3600));
    record.status = status;
    record.reason = reason;
    if (status == PollRecord::Status::Ok) {
        // Padded as text on purpose: the expected message has the number 12.5 for this, 1234 for
        // the total with leading zeros, and the unit without its trailing space.
        record.reading = QStringLiteral("  12.50");
        record.unit = QStringLiteral("GPM ");
        record.total = QStringLiteral("0001234");
        record.totalUnit = QStringLiteral("GAL");
    }
    return record;
}

// Handed to ReadingQueue::Add as a function: the queue picks the number and the message is built
// around it. The same number gives the same bytes, so a test can compare what the queue holds with
// Message(3).
QByteArray Message(qint64 seq)
{
    return GatewayMessages::Reading(seq, Record(PollRecord::Status::Ok));
}

// The numbers in the order the queue holds them, oldest first, so one comparison covers both what
// is waiting and its order.
QList<qint64> Sequences(const ReadingQueue &queue)
{
    QList<qint64> numbers;
    for (const ReadingQueue::Entry &entry : queue.Waiting()) numbers.append(entry.seq);
    return numbers;
}

// A file that cannot be opened reads as empty, so callers see no difference between a missing file
// and an empty one.
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Qt Test runs each private slot as a test of its own; a slot ending in _data fills the table for
// the slot of the same name, which then runs once per row.
class TestGatewayCore : public QObject
{
    Q_OBJECT
private slots:
    void ticksAreAbsolute_data();
    void ticksAreAbsolute();
    void readingMessage_data();
    void readingMessage();
    void timeCarriesItsOffset_data();
    void timeCarriesItsOffset();
    void discoveryNamesTheTopics();
    void sequenceNeverRepeatsAcrossRestarts();
    void acknowledgedReadingsAreNotSentAgain();
    void tornLastLineIsCutOff();
    void boundDropsTheOldestAndToldOnce();
    void settingsFileAndOptions();
    void passwordNeverFromTheCommandLine();
};

void TestGatewayCore::ticksAreAbsolute_data()
{
    QTest::addColumn<qint64>("now");
    QTest::addColumn<qint64>("interval");
    QTest::addColumn<qint64>("next");
    QTest::newRow("mid-interval") << qint64(10'450) << qint64(1000) << qint64(11'000);
    // The result is strictly later than now. Returning 11000 here would make the same tick due
    // twice.
    QTest::newRow("on a tick: the next one") << qint64(11'000) << qint64(1000) << qint64(12'000);
    // A poll that ran past ticks skips them; the schedule does not drift.
    QTest::newRow("after a long poll") << qint64(13'999) << qint64(1000) << qint64(14'000);
    // Ticks are multiples of the interval counted from zero, not from now: 1000 lies between 900
    // and 1200, so the answer is 1200 and not 1300.
    QTest::newRow("odd interval") << qint64(1'000) << qint64(300) << qint64(1'200);
}

void TestGatewayCore::ticksAreAbsolute()
{
    QFETCH(qint64, now);
    QFETCH(qint64, interval);
    QFETCH(qint64, next);
    QCOMPARE(PollSchedule::NextTick(now, interval), next);
}

// The expected bytes pin the whole format: compact JSON, keys in alphabetical order, numbers
// without quotes. A poll without a reading leaves the reading keys out instead of sending null or
// zero, and a reason appears only where one was given.
void TestGatewayCore::readingMessage_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("ok") << int(PollRecord::Status::Ok) << QString()
                        << QByteArray("{\"reading\":12.5,\"seq\":7,\"status\":\"ok\",\"time\":\"2026-03-04T05:06:07.089+02:00\","
                                      "\"totalizer\":1234,\"totalizer_unit\":\"GAL\",\"unit\":\"GPM\"}");
    QTest::newRow("no reply") << int(PollRecord::Status::NoReply) << QString()
                              << QByteArray("{\"seq\":7,\"status\":\"no reply\",\"time\":\"2026-03-04T05:06:07.089+02:00\"}");
    QTest::newRow("refused") << int(PollRecord::Status::Refused) << QStringLiteral("wrong reply length")
                             << QByteArray("{\"reason\":\"wrong reply length\",\"seq\":7,\"status\":\"refused\","
                                           "\"time\":\"2026-03-04T05:06:07.089+02:00\"}");
}

void TestGatewayCore::readingMessage()
{
    QFETCH(int, status);
    QFETCH(QString, reason);
    QFETCH(QByteArray, expected);
    const QByteArray message = GatewayMessages::Reading(7, Record(PollRecord::Status(status), reason));
    QCOMPARE(message, expected);
    // The number must also be recoverable from the finished bytes, since a stored message carries
    // its sequence only inside itself.
    QCOMPARE(GatewayMessages::SequenceOf(message), qint64(7));
}

void TestGatewayCore::timeCarriesItsOffset_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("expected");
    QTest::newRow("east") << 2 * 3600 << QStringLiteral("2026-03-04T05:06:07.009+02:00");
    QTest::newRow("utc, not Z") << 0 << QStringLiteral("2026-03-04T05:06:07.009+00:00");
    // Minus 12600 seconds, written as -03:30: the sign covers hours and minutes together. The 9
    // milliseconds are padded to three digits in each row.
    QTest::newRow("west, half hours") << -(3 * 3600 + 1800) << QStringLiteral("2026-03-04T05:06:07.009-03:30");
}

void TestGatewayCore::timeCarriesItsOffset()
{
    QFETCH(int, offset);
    QFETCH(QString, expected);
    QCOMPARE(GatewayMessages::IsoTime(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 9), QTimeZone(offset))), expected);
}

void TestGatewayCore::discoveryNamesTheTopics()
{
    // The name and the prefix both contain a space, and the unit ends in one, to show where each
    // is changed: the name becomes line_2 inside the config topics, while the state topics keep
    // the prefix as given.
    const QList<GatewayMessages::Retained> messages = GatewayMessages::Discovery(
        QStringLiteral("homeassistant"), QStringLiteral("plant/line 2/meter"), QStringLiteral("line 2"),
        QStringLiteral("GPM "), QStringLiteral("GAL"));
    QCOMPARE(messages.size(), 2);
    QCOMPARE(messages[0].topic, QStringLiteral("homeassistant/sensor/kavrin_line_2/reading/config"));
    QCOMPARE(messages[1].topic, QStringLiteral("homeassistant/sensor/kavrin_line_2/totalizer/config"));
    // Text that does not parse gives an empty object, so a broken payload fails the comparisons
    // below instead of needing a check of its own.
    const QJsonObject reading = QJsonDocument::fromJson(messages[0].payload).object();
    QCOMPARE(reading.value(QStringLiteral("state_topic")).toString(), QStringLiteral("plant/line 2/meter/reading"));
    QCOMPARE(reading.value(QStringLiteral("availability_topic")).toString(), QStringLiteral("plant/line 2/meter/state"));
    QCOMPARE(reading.value(QStringLiteral("unit_of_measurement")).toString(), QStringLiteral("GPM"));
    // The template has to name the same key that GatewayMessages::Reading writes, or the consumer
    // finds no value in the message.
    QCOMPARE(reading.value(QStringLiteral("value_template")).toString(), QStringLiteral("{{ value_json.reading }}"));
    const QJsonObject total = QJsonDocument::fromJson(messages[1].payload).object();
    QCOMPARE(total.value(QStringLiteral("state_class")).toString(), QStringLiteral("total_increasing"));
    // Home Assistant tells entities apart by this id; with equal ids the second sensor would not
    // be added.
    QVERIFY(reading.value(QStringLiteral("unique_id")) != total.value(QStringLiteral("unique_id")));
}

void TestGatewayCore::sequenceNeverRepeatsAcrossRestarts()
{
    QTemporaryDir folder;
    QString error;
    {
        // The inner scope destroys this queue before another opens the same folder, which stands
        // for a restart. The bound of 1 MiB is far above what is added, so nothing is dropped
        // here.
        ReadingQueue queue(folder.path(), 1 << 20);
        QVERIFY(queue.Open(&error));
        QCOMPARE(queue.Add(Message), qint64(1));
        QCOMPARE(queue.Add(Message), qint64(2));
        queue.Acknowledge(1);
        queue.Acknowledge(2);
        // Every reading taken: the queue file is empty, the number is kept beside it.
        QCOMPARE(ReadAll(folder.filePath(QStringLiteral("queue"))), QByteArray());
        // The next reading starts the emptied file afresh, with nothing before it.
        QCOMPARE(queue.Add(Message), qint64(3));
        QCOMPARE(ReadAll(folder.filePath(QStringLiteral("queue"))), Message(3) + '\n');
        // Leaves the queue file without messages again, so after the restart the next number, 4,
        // can only come from the one kept beside it. Counting from the file alone would begin at 1
        // again.
        queue.Acknowledge(3);
    }
    ReadingQueue again(folder.path(), 1 << 20);
    QVERIFY(again.Open(&error));
    QVERIFY(again.Waiting().isEmpty());
    QCOMPARE(again.Add(Message), qint64(4));
}

void TestGatewayCore::acknowledgedReadingsAreNotSentAgain()
{
    QTemporaryDir folder;
    QString error;
    {
        ReadingQueue queue(folder.path(), 1 << 20);
        QVERIFY(queue.Open(&error));
        for (int i = 0; i < 5; ++i) queue.Add(Message);
        // Acknowledged out of order: only the run from the oldest leaves.
        queue.Acknowledge(2);
        // Acknowledging 2 removes nothing while 1 is still at the head; this call then lets 1 and
        // 2 go together. 4 stays listed because 3 is still in front of it.
        queue.Acknowledge(1);
        queue.Acknowledge(4);
        QCOMPARE(Sequences(queue), (QList<qint64>{3, 4, 5}));
    } // as a kill leaves it: nothing written at the end
    ReadingQueue again(folder.path(), 1 << 20);
    QVERIFY(again.Open(&error));
    // 4 was acknowledged behind 3, which was not: it is sent again (a duplicate QoS 1 allows).
    QCOMPARE(Sequences(again), (QList<qint64>{3, 4, 5}));
    QCOMPARE(again.Waiting().first().message, Message(3));
    QCOMPARE(again.Add(Message), qint64(6));
}

void TestGatewayCore::tornLastLineIsCutOff()
{
    QTemporaryDir folder;
    QString error;
    {
        ReadingQueue queue(folder.path(), 1 << 20);
        QVERIFY(queue.Open(&error));
        queue.Add(Message);
        queue.Add(Message);
    }
    // Killed while writing the third.
    QFile file(folder.filePath(QStringLiteral("queue")));
    QVERIFY(file.open(QIODevice::Append));
    // Twenty bytes and no newline: the missing line end is what marks the message as unfinished.
    file.write(Message(3).left(20));
    file.close();
    ReadingQueue again(folder.path(), 1 << 20);
    QVERIFY(again.Open(&error));
    QCOMPARE(Sequences(again), (QList<qint64>{1, 2}));
    // 3 is given out again, because the torn message never counted as stored.
    QCOMPARE(again.Add(Message), qint64(3));
    // The new line follows a whole one, not the torn piece.
    const QList<QByteArray> lines = ReadAll(folder.filePath(QStringLiteral("queue"))).split('\n');
    // Three messages, each ended by a newline, split into four parts, the last one empty.
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[2], Message(3));
}

void TestGatewayCore::boundDropsTheOldestAndToldOnce()
{
    QTemporaryDir folder;
    QString error;
    const qint64 line = Message(10).size() + 1;
    const qint64 bound = 10 * line;
    ReadingQueue queue(folder.path(), bound);
    QVERIFY(queue.Open(&error));
    for (int i = 0; i < 10; ++i) queue.Add(Message);
    QVERIFY(!queue.PendingDrop());
    queue.Add(Message); // the eleventh passes the bound
    QVERIFY(queue.WaitingBytes() <= bound);
    const std::optional<ReadingQueue::Drop> drop = queue.PendingDrop();
    QVERIFY(drop);
    QCOMPARE(drop->first, qint64(1));
    // How many messages go at once is left open; what must hold is that the dropped range ends
    // right before the oldest one still waiting, with no gap or overlap.
    QCOMPARE(Sequences(queue).first(), drop->last + 1);
    QCOMPARE(Sequences(queue).last(), qint64(11));
    // What went stays gone after a restart, and the drop is still to be told.
    {
        // Opened while the first queue is still alive, so it sees only what is already on disk:
        // both the removal and the untold drop must have been written by the time Add returned.
        ReadingQueue again(folder.path(), bound);
        QVERIFY(again.Open(&error));
        QCOMPARE(Sequences(again), Sequences(queue));
        QCOMPARE(again.PendingDrop()->last, drop->last);
    }
    // Told while more went: only the rest is still to be told.
    const ReadingQueue::Drop told = *drop;
    for (int i = 0; i < 5; ++i) queue.Add(Message);
    QVERIFY(queue.PendingDrop()->last > told.last);
    // Takes the range that was actually told, not whatever is pending now. Clearing everything
    // would lose the messages dropped between the telling and its confirmation.
    queue.DropPublished(told);
    QCOMPARE(queue.PendingDrop()->first, told.last + 1);
    queue.DropPublished(*queue.PendingDrop());
    QVERIFY(!queue.PendingDrop());
}

void TestGatewayCore::settingsFileAndOptions()
{
    QTemporaryDir folder;
    const QString conf = folder.filePath(QStringLiteral("gateway-east.conf"));
    QFile file(conf);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("# line 2\nhost = broker.plant\nusername = line2\ninterval-ms = 5000\npassword-file = " +
               folder.filePath(QStringLiteral("secret")).toUtf8() + "\n");
    file.close();
    QFile secret(folder.filePath(QStringLiteral("secret")));
    QVERIFY(secret.open(QIODevice::WriteOnly));
    // The line end belongs to the file, not to the password: the settings hold the six characters
    // alone.
    secret.write("s3cret\n");
    secret.close();
    // The environment is passed in as a function, so the test neither depends on the real one nor
    // changes it.
    const auto environment = [&](const char *name) {
        return QByteArray(name) == "STATE_DIRECTORY" ? QStringLiteral("/var/lib/kavrin-gateway/east") : QString();
    };
    const GatewayChoice choice = GatewayCommandLine::Parse(
        {QStringLiteral("kavrin-gateway"), QStringLiteral("--name"), QStringLiteral("east"), QStringLiteral("--config"),
         conf, QStringLiteral("--interval-ms"), QStringLiteral("2000")},
        environment);
    QCOMPARE(choice.action, GatewayChoice::Action::Run);
    const GatewaySettings &s = choice.settings;
    QCOMPARE(s.intervalMs, 2000); // the option overrides the file
    QCOMPARE(s.broker.host, QStringLiteral("broker.plant"));
    QVERIFY(s.broker.tls); // another machine: TLS unless told otherwise
    // Neither the file nor the options give a port; 8883, the registered port for MQTT over TLS,
    // follows from TLS being on.
    QCOMPARE(s.broker.port, 8883);
    QCOMPARE(s.broker.password, QByteArray("s3cret"));
    QCOMPARE(s.prefix, QStringLiteral("kavrin/east"));
    // Built from the prefix, which itself comes from --name, and it is the same "/state" topic
    // that discovery announces for availability.
    QCOMPARE(s.broker.willTopic, QStringLiteral("kavrin/east/state"));
    QCOMPARE(s.stateFolder, QStringLiteral("/var/lib/kavrin-gateway/east"));

    // In clear text to another machine, a password is refused.
    const GatewayChoice plain = GatewayCommandLine::Parse(
        {QStringLiteral("kavrin-gateway"), QStringLiteral("--config"), conf, QStringLiteral("--tls"), QStringLiteral("off")},
        environment);
    QCOMPARE(plain.action, GatewayChoice::Action::Refuse);
    QVERIFY2(plain.text.contains(QStringLiteral("clear text")), qPrintable(plain.text));
    // The refusal is text meant to be shown, so it must not repeat the password it is about.
    QVERIFY(!plain.text.contains(QStringLiteral("s3cret")));
}

void TestGatewayCore::passwordNeverFromTheCommandLine()
{
    // The environment is empty here, so the refusal can only come from the option itself.
    const GatewayChoice choice = GatewayCommandLine::Parse(
        {QStringLiteral("kavrin-gateway"), QStringLiteral("--password"), QStringLiteral("hunter2")},
        [](const char *) { return QString(); });
    QCOMPARE(choice.action, GatewayChoice::Action::Refuse);
    QVERIFY(choice.text.contains(QStringLiteral("never taken from the command line")));
    QVERIFY(!choice.text.contains(QStringLiteral("hunter2")));
    // From the environment it is taken.
    const GatewayChoice fromEnvironment = GatewayCommandLine::Parse(
        {QStringLiteral("kavrin-gateway"), QStringLiteral("--username"), QStringLiteral("u")},
        [](const char *name) { return QByteArray(name) == "KAVRIN_GATEWAY_PASSWORD" ? QStringLiteral("pw") : QString(); });
    QCOMPARE(fromEnvironment.settings.broker.password, QByteArray("pw"));
}

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestGatewayCore)
#include "tst_gateway_core.moc"
