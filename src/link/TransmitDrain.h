#pragma once
// Before the port closes on purpose (Terminal Close, the window's close): waits while
// the port still holds characters to send, and at each deadline asks the operator
// "Data cannot be sent" with Abort, Retry and Ignore.

class OperatorDialogs;
class SerialComponent;

namespace TransmitDrain {

enum class Outcome {
    Go,            // sent, the port closed meanwhile, or the operator chose Ignore
    Aborted,       // the operator chose Abort: the port stays open
    ProgramEnding, // the waits were cut short: the program is ending
};

// Each deadline is deadlineMs from its start, rounded as the program's pauses are.
Outcome Drain(SerialComponent &port, OperatorDialogs &dialogs, int deadlineMs);

} // namespace TransmitDrain
