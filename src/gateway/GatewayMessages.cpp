/*
 * Builds the topic names and JSON payloads that go to the broker, each from its arguments alone.
 * Reading() and Dropped() stamp their messages through IsoTime(), and SequenceOf() reads back the
 * number Reading() wrote. Discovery() describes the same topics and fields to Home Assistant, so a
 * field renamed in Reading() or a changed "online" text has to be changed there as well.
 */
#include "gateway/GatewayMessages.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cstdlib>

namespace {

// Surrounding blanks are ignored and the decimal sign is a point: " 12.50 " gives 12.5, while
// "12.5 GPM" gives null because the whole text must be a number.
QJsonValue Number(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? QJsonValue(value) : QJsonValue(QJsonValue::Null);
}

QByteArray Compact(const QJsonObject &object)
{
    // QJsonObject keeps its keys sorted, so fields leave in alphabetical order, whatever the order
    // they were inserted in.
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

QString GatewayMessages::ReadingTopic(const QString &prefix) { return prefix + QStringLiteral("/reading"); }
QString GatewayMessages::DroppedTopic(const QString &prefix) { return prefix + QStringLiteral("/dropped"); }
// The settings build the will's topic on their own as prefix + "/state"; the two must stay equal,
// or the offline will would reach another topic.
QString GatewayMessages::StateTopic(const QString &prefix) { return prefix + QStringLiteral("/state"); }
QString GatewayMessages::ConfigTopic(const QString &prefix) { return prefix + QStringLiteral("/config"); }

QByteArray GatewayMessages::StateText(State state)
{
    // No default case, so the compiler can warn when a new state has no text. The text for Offline
    // must match the will's payload.
    switch (state) {
    case State::Online: return "online";
    case State::MeterSilent: return "meter silent";
    case State::DeviceLost: return "device lost";
    case State::DifferentMeter: return "different meter";
    case State::Offline: return "offline";
    }
    return "offline";
}

QString GatewayMessages::IsoTime(const QDateTime &time)
{
    // Always as an offset, +00:00 included, never "Z": one form for every consumer.
    const int offset = time.offsetFromUtc();
    // The sign is written apart from the digits, so the offset is made positive first: -12600 s
    // gives 210 minutes, then 3 and 30, written "-03:30".
    const int minutes = std::abs(offset) / 60;
    return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"))
           + QStringLiteral("%1%2:%3")
                 .arg(QChar(offset < 0 ? u'-' : u'+'))
                 .arg(minutes / 60, 2, 10, QChar(u'0'))
                 .arg(minutes % 60, 2, 10, QChar(u'0'));
}

QByteArray GatewayMessages::Reading(qint64 seq, const PollRecord &record)
{
    QJsonObject object{{QStringLiteral("seq"), seq}, {QStringLiteral("time"), IsoTime(record.time)}};
    // The sequence number and time are in every message; the values are added only for an answered
    // poll. One whose text is no number still has status "ok", with null in that field.
    switch (record.status) {
    case PollRecord::Status::Ok:
        object.insert(QStringLiteral("status"), QStringLiteral("ok"));
        object.insert(QStringLiteral("reading"), Number(record.reading));
        object.insert(QStringLiteral("unit"), record.unit.trimmed());
        object.insert(QStringLiteral("totalizer"), Number(record.total));
        object.insert(QStringLiteral("totalizer_unit"), record.totalUnit.trimmed());
        break;
    case PollRecord::Status::NoReply: object.insert(QStringLiteral("status"), QStringLiteral("no reply")); break;
    case PollRecord::Status::Refused:
        object.insert(QStringLiteral("status"), QStringLiteral("refused"));
        object.insert(QStringLiteral("reason"), record.reason);
        break;
    }
    return Compact(object);
}

QByteArray GatewayMessages::Dropped(qint64 firstSeq, qint64 lastSeq, const QDateTime &time)
{
    // Both ends belong to the range, hence the + 1: a single dropped reading has equal ends and
    // count 1.
    return Compact({{QStringLiteral("time"), IsoTime(time)},
                    {QStringLiteral("first_seq"), firstSeq},
                    {QStringLiteral("last_seq"), lastSeq},
                    {QStringLiteral("count"), lastSeq - firstSeq + 1}});
}

qint64 GatewayMessages::SequenceOf(const QByteArray &reading)
{
    // Broken JSON, a missing field and a field that is no number each fall through to 0 without an
    // error, so 0 cannot serve as a real sequence number.
    return QJsonDocument::fromJson(reading).object().value(QStringLiteral("seq")).toInteger();
}

QList<GatewayMessages::Retained> GatewayMessages::Discovery(const QString &discoveryPrefix, const QString &prefix,
                                                            const QString &node, const QString &unit,
                                                            const QString &totalUnit)
{
    // Home Assistant takes letters, digits, '_' and '-' in a node's id.
    QString id = node;
    // For example "pump 1/a" becomes "pump_1_a". The id is part of the topics and unique ids
    // below; the device's shown name keeps the original spelling.
    id.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")), QStringLiteral("_"));
    // Both sensors carry this same block, which is how Home Assistant groups them under one
    // device.
    const QJsonObject device{{QStringLiteral("identifiers"), QJsonArray{QStringLiteral("kavrin_") + id}},
                             {QStringLiteral("name"), QStringLiteral("Flow meter ") + node},
                             {QStringLiteral("manufacturer"), QStringLiteral("Kavrin Instruments")}};
    const auto sensor = [&](const QString &object, const QString &name, const QString &field, const QString &sensorUnit,
                            const QString &stateClass) {
        // The availability template turns each state but "online" into "offline", so a silent or
        // lost meter makes the sensors unavailable instead of showing old values.
        QJsonObject config{{QStringLiteral("name"), name},
                           {QStringLiteral("unique_id"), QStringLiteral("kavrin_%1_%2").arg(id, object)},
                           {QStringLiteral("state_topic"), ReadingTopic(prefix)},
                           {QStringLiteral("value_template"), QStringLiteral("{{ value_json.%1 }}").arg(field)},
                           {QStringLiteral("availability_topic"), StateTopic(prefix)},
                           {QStringLiteral("availability_template"),
                            QStringLiteral("{{ 'online' if value == 'online' else 'offline' }}")},
                           {QStringLiteral("state_class"), stateClass},
                           {QStringLiteral("device"), device}};
        // Left out when blank, so the sensor is announced without a unit.
        if (!sensorUnit.trimmed().isEmpty()) config.insert(QStringLiteral("unit_of_measurement"), sensorUnit.trimmed());
        return Retained{QStringLiteral("%1/sensor/kavrin_%2/%3/config").arg(discoveryPrefix, id, object), Compact(config)};
    };
    // With total_increasing Home Assistant takes a fall of the totalizer as a reset, not as
    // negative flow.
    return {sensor(QStringLiteral("reading"), QStringLiteral("Flow"), QStringLiteral("reading"), unit,
                   QStringLiteral("measurement")),
            sensor(QStringLiteral("totalizer"), QStringLiteral("Totalizer"), QStringLiteral("totalizer"), totalUnit,
                   QStringLiteral("total_increasing"))};
}
