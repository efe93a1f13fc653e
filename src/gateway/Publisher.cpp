/*
 * Moves poll readings from the queue to the broker and reports connection changes through signals.
 * A reading is stored first and sent only once connected() has sent the backlog, with queueSent_
 * as the gate. The message ids the broker link returns are kept in inFlight_, so delivered() can
 * acknowledge the right reading or clear a drop already told. When the connection ends both are
 * reset, and what was not acknowledged goes out again from the queue at the next connection.
 */
#include "gateway/Publisher.h"

#include <QDateTime>

Publisher::Publisher(ReadingQueue &queue, BrokerLink &broker, const QString &prefix, QObject *parent)
    : QObject(parent), queue_(queue), broker_(broker), prefix_(prefix)
{
    reconnect_.setSingleShot(true);
    reconnect_.setInterval(RetryMs);
    connect(&reconnect_, &QTimer::timeout, &broker_, &BrokerLink::Connect);
    connect(&broker_, &BrokerLink::Connected, this, &Publisher::connected);
    connect(&broker_, &BrokerLink::Ended, this, &Publisher::ended);
    connect(&broker_, &BrokerLink::Delivered, this, &Publisher::delivered);
}

void Publisher::Start()
{
    broker_.Connect();
}

void Publisher::Stop()
{
    // Set before Disconnect, so that ended() neither starts the retry timer nor emits a signal.
    stopping_ = true;
    reconnect_.stop();
    if (broker_.IsConnected()) publishRetained(GatewayMessages::StateTopic(prefix_), GatewayMessages::StateText(GatewayMessages::State::Offline));
    broker_.Disconnect();
}

qint64 Publisher::Publish(const PollRecord &record)
{
    const qint64 seq = queue_.Add([&record](qint64 number) { return GatewayMessages::Reading(number, record); });
    // The drop, when the bound let readings go just now, is told before the reading.
    publishDrop();
    // Before the backlog has gone out the reading just stays in the queue, and connected() sends
    // it in its turn.
    if (queueSent_ && !queue_.Waiting().isEmpty() && queue_.Waiting().last().seq == seq)
        send(seq, queue_.Waiting().last().message);
    return seq;
}

void Publisher::SetState(GatewayMessages::State state)
{
    if (state_ == state) return;
    state_ = state;
    publishRetained(GatewayMessages::StateTopic(prefix_), GatewayMessages::StateText(*state_));
}

void Publisher::SetConfig(const QByteArray &config)
{
    config_ = config;
    publishRetained(GatewayMessages::ConfigTopic(prefix_), config_);
}

void Publisher::SetDiscovery(const QList<GatewayMessages::Retained> &messages)
{
    discovery_ = messages;
    for (const GatewayMessages::Retained &message : discovery_) publishRetained(message.topic, message.payload);
}

void Publisher::connected()
{
    if (!broker_.IsConnected()) return;
    wasConnected_ = true;
    inFlight_.clear();
    emit Connected();
    if (state_) publishRetained(GatewayMessages::StateTopic(prefix_), GatewayMessages::StateText(*state_));
    if (!config_.isEmpty()) publishRetained(GatewayMessages::ConfigTopic(prefix_), config_);
    for (const GatewayMessages::Retained &message : discovery_) publishRetained(message.topic, message.payload);
    // Must be set before publishDrop, which sends nothing while it is false.
    queueSent_ = true;
    publishDrop();
    for (const ReadingQueue::Entry &entry : queue_.Waiting()) send(entry.seq, entry.message);
}

void Publisher::ended(BrokerLink::Failure failure, const QString &detail)
{
    inFlight_.clear();
    queueSent_ = false;
    if (stopping_) return;
    switch (failure) {
    case BrokerLink::Failure::Unreachable:
    case BrokerLink::Failure::Lost:
        // Tries that fail one after another stay silent: only the first loss after a connection is
        // told.
        if (wasConnected_) emit Disconnected(detail);
        wasConnected_ = false;
        reconnect_.start();
        return;
    // The retry timer is not started here, so no further try follows.
    default: emit Fatal(failure, detail);
    }
}

void Publisher::delivered(int messageId)
{
    const auto found = inFlight_.constFind(messageId);
    if (found == inFlight_.constEnd()) return;
    const qint64 seq = found.value();
    inFlight_.erase(found);
    // Add counts up from zero before it hands out a number, so a new folder starts at 1 and 0 is
    // free to mark the drop notice.
    if (seq == 0) queue_.DropPublished(dropTold_);
    else queue_.Acknowledge(seq);
}

void Publisher::send(qint64 seq, const QByteArray &message)
{
    // An id of 0 counts as not sent: the reading stays in the queue and goes out at the next
    // connection.
    if (const int id = broker_.Publish(GatewayMessages::ReadingTopic(prefix_), message, 1, false)) inFlight_.insert(id, seq);
}

void Publisher::publishDrop()
{
    const std::optional<ReadingQueue::Drop> drop = queue_.PendingDrop();
    if (!drop || !queueSent_ || !broker_.IsConnected()) return;
    // One notice at a time, because dropTold_ has room for a single range.
    for (const qint64 seq : inFlight_)
        if (seq == 0) return; // already on its way
    const QByteArray notice = GatewayMessages::Dropped(drop->first, drop->last, QDateTime::currentDateTime());
    if (const int id = broker_.Publish(GatewayMessages::DroppedTopic(prefix_), notice, 1, false)) {
        inFlight_.insert(id, 0);
        dropTold_ = *drop;
    }
}

void Publisher::publishRetained(const QString &topic, const QByteArray &payload)
{
    broker_.Publish(topic, payload, 1, true);
}
