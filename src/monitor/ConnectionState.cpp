/*
 * Turns what the link reports into one view for the window: a state, its wording, a hint and
 * whether Retry is offered. Port switches, losses and read outcomes end in enter, which stamps the
 * time and has show rebuild the view and emit Changed. The reconnect's note shares that view but
 * changes through SetNote alone.
 */
#include "monitor/ConnectionState.h"

#include "link/LinkTransport.h"
#include "link/SerialComponent.h"

namespace {
const QString CheckLine = QStringLiteral("Check the speed, RS-232/RS-485, the cable and the meter's power.");

QString Clock(const QTime &time)
{
    return time.toString(QStringLiteral("hh:mm:ss"));
}
} // namespace

ConnectionState::ConnectionState(LinkTransport &link, SerialComponent &port, QObject *parent)
    : QObject(parent), link_(link), port_(port)
{
    connect(&link_, &LinkTransport::PortSwitched, this, &ConnectionState::portSwitched);
    connect(&link_, &LinkTransport::PortLost, this, [this] { enter(Kind::DeviceLost); });
    connect(&link_, &LinkTransport::ReadFinished, this, [this](quint64, const LinkTransport::Reply &reply) {
        // A read that ended because the port went is told by the port's own signals.
        if (reply.outcome != LinkTransport::Reply::Outcome::Gone)
            readFinished(reply.outcome == LinkTransport::Reply::Outcome::Data);
    });
    // A port that was opened earlier has already sent its signal, so the opening is replayed here.
    // Nobody can be connected to Changed yet, so a new view has to start from Current().
    if (port_.PortOpen()) portSwitched(true);
    else show();
}

void ConnectionState::SetNote(const QString &note)
{
    if (view_.note == note) return;
    view_.note = note;
    emit Changed();
}

void ConnectionState::portSwitched(bool open)
{
    if (open) {
        const QString path = port_.DevicePath();
        // Composed at the opening and kept: without a device path, port 3 on RS-232 gives "Com3,
        // ", the settings, then ", RS-232".
        device_ = (path.isEmpty() ? QStringLiteral("Com%1").arg(port_.CommPort()) : path) + QStringLiteral(", ")
                  + port_.Settings() + QStringLiteral(", ")
                  + (link_.InterfaceRS232() ? QStringLiteral("RS-232") : QStringLiteral("RS-485"));
    }
    // A loss comes as the port closing first and PortLost right after.
    enter(open ? Kind::NotYetRead : Kind::PortClosed);
}

void ConnectionState::readFinished(bool answered)
{
    // With answers at 10:00:00 and 10:00:05 the text stays "since 10:00:00"; a failure at 10:00:10
    // starts "No reply since 10:00:10". Repeats emit nothing.
    const Kind kind = answered ? Kind::Answering : Kind::NoReply;
    // "Since" is the first read of a run of answers or of failures.
    if (view_.kind != kind) enter(kind);
}

void ConnectionState::enter(Kind kind)
{
    view_.kind = kind;
    since_ = QTime::currentTime();
    show();
}

void ConnectionState::show()
{
    // Cleared first because just NoReply and DeviceLost fill them again; the note is left as it
    // stands.
    view_.check.clear();
    view_.retry = false;
    switch (view_.kind) {
    case Kind::PortClosed: view_.text = QStringLiteral("Port closed"); break;
    case Kind::NotYetRead: view_.text = QStringLiteral("Port open, meter not yet read (%1)").arg(device_); break;
    case Kind::Answering:
        view_.text = QStringLiteral("Meter answering since %1 (%2)").arg(Clock(since_), device_);
        break;
    case Kind::NoReply:
        view_.text = QStringLiteral("No reply since %1 (%2)").arg(Clock(since_), device_);
        view_.check = CheckLine;
        view_.retry = true;
        break;
    case Kind::DeviceLost:
        view_.text = QStringLiteral("Device lost at %1").arg(Clock(since_));
        view_.check = QStringLiteral("Check the cable and the adapter, and that the meter has power.");
        view_.retry = true;
        break;
    }
    emit Changed();
}
