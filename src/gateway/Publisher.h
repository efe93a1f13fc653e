#pragma once
// The gateway's side of the broker: every poll's reading goes into the queue and out
// to the broker; what the broker acknowledges leaves the queue; after every (re)connection
// the retained topics are published anew and then the waiting readings, oldest first,
// before any newer one. A connection that breaks is tried again every RetryMs; a
// failure another try cannot mend (a refused login, a refused certificate, an
// unknown host) ends the publisher with Fatal.

#include "gateway/BrokerLink.h"
#include "gateway/GatewayMessages.h"
#include "gateway/ReadingQueue.h"

#include <QHash>
#include <QObject>
#include <QTimer>
#include <optional>


class Publisher : public QObject
{
    Q_OBJECT
public:
    Publisher(ReadingQueue &queue, BrokerLink &broker, const QString &prefix, QObject *parent = nullptr);

    static constexpr int RetryMs = 2000;

    void Start();
    // Publishes `offline` and leaves cleanly.
    void Stop();

    // One poll's reading: queued with its sequence number and sent. Returns the number.
    qint64 Publish(const PollRecord &record);
    // Retained topics: published now when connected, and again at each connection.
    void SetState(GatewayMessages::State state);
    void SetConfig(const QByteArray &config);
    void SetDiscovery(const QList<GatewayMessages::Retained> &messages);


signals:
    void Connected();
    // The broker is away; the readings wait in the queue.
    void Disconnected(const QString &detail);
    void Fatal(BrokerLink::Failure failure, const QString &detail);

private:
    void connected();
    void ended(BrokerLink::Failure failure, const QString &detail);
    void delivered(int messageId);
    void send(qint64 seq, const QByteArray &message);
    void publishDrop();
    void publishRetained(const QString &topic, const QByteArray &payload);

    ReadingQueue &queue_;
    BrokerLink &broker_;
    QString prefix_;
    QTimer reconnect_; // the wait before the broker is tried again
    std::optional<GatewayMessages::State> state_; // none before the first poll
    QByteArray config_;
    QList<GatewayMessages::Retained> discovery_;
    // The messages in flight on this connection: the reading's sequence number, or
    // 0 for the drop notice.
    QHash<int, qint64> inFlight_;
    ReadingQueue::Drop dropTold_; // the drop notice in flight
    // The waiting readings have gone out on this connection. The broker link counts as
    // connected from the broker's answer on, a little before connected() is called: a
    // poll's reading (or a drop notice) sent in between would overtake the queue.
    bool queueSent_ = false;
    bool wasConnected_ = false;
    bool stopping_ = false;
};
