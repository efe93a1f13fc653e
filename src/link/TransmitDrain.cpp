/*
 * Waits in rounds of one deadline until the transmit buffer is empty, with the port's OnComm event
 * as the wait's signal.
 */
#include "link/TransmitDrain.h"

#include "common/EventWait.h"
#include "common/OperatorDialogs.h"
#include "common/Timing.h"
#include "link/SerialComponent.h"

namespace TransmitDrain {

Outcome Drain(SerialComponent &port, OperatorDialogs &dialogs, int deadlineMs)
{
    for (;;) {
        const bool drained = EventWait::UntilOrTimeout(
            &port, &SerialComponent::OnComm, [&port] { return port.OutBufferCount() == 0; },
            Timing::UntilRoundedDeadlineMs(deadlineMs));
        // Tested before anything else, so no question box opens while the program is ending.
        if (EventWait::Aborted()) return Outcome::ProgramEnding;
        if (drained || !port.PortOpen()) return Outcome::Go;
        const OperatorDialogs::Answer answer = dialogs.Ask(
            {QStringLiteral("Data cannot be sent"), OperatorDialogs::ApplicationTitle(),
             OperatorDialogs::Icon::Question, OperatorDialogs::Buttons::AbortRetryIgnore,
             OperatorDialogs::Answer::Abort});
        if (answer == OperatorDialogs::Answer::Abort) return Outcome::Aborted;
        // Retry matches neither test, so the loop starts another wait with a full deadline.
        if (answer == OperatorDialogs::Answer::Ignore) return Outcome::Go;
    }
}

} // namespace TransmitDrain
