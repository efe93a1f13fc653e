#include "link/ReplyWait.h"

ReplyWait::ReplyWait(LinkTransport &link) : link_(link)
{
    link_.BeginRoutine();
    portReady_ = link_.PortReadyForRoutine();
}

ReplyWait::~ReplyWait()
{
    link_.EndRoutine();
}

std::optional<QString> ReplyWait::Read(const QString &command)
{
    if (!link_.PortReadyForRoutine()) return std::nullopt;
    const LinkTransport::Reply reply = link_.Exchange(command);
    switch (reply.outcome) {
    case LinkTransport::Reply::Outcome::Data: return reply.data;
    case LinkTransport::Reply::Outcome::Failed: return QString();
    case LinkTransport::Reply::Outcome::Gone: break;
    }
    return std::nullopt;
}

bool ReplyWait::Write(const QString &command)
{
    if (!link_.PortReadyForRoutine()) return false;
    return link_.Exchange(command).outcome == LinkTransport::Reply::Outcome::Data;
}
