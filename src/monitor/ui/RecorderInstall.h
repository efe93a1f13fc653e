#pragma once
// The data log and its recorder in the window: the Open and Close Data Log commands
// and the recorder's Start and Stop, each poll of live update handing it the reading
// shown, the recording interval as the port dialog chooses it, the open log's name in
// the caption.

#include "monitor/DataLogRecorder.h"

#include <memory>

class LiveUpdate;
class MeterStack;
class PortProperties;
class Shell;
struct AppState;

namespace RecorderInstall {

std::unique_ptr<DataLogRecorder> Install(Shell &shell, MeterStack &meter, AppState &state, LiveUpdate &live,
                                         PortProperties &properties);

} // namespace RecorderInstall
