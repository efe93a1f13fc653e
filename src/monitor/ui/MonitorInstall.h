#pragma once
// The monitor's comforts in the main window: the CSV reading log with its status-bar
// indicator, the trend pane, the terminal pane's display options, and the connection
// bar with its reconnect switch. Live update (with its poll records, LiveUpdateInstall)
// and the terminal session (TerminalInstall) are built before; these tie into them.

#include "monitor/CaptureLog.h"
#include "monitor/CsvReadingLog.h"
#include "monitor/PollWatch.h"
#include "monitor/ui/TerminalOptionsView.h"

#include <functional>
#include <memory>

class ConnectionState;
class LiveUpdate;
class MeterStack;
class ReconnectWatcher;
class Shell;
class TerminalSession;
class TrendPane;

namespace MonitorInstall {

// What the window keeps while it lives (the trend pane is a dock of the window).
struct Comforts
{
    std::unique_ptr<CsvReadingLog> csvLog;
    TrendPane *trend = nullptr;
    std::unique_ptr<TerminalOptionsView> terminalOptions;
    std::unique_ptr<CaptureLog> captureLog;
};

// The parts of the monitor the comforts follow.
struct Monitor
{
    LiveUpdate &live;
    PollWatch &polls;
    TerminalSession &session;
    ConnectionState &connection;
    ReconnectWatcher &reconnect;
};

// The window's Tab chain: the connection bar's controls come after the monitor's.
using TabChain = std::function<void(QWidget *first, QWidget *last)>;

std::unique_ptr<Comforts> Install(Shell &shell, MeterStack &meter, const Monitor &monitor, const TabChain &barTab);

} // namespace MonitorInstall
