/*
 * Runs the operator's request to zero the totalizer as a chain of gates: confirmation, a readable
 * flow display, a flow of zero, then two writes. Each gate that fails returns its own Outcome
 * before anything is written. The local meter copy changes only after both writes are confirmed,
 * so a failed pair leaves it as it was.
 */
#include "properties/TotalizerReset.h"

#include "common/NumberText.h"
#include "common/OperatorDialogs.h"
#include "device/DeviceEncoding.h"
#include "device/DeviceParameterMap.h"
#include "device/MeterCopy.h"
#include "link/MemoryAccess.h"

namespace {
const QString Caption = QStringLiteral("Totalizer Reading");
} // namespace

// An empty waiting callback is replaced by one that does nothing, so the calls below need no test.
TotalizerReset::TotalizerReset(MeterCopy &meter, MemoryAccess &memory, OperatorDialogs &dialogs,
                               DisplayReader readDisplay, Waiting waiting)
    : meter_(meter), memory_(memory), dialogs_(dialogs), readDisplay_(std::move(readDisplay)),
      waiting_(waiting ? std::move(waiting) : [](const QString &) {})
{
}

bool TotalizerReset::writeZero(Param id)
{
    const ParameterInfo &info = DeviceParameterMap::Info(id);
    // The zero is encoded to the parameter's own byte count; the write counts as confirmed only
    // when WriteRamData returns this same text.
    const QString zero = DeviceEncoding::EncodeInteger(0, info.bytes);
    waiting_(Caption);
    const bool confirmed = memory_.WriteRamData(info.CountText(), info.AddressText(), zero) == zero;
    waiting_(QString());
    return confirmed;
}

TotalizerReset::Outcome TotalizerReset::Run()
{
    if (!dialogs_.Confirm(QStringLiteral("WARNING: Proceeding with this will reset Totalizer to Zero!\r"
                                         "   Do you want to Reset Totalizer to Zero?   ")))
        return Outcome::Declined;

    waiting_(Caption);
    const QString reading = readDisplay_();
    waiting_(QString());
    // A reading the meter did not give (blanks after the reader's own message) says
    // nothing about the flow: the total is not thrown away on a guess.
    if (reading.trimmed().isEmpty()) return Outcome::NotRead;
    if (NumberText::LeadingNumber(reading) != 0) {
        dialogs_.Inform(QStringLiteral("WARNING: Flow reading is not zero!\r Please make sure flow reading is zero!"));
        return Outcome::FlowNotZero;
    }

    // The multiplier is zeroed even when the register was not confirmed.
    const bool totalZeroed = writeZero(Param::TotalizerRegister);
    const bool multiplierZeroed = writeZero(Param::TotalMultiplierCode);
    // Both results were stored first; joining the two calls with && would skip the second write
    // after a failed first.
    if (!totalZeroed || !multiplierZeroed) return Outcome::NotConfirmed;

    meter_.Device.TotalText = QString(DeviceParameterMap::Info(Param::TotalDigits).bytes, u'0');
    meter_.Device.TotalMultiplierCode = 0;
    return Outcome::Reset;
}
