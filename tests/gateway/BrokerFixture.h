#pragma once
// A real MQTT broker for the tests: mosquitto on a free loopback port, started and
// stopped by the test, with its persistence in the test's folder so a stopped and
// restarted broker keeps the subscriber's session; a subscriber (mosquitto_sub)
// taking every message under the topics asked; and kavrin-gateway as a process of
// its own. Everything listens on 127.0.0.1 only.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace BrokerTest {

inline constexpr int StartWaitMs = 10000;

// A port nothing listens on now.
inline int FreePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr *>(&address), size);
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &size);
    ::close(fd);
    return ntohs(address.sin_port);
}

inline bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Whether the test can talk to a port yet.
inline bool Listening(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

class Broker
{
public:
    Broker(const QString &folder, QByteArray listenerLines = {})
        : folder_(folder), port_(FreePort()), listenerLines_(std::move(listenerLines))
    {
    }
    ~Broker() { Stop(); }

    int Port() const { return port_; }

    bool Start()
    {
        // As root the broker would change to its own user, which may not write here.
        const passwd *me = ::getpwuid(::geteuid());
        const QByteArray config = "listener " + QByteArray::number(port_) + " 127.0.0.1\n" + listenerLines_
                                  + (listenerLines_.contains("allow_anonymous") ? "" : "allow_anonymous true\n")
                                  + "persistence true\npersistence_location " + QFile::encodeName(folder_) + "/\n"
                                  + "user " + QByteArray(me ? me->pw_name : "root") + "\n";
        if (!WriteFile(folder_ + QStringLiteral("/mosquitto.conf"), config)) return false;
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.setStandardOutputFile(folder_ + QStringLiteral("/mosquitto.log"), QIODevice::Append);
        process_.start(QStringLiteral("mosquitto"), {QStringLiteral("-c"), folder_ + QStringLiteral("/mosquitto.conf")});
        if (!process_.waitForStarted(StartWaitMs)) return false;
        return QTest::qWaitFor([this] { return Listening(port_) || process_.state() == QProcess::NotRunning; },
                               StartWaitMs)
               && process_.state() == QProcess::Running;
    }
    // As an operator's stop: the broker saves its sessions and ends.
    void Stop()
    {
        if (process_.state() == QProcess::NotRunning) return;
        process_.terminate();
        process_.waitForFinished(StartWaitMs);
    }
    QString Log() const
    {
        QFile file(folder_ + QStringLiteral("/mosquitto.log"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private:
    QString folder_;
    int port_;
    QByteArray listenerLines_;
    QProcess process_;
};

struct Message
{
    QString topic;
    QByteArray payload;
};

// mosquitto_sub with a session the broker keeps (QoS 1, no clean start), so what is
// published while it reconnects after a broker restart waits for it.
class Subscriber
{
public:
    bool Start(int port, const QString &topics, const QStringList &extra = {}, const QString &host = QStringLiteral("127.0.0.1"))
    {
        QObject::connect(&process_, &QProcess::readyReadStandardOutput, [this] { take(); });
        process_.start(QStringLiteral("mosquitto_sub"),
                       QStringList{QStringLiteral("-h"), host, QStringLiteral("-p"), QString::number(port),
                                   QStringLiteral("-t"), topics, QStringLiteral("-v"), QStringLiteral("-q"),
                                   QStringLiteral("1"), QStringLiteral("-c"), QStringLiteral("-i"),
                                   QStringLiteral("test-subscriber-%1").arg(port)}
                           + extra);
        if (!process_.waitForStarted(StartWaitMs)) return false;
        // Subscribed once a message of the test's own comes through.
        const QString probe = topics.chopped(1) + QStringLiteral("probe");
        for (int attempt = 0; attempt < 50; ++attempt) {
            QProcess::execute(QStringLiteral("mosquitto_pub"),
                              QStringList{QStringLiteral("-h"), host, QStringLiteral("-p"), QString::number(port),
                                          QStringLiteral("-t"), probe, QStringLiteral("-m"), QStringLiteral("probe")}
                                  + extra);
            if (QTest::qWaitFor([&] { return !On(probe).isEmpty(); }, 200)) return true;
        }
        return false;
    }
    ~Subscriber()
    {
        process_.kill();
        process_.waitForFinished(StartWaitMs);
    }

    const QList<Message> &Messages() const { return messages_; }
    QList<Message> On(const QString &topic) const
    {
        QList<Message> found;
        for (const Message &message : messages_)
            if (message.topic == topic) found.append(message);
        return found;
    }
    QList<QJsonObject> Readings(const QString &prefix) const
    {
        QList<QJsonObject> readings;
        for (const Message &message : On(prefix + QStringLiteral("/reading")))
            readings.append(QJsonDocument::fromJson(message.payload).object());
        return readings;
    }
    QByteArray LastState(const QString &prefix) const
    {
        const QList<Message> states = On(prefix + QStringLiteral("/state"));
        return states.isEmpty() ? QByteArray() : states.last().payload;
    }
    QString ErrorText() { return QString::fromLocal8Bit(process_.readAllStandardError()); }

private:
    void take()
    {
        while (process_.canReadLine()) {
            const QByteArray line = process_.readLine().chopped(1);
            const qsizetype space = line.indexOf(' ');
            if (space < 0) messages_.append({QString::fromUtf8(line), {}});
            else messages_.append({QString::fromUtf8(line.left(space)), line.mid(space + 1)});
        }
    }

    QProcess process_;
    QList<Message> messages_;
};

// Every number from the first to the last is there; a number at or below the
// highest seen is a duplicate of one seen before (as QoS 1 allows), any other is
// the next one. Empty when so, else what is wrong.
inline QString SequenceFault(const QList<QJsonObject> &readings, qint64 first = 1)
{
    qint64 highest = first - 1;
    QSet<qint64> seen;
    for (const QJsonObject &reading : readings) {
        const qint64 seq = reading.value(QStringLiteral("seq")).toInteger();
        if (seq <= highest) {
            if (!seen.contains(seq)) return QStringLiteral("%1 came after %2 but was not seen before").arg(seq).arg(highest);
            continue;
        }
        if (seq != highest + 1) return QStringLiteral("%1 follows %2").arg(seq).arg(highest);
        highest = seq;
        seen.insert(seq);
    }
    return {};
}

} // namespace BrokerTest
