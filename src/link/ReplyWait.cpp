#include "link/ReplyWait.h"

#include "link/Conversation.h"

ReplyWait::ReplyWait(Conversation &talk) : talk_(talk), link_(talk.Link())
{
    // Nothing talks to the meter while a box waits for the operator: a reader
    // started meanwhile (from a timer inside the box's wait) gives up at once, as one
    // whose port is gone.
    if (talk_.BoxShown()) {
        refused_ = true;
        return;
    }
    talk_.begin(Conversation::Origin::Operator);
    portReady_ = portReady();
}

ReplyWait::~ReplyWait()
{
    if (!refused_) talk_.end();
}

bool ReplyWait::portReady()
{
    if (refused_) return false;
    return talk_.portReady();
}

std::optional<QString> ReplyWait::Read(const QString &command)
{
    if (!portReady()) return std::nullopt;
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
    if (!portReady()) return false;
    return link_.Exchange(command).outcome == LinkTransport::Reply::Outcome::Data;
}
