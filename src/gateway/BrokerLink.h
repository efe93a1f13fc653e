#pragma once
// One connection to an MQTT broker through Debian's libmosquitto, run on the
// program's event loop: the socket is watched for replies, writes leave at once, and
// a one-second timer keeps the connection alive. Each connection is a fresh client,
// so what was in flight when it broke is forgotten here: the caller (Publisher)
// sends again what was not acknowledged, from its own queue.
//
// The connection's will is set at every connection, so the broker publishes it
// when the gateway goes without saying goodbye (killed, the network gone).

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>
#include <memory>

struct mosquitto;

class BrokerLink : public QObject
{
    Q_OBJECT
public:
    struct Settings
    {
        QString host = QStringLiteral("localhost");
        int port = 1883;
        QString clientId;
        QString username;
        QByteArray password; // never logged, never shown
        bool tls = false;
        QString caFile;      // empty with tls: the system's authorities
        QString certFile;    // the client's own certificate, with keyFile
        QString keyFile;
        int keepAliveSeconds = 30;
        QString willTopic;
        QByteArray willPayload;
    };

    // Why a connection ended or never came up. Unreachable and Lost are tried again;
    // the others are mistakes of the set-up that another try cannot mend.
    enum class Failure {
        Unreachable,         // nothing answered at the address (refused, timed out, the network away)
        Lost,                // an open connection broke
        LoginRefused,        // the broker refused the user name or password, or the client
        CertificateRefused,  // the TLS handshake failed: the broker's certificate, or ours
        UnknownHost,         // the host name resolves to nothing
        Setup,               // a file of the TLS set-up cannot be used
    };

    explicit BrokerLink(Settings settings, QObject *parent = nullptr);
    ~BrokerLink() override;
    BrokerLink(const BrokerLink &) = delete;
    BrokerLink &operator=(const BrokerLink &) = delete;

    // Starts one connection attempt; Connected or Ended follows.
    void Connect();
    // Leaves cleanly (the will is not published).
    void Disconnect();
    bool IsConnected() const { return connected_; }

    // Hands a message to the connection; its number, which Delivered names once the
    // broker has taken it (QoS 1), or 0 when it could not be sent.
    int Publish(const QString &topic, const QByteArray &payload, int qos, bool retain);

    QString Address() const;

signals:
    void Connected();
    void Delivered(int messageId);
    // The connection ended (or never came up); `detail` says what the library said.
    void Ended(BrokerLink::Failure failure, const QString &detail);

private:
    void end(Failure failure, const QString &detail);
    void service();
    void drop();
    Failure classify(int rc) const;
    QString detail(int rc, int error) const;

    static void onConnect(mosquitto *client, void *self, int rc);
    static void onPublish(mosquitto *client, void *self, int mid);
    static void onLog(mosquitto *client, void *self, int level, const char *text);

    Settings settings_;
    mosquitto *client_ = nullptr;
    std::unique_ptr<QSocketNotifier> readable_;
    QTimer keepAlive_; // serves the library's connection: its handshake, then its keep-alive
    QElapsedTimer connectStarted_;
    bool connected_ = false;
    int connackRc_ = -1; // the broker's answer to the connection, -1 before it
    QString lastError_; // the library's last error line (TLS reasons come this way)
};
