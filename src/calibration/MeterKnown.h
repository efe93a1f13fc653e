#pragma once
// The rescale and the scale factor adjustment start from the configuration the meter
// last reported. Before any synchronisation has read it, the copy holds zeros (a
// password of 0, a maximum flow of 0), and a factor computed or confirmed from those
// would be written into a real meter. So such a command synchronises first and goes
// on only when the configuration block has been read.

#include <QString>
#include <functional>

class DeviceSync;
class OperatorDialogs;

namespace MeterKnown {

// True when a synchronisation has read the configuration block, synchronising first
// when none has. When it still has not, the operator is told that `command` needs a
// connected meter (unless the port went away, which has been reported).
bool Ensure(DeviceSync &sync, const std::function<bool()> &portGone, OperatorDialogs &dialogs, const QString &command);

QString NeedsMeterText(const QString &command);

} // namespace MeterKnown
