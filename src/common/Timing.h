#pragma once
// Every interval of the program in one place. The values are those the operator
// lives with; tests shorten them to run quickly.

namespace Timing {

inline int ReplyTimeoutMs = 3000;     // Timer3: a read's reply time-out
inline int StatusClearMs = 3000;      // Timer2: clears the "Status" panel
inline int StartupDelayMs = 100;      // TimerM: load to start-up connection
inline int ConnectClockMs = 1000;     // Timer1: connect-time clock tick
inline int StatusRefreshMs = 50;      // Timer8: status refresh after Device Properties
inline int SettlePauseMs = 1000;      // "about one second": write verify, Exit, Stop Update, start-up
inline int CloseDrainMs = 10000;      // window close: transmit-buffer deadline
inline int TerminalDrainMs = 5000;    // Terminal Close: transmit-buffer deadline
inline int ImportPaceMs = 250;        // configuration import: pace of its writes
inline int RecorderDesignMs = 5000;   // Timer5 design interval
inline int PollDesignMs = 500;        // Timer4 design interval
inline int UpdateRateSecondMs = 1000; // Timer4: one second of the update rate chosen, as the poll timer counts it
inline int TerminalFrameMs = 40;      // received text into the terminal pane and the .tlg, at most this often
inline int TerminalStreamFrameMs = 500; // the same while a stream fills the pane
inline int ReceiveGatherMs = 40;      // received text no read waits for: signalled at most this often
inline int DownloadListFrameMs = 250; // the flow log download's sample list, at most this often
inline int ReconnectLookMs = 1000;    // a lost device: how often the program looks whether it is back
inline int LineSettleMs = 3000;       // a suspect line (a read without its reply) stays quiet this long

// The settle interval in force: never shorter than one reply time-out, so a meter
// that answers late has had as long again to do so.
inline int SettleIntervalMs() { return LineSettleMs > ReplyTimeoutMs ? LineSettleMs : ReplyTimeoutMs; }

// Milliseconds from now until the clock passes now + nominalMs, the sum rounded to a
// whole second when nominalMs is a whole number of seconds (so a one-second pause
// lasts between half a second and one and a half). Shortened values are used as they are.
int UntilRoundedDeadlineMs(int nominalMs);

} // namespace Timing
