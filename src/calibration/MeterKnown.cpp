#include "calibration/MeterKnown.h"

#include "common/OperatorDialogs.h"
#include "device/MeterCopy.h"

namespace MeterKnown {

QString NeedsMeterText(const QString &command)
{
    return command + QStringLiteral(" needs a connected meter: its configuration could not be read.\r"
                                    " Connect the meter and try again.");
}

bool Ensure(const MeterCopy &meter, const std::function<void()> &synchronise, const std::function<bool()> &portGone,
            OperatorDialogs &dialogs, const QString &command)
{
    // The block text is kept from the last synchronisation that read it.
    if (!meter.ConfigBlockText.isEmpty()) return true;
    synchronise();
    if (!meter.ConfigBlockText.isEmpty()) return true;
    if (!portGone()) dialogs.Inform(NeedsMeterText(command));
    return false;
}

} // namespace MeterKnown
