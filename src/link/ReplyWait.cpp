#include "link/ReplyWait.h"

#include "app/AppState.h"
#include "common/EventWait.h"
#include "link/LinkTransport.h"
#include "link/SerialComponent.h"

ReplyWait::ReplyWait(LinkTransport &link) : link_(link)
{
    if (!link_.Port().PortOpen()) link_.mnuOpen_Click();
    portReady_ = link_.Port().PortOpen();
    if (portReady_) pausePoll();
}

ReplyWait::~ReplyWait()
{
    if (portReady_ && link_.State().UpdateActive && !EventWait::Aborted()) link_.PollTimer().start();
}

void ReplyWait::pausePoll()
{
    if (link_.State().UpdateActive) link_.PollTimer().stop();
}

QString ReplyWait::Send(const QString &command)
{
    AppState &state = link_.State();
    pausePoll();
    if (state.AwaitingReply
        && !EventWait::Until(&link_, &LinkTransport::ReplyStateChanged, [&] { return state.ReplyReady; }))
        return {};
    if (!link_.Port().PortOpen()) return {};
    link_.SendCommand(command);
    link_.SetTransmittedText(command);
    if (!state.AwaitingReply) return {}; // a write command: nothing to wait for

    const quint64 serial = link_.LastReadSerial();
    bool finished = false;
    QString reply;
    const auto taken = QObject::connect(&link_, &LinkTransport::ReadFinished,
                                        [&](quint64 ended, const QString &text) {
                                            if (ended != serial) return;
                                            finished = true;
                                            reply = text;
                                        });
    const bool waited = EventWait::Until(&link_, &LinkTransport::ReplyStateChanged, [&] { return finished; });
    QObject::disconnect(taken);
    return waited ? reply : QString();
}
