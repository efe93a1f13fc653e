#include "calibration/MeterKnown.h"

#include "common/OperatorDialogs.h"
#include "link/DeviceSync.h"

namespace MeterKnown {

QString NeedsMeterText(const QString &command)
{
    return command + QStringLiteral(" needs a connected meter: its configuration could not be read.\r"
                                    " Connect the meter and try again.");
}

bool Ensure(DeviceSync &sync, const std::function<bool()> &portGone, OperatorDialogs &dialogs, const QString &command)
{
    // The copy keeps what the last synchronisation that read the block found.
    if (sync.ConfigEverRead()) return true;
    sync.SynchronizeDevice();
    if (sync.ConfigEverRead()) return true;
    if (!portGone()) dialogs.Inform(NeedsMeterText(command));
    return false;
}

} // namespace MeterKnown
