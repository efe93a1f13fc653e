/*
 * Drives one libmosquitto client from Qt's event loop, without a thread of its own. Connect()
 * builds a fresh client and starts an attempt; from then on the socket notifier, the timer and the
 * queued call from Publish() all lead into service(), where the library reads, writes and calls
 * the static callbacks with this link as their user data. A failure is put into words first and
 * then goes through end(), which drops the client before it emits Ended.
 */
#include "gateway/BrokerLink.h"

#include <QFile>
#include <QMetaObject>

#include <mosquitto.h>

#include <cerrno>
#include <cstring>

namespace {

// While a connection comes up (TCP, TLS, the broker's answer) the library is
// served this often; an attempt that has not come up in ConnectLimitMs is given up.
constexpr int ConnectServeMs = 20;
constexpr int ConnectLimitMs = 10000;
// The library sends its pings from inside its loop, so an idle connection has to be served too.
constexpr int KeepAliveServeMs = 1000;

void InitialiseLibraryOnce()
{
    static const int initialised = mosquitto_lib_init();
    Q_UNUSED(initialised);
}

} // namespace

BrokerLink::BrokerLink(Settings settings, QObject *parent) : QObject(parent), settings_(std::move(settings))
{
    InitialiseLibraryOnce();
    connect(&keepAlive_, &QTimer::timeout, this, &BrokerLink::service);
}

BrokerLink::~BrokerLink()
{
    // Closes the socket without an MQTT goodbye, so the broker publishes the will; call
    // Disconnect() first for a clean leave.
    drop();
}

QString BrokerLink::Address() const
{
    return QStringLiteral("%1:%2").arg(settings_.host).arg(settings_.port);
}

void BrokerLink::Connect()
{
    // drop() leaves connackRc_ and lastError_ alone, so they are reset here; otherwise classify()
    // and detail() would explain this attempt with the reason of the last one.
    drop();
    lastError_.clear();
    connackRc_ = -1;
    const QByteArray id = settings_.clientId.toUtf8();
    // With a null id the library makes up a random one, which it allows only together with a clean
    // session (true).
    client_ = mosquitto_new(id.isEmpty() ? nullptr : id.constData(), true, this);
    if (!client_) return end(Failure::Setup, QStringLiteral("the MQTT client could not be made"));
    mosquitto_connect_callback_set(client_, &BrokerLink::onConnect);
    mosquitto_publish_callback_set(client_, &BrokerLink::onPublish);
    mosquitto_log_callback_set(client_, &BrokerLink::onLog);
    mosquitto_max_inflight_messages_set(client_, 100);
    mosquitto_int_option(client_, MOSQ_OPT_TCP_NODELAY, 1);
    if (!settings_.username.isEmpty())
        mosquitto_username_pw_set(client_, settings_.username.toUtf8().constData(),
                                  settings_.password.isNull() ? nullptr : settings_.password.constData());
    // The will travels in the CONNECT packet, so it must be set before connecting. It goes out
    // with QoS 1 and retained.
    if (!settings_.willTopic.isEmpty())
        mosquitto_will_set(client_, settings_.willTopic.toUtf8().constData(), int(settings_.willPayload.size()),
                           settings_.willPayload.constData(), 1, true);
    if (settings_.tls) {
        // Opened here only so that the message can name the file; the library's return code would
        // not tell which one failed.
        for (const QString &file : {settings_.caFile, settings_.certFile, settings_.keyFile}) {
            if (!file.isEmpty() && !QFile(file).open(QIODevice::ReadOnly))
                return end(Failure::Setup, file + QStringLiteral(": cannot be read"));
        }
        const QByteArray ca = QFile::encodeName(settings_.caFile);
        const QByteArray cert = QFile::encodeName(settings_.certFile);
        const QByteArray key = QFile::encodeName(settings_.keyFile);
        const int rc = mosquitto_tls_set(client_, ca.isEmpty() ? nullptr : ca.constData(),
                                         ca.isEmpty() ? "/etc/ssl/certs" : nullptr,
                                         cert.isEmpty() ? nullptr : cert.constData(),
                                         key.isEmpty() ? nullptr : key.constData(), nullptr);
        if (rc != MOSQ_ERR_SUCCESS)
            return end(Failure::Setup, QStringLiteral("the TLS files cannot be used (%1)").arg(mosquitto_strerror(rc)));
    }
    // Cleared so that detail() cannot report an error left over from an earlier call.
    errno = 0;
    const int rc = mosquitto_connect_async(client_, settings_.host.toUtf8().constData(), settings_.port,
                                           settings_.keepAliveSeconds);
    if (rc != MOSQ_ERR_SUCCESS) return end(classify(rc), detail(rc, errno));
    connectStarted_.start();
    readable_ = std::make_unique<QSocketNotifier>(mosquitto_socket(client_), QSocketNotifier::Read);
    connect(readable_.get(), &QSocketNotifier::activated, this, &BrokerLink::service);
    // The notifier sees only incoming data, while a finished TCP connect shows as a writable
    // socket; the quick timer carries the attempt over that step.
    keepAlive_.start(ConnectServeMs);
    service();
}

