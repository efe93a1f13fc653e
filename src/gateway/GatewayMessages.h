#pragma once
// What the gateway publishes, byte for byte: the topics under its prefix and the
// payloads on them. Pure functions, so a consumer's expectations can be checked
// without a broker.
//
//   <prefix>/reading  one JSON object per poll (QoS 1, not retained)
//   <prefix>/dropped  readings the full queue had to let go, once the broker is back
//   <prefix>/state    retained: online, meter silent, device lost, different meter,
//                     offline (the connection's will)
//   <prefix>/config   retained: the meter's configuration by parameter name

#include "monitor/PollRecord.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace GatewayMessages {

enum class State {
    Online,         // the meter answers
    MeterSilent,    // the port is open but the last poll got no reply (or a refusal)
    DeviceLost,     // the serial device went away
    DifferentMeter, // the device came back with another configuration: another meter
    Offline,        // the gateway is not running (its will, or its clean end)
};

QString ReadingTopic(const QString &prefix);
QString DroppedTopic(const QString &prefix);
QString StateTopic(const QString &prefix);
QString ConfigTopic(const QString &prefix);

QByteArray StateText(State state);

// ISO 8601 with the local offset and milliseconds: 2026-12-19T07:11:29.123+02:00.
QString IsoTime(const QDateTime &time);

// {"seq":12,"time":"...","status":"ok","reading":12.5,"unit":"GPM","totalizer":1234,
//  "totalizer_unit":"GAL"}; a poll that failed has "status":"no reply" or
// "status":"refused" with "reason", and no values. A value the meter's text does not
// give as a number is null.
QByteArray Reading(qint64 seq, const PollRecord &record);

// {"time":"...","first_seq":5,"last_seq":9,"count":5}
QByteArray Dropped(qint64 firstSeq, qint64 lastSeq, const QDateTime &time);

// The sequence number of a reading message; 0 when it has none.
qint64 SequenceOf(const QByteArray &reading);

struct Retained
{
    QString topic;
    QByteArray payload;
};

// Home Assistant's discovery messages for the reading and the totalizer, under
// `discoveryPrefix` (usually "homeassistant"); `node` names the gateway.
QList<Retained> Discovery(const QString &discoveryPrefix, const QString &prefix, const QString &node,
                          const QString &unit, const QString &totalUnit);

} // namespace GatewayMessages
