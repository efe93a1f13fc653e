#pragma once
// The flow log in the main window: the download of the meter's log into a file and
// the chart viewer of a file. Both show the samples of one table, which the window
// keeps while it lives.

#include "flowlog/FlowLogTable.h"

#include <functional>
#include <memory>

class MeterStack;
class Shell;
struct AppState;

namespace FlowLogInstall {

// Called after the download or the viewer closes, with the samples last seen (the
// report's sources keep their chart: the viewer empties the table when it opens).
using Seen = std::function<void(const FlowLogTable &table, const QString &source)>;

// The table the download and the viewer share; the window keeps it.
std::unique_ptr<FlowLogTable> Install(Shell &shell, MeterStack &meter, AppState &state, Seen seen);

} // namespace FlowLogInstall