void BrokerLink::Disconnect()
{
    if (client_ && connected_) {
        // The goodbye must be written before drop() closes the socket. Ended is not emitted on
        // this path.
        mosquitto_disconnect(client_);
        mosquitto_loop_write(client_, 1);
    }
    drop();
}

int BrokerLink::Publish(const QString &topic, const QByteArray &payload, int qos, bool retain)
{
    if (!client_ || !connected_) return 0;
    int mid = 0;
    const int rc = mosquitto_publish(client_, &mid, topic.toUtf8().constData(), int(payload.size()),
                                     payload.constData(), qos, retain);
    if (rc != MOSQ_ERR_SUCCESS) return 0;
    // Queued, so at QoS 1 the caller holds the returned number before Delivered can name it.
    QMetaObject::invokeMethod(this, &BrokerLink::service, Qt::QueuedConnection);
    return mid;
}

void BrokerLink::service()
{
    // A queued call can arrive after drop() has already removed the client.
    if (!client_) return;
    errno = 0;
    int rc = mosquitto_loop(client_, 0, 1);
    // Writes on while anything is pending, since no notifier watches for a writable socket and the
    // rest would wait for the timer.
    while (rc == MOSQ_ERR_SUCCESS && client_ && mosquitto_want_write(client_)) {
        const int before = errno;
        rc = mosquitto_loop_write(client_, 1);
        // A full socket is not a broken one: the rest leaves at the next turn.
        if (rc == MOSQ_ERR_ERRNO && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            errno = before;
            rc = MOSQ_ERR_SUCCESS;
            break;
        }
    }
    if (rc != MOSQ_ERR_SUCCESS) {
        // The broker's own refusal (4 bad user name or password, 5 not authorised) outranks rc,
        // which may report just a closed connection. After a successful answer connackRc_ is 0, so
        // a later break counts as Lost unless it is a TLS error.
        const Failure failure = connackRc_ == 4 || connackRc_ == 5 ? Failure::LoginRefused
                                : connected_ && rc != MOSQ_ERR_TLS ? Failure::Lost
                                                                    : classify(rc);
        return end(failure, detail(rc, errno));
    }
    if (!connected_ && connectStarted_.hasExpired(ConnectLimitMs))
        end(Failure::Unreachable, QStringLiteral("no answer within %1 s").arg(ConnectLimitMs / 1000));
}

BrokerLink::Failure BrokerLink::classify(int rc) const
{
    switch (rc) {
    case MOSQ_ERR_EAI: return Failure::UnknownHost;
    case MOSQ_ERR_TLS:
    case MOSQ_ERR_TLS_HANDSHAKE: return Failure::CertificateRefused;
    case MOSQ_ERR_AUTH:
    case MOSQ_ERR_CONN_REFUSED: return Failure::LoginRefused;
    default: break;
    }
    // A TLS connection the handshake broke shows as a lost connection, with the
    // library's reason in its log.
    if (settings_.tls && lastError_.contains(QStringLiteral("SSL"))) return Failure::CertificateRefused;
    return Failure::Unreachable;
}

QString BrokerLink::detail(int rc, int error) const
{
    // The most specific source wins: the broker's answer, the library's last error line, the
    // system error, then the library's general text for rc.
    if (connackRc_ > 0) return QString::fromUtf8(mosquitto_connack_string(connackRc_));
    if (!lastError_.isEmpty()) return lastError_;
    if (rc == MOSQ_ERR_ERRNO && error != 0) return QString::fromLocal8Bit(std::strerror(error));
    return QString::fromUtf8(mosquitto_strerror(rc));
}

void BrokerLink::end(Failure failure, const QString &detail)
{
    drop();
    emit Ended(failure, detail);
}

void BrokerLink::drop()
{
    // The notifier goes before the client, whose destruction closes the descriptor it watches.
    // Calling this with no client does no harm.
    readable_.reset();
    keepAlive_.stop();
    if (client_) mosquitto_destroy(client_);
    client_ = nullptr;
    connected_ = false;
}

void BrokerLink::onConnect(mosquitto *, void *self, int rc)
{
    auto *link = static_cast<BrokerLink *>(self);
    link->connackRc_ = rc;
    if (rc != 0) return; // the library ends the connection; service() tells why
    link->connected_ = true;
    link->keepAlive_.start(KeepAliveServeMs);
    // Publishing from inside the library's callback would wait for its next turn.
    QMetaObject::invokeMethod(link, &BrokerLink::Connected, Qt::QueuedConnection);
}

void BrokerLink::onPublish(mosquitto *, void *self, int mid)
{
    emit static_cast<BrokerLink *>(self)->Delivered(mid);
}

void BrokerLink::onLog(mosquitto *, void *self, int level, const char *text)
{
    if (level == MOSQ_LOG_ERR) static_cast<BrokerLink *>(self)->lastError_ = QString::fromUtf8(text);
}
