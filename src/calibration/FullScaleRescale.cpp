/*
 * Carries a change of the meter's full-scale point from the operator's consent to verified memory
 * writes. Command opens the panel with the old values from the meter copy; Rescale and Cancel then
 * queue their work in the conversation, where the private routines compute, ask, write and close.
 * The copy takes a new value only after its write is confirmed. open_ ties the steps together:
 * Rescale and Cancel do nothing once close has cleared it.
 */
#include "calibration/FullScaleRescale.h"

#include "calibration/MeterKnown.h"
#include "calibration/RescaleComputation.h"
#include "calibration/StatusLine.h"
#include "common/NumberText.h"
#include "common/OperatorDialogs.h"
#include "device/DeviceEncoding.h"
#include "device/DeviceParameterMap.h"
#include "device/MeterCopy.h"
#include "device/Units.h"
#include "link/Conversation.h"
#include "link/MemoryAccess.h"

FullScaleRescale::FullScaleRescale(MeterCopy &meter, MemoryAccess &memory,
                                   Conversation &conversation, OperatorDialogs &dialogs, StatusLine &status,
                                   ServiceAccess::Prompt prompt, DeviceSync &sync, QObject *parent)
    : QObject(parent), meter_(meter), memory_(memory), conversation_(conversation), dialogs_(dialogs),
      status_(status), prompt_(std::move(prompt)), sync_(sync)
{
}

QString FullScaleRescale::Warning()
{
    return QStringLiteral("WARNING: Proceeding with this may change the Calibration Data!\r"
                          " Do you want to Change Scaling Factor?   ");
}

// Tells a given-up routine from a write that merely failed: in the first case the error messages
// that wait for the operator are held back.
bool FullScaleRescale::portGone() const
{
    return conversation_.RoutineGivenUp();
}

// In tenths mode a count is ten times the flow, so 125 goes to the formatter as 12.5; otherwise it
// shows as 125.
QString FullScaleRescale::maxFlowText(qint32 count) const
{
    if (TenthsMode(meter_.Device)) return Units::FormatFlowValue(count / 10.0);
    return QString::number(count);
}

// Each check can end the command with the panel still shut. MeterKnown::Ensure has to come before
// the access check, which takes the password from the meter copy.
void FullScaleRescale::Command()
{
    if (open_) return;
    if (!dialogs_.Confirm(Warning())) return;
    if (!MeterKnown::Ensure(sync_, [this] { return portGone(); }, dialogs_, QStringLiteral("Rescale")))
        return;
    if (ServiceAccess::RescaleAccessCheck(prompt_, meter_.Device.DevicePassword, dialogs_)
        != ServiceAccess::Result::Granted)
        return;
    open_ = true;
    maxFlowOld_ = maxFlowText(meter_.Device.MaxFlow);
    scaleFactorOld_ = QString::number(meter_.Device.ScaleFactor);
    newFactor_.reset();
    emit Shown(true);
    emit Changed();
    emit FocusMaxFlowNew();
}

// open_ is tested when the turn comes, not at the click: a Cancel or an earlier Rescale that ran
// first may have closed the panel.
void FullScaleRescale::Rescale()
{
    conversation_.Run(Conversation::Origin::Operator, [this] {
        if (open_) rescale();
    });
}

void FullScaleRescale::Cancel()
{
    conversation_.Run(Conversation::Origin::Operator, [this] {
        if (open_) close();
    });
}

// Success means the returned data equals the encoded data exactly. Only then is the Status text
// set here; after a failure the callers choose the text.
std::optional<QString> FullScaleRescale::write(Param param, qint32 value)
{
    const ParameterInfo &info = DeviceParameterMap::Info(param);
    const QString data = DeviceEncoding::EncodeInteger(value, info.bytes);
    if (memory_.WriteRamData(info.CountText(), info.AddressText(), data) != data) return std::nullopt;
    status_.Show(StatusLine::WriteText(info.CountText(), info.AddressText(), data, value));
    return data;
}

// The maximums and the old factor are parsed from the panel's texts, while the mode and the
// cutoffs come from the meter copy. A refusal leaves the panel open for another entry; the other
// ways through end in close.
void FullScaleRescale::rescale()
{
    RescaleComputation::Inputs inputs;
    inputs.newMaximum = NumberText::LeadingNumber(maxFlowNew_);
    inputs.oldMaximum = NumberText::LeadingNumber(maxFlowOld_);
    inputs.oldFactor = NumberText::LeadingNumber(scaleFactorOld_);
    inputs.tenthsMode = TenthsMode(meter_.Device);
    inputs.highCutoff = meter_.Device.HighFreqCutoff;
    inputs.lowCutoff = meter_.Device.LowFreqCutoff;
    const RescaleComputation::Outcome outcome = RescaleComputation::Compute(inputs);
    if (outcome.newFactor) {
        newFactor_ = QString::number(*outcome.newFactor);
        emit Changed();
    }
    if (!outcome.Accepted()) {
        dialogs_.Inform(outcome.refusal);
        return;
    }

    const qint32 factor = *outcome.newFactor;
    if (!dialogs_.Confirm(QStringLiteral("New Scaling Factor is: %1\rDo you want to Activate New Scaling Factor?")
                              .arg(factor))) {
        dialogs_.Inform(QStringLiteral("WARNING: New Scaling Factor was Not Updated!"));
        close();
        return;
    }

    DeviceConfig &config = meter_.Device;
    // Kept before the copy is overwritten, because a failed maximum write needs it for the
    // write-back.
    const qint32 oldFactor = config.ScaleFactor;
    // Both flags are set only by a confirmed write: the maximum's step needs the first, the
    // success message needs both.
    bool factorWritten = false;
    bool maximumWritten = false;
    const ValueRange &factorRange = *DeviceParameterMap::Dialog(Param::ScaleFactor, false)->range;
    if (factorRange.Accepts(factor) && factor != config.ScaleFactor) {
        if (write(Param::ScaleFactor, factor)) {
            config.ScaleFactor = factor;
            factorWritten = true;
            emit ConfigChanged();
        } else {
            // The Status text follows the message, so it is still there once the
            // operator has answered it.
            if (!portGone()) dialogs_.Inform(QStringLiteral("ABORT: Error during Scale Factor Update!"));
            status_.Show(StatusLine::WriteFailed());
        }
    }
    // The maximum flow only follows a factor the meter has confirmed.
    if (factorWritten && outcome.newMaxCount != config.MaxFlow) {
        if (write(Param::MaxFlow, outcome.newMaxCount)) {
            config.MaxFlow = outcome.newMaxCount;
            maximumWritten = true;
            emit ConfigChanged();
        } else {
            // The meter now holds the new factor with the old maximum: its reading is
            // wrong until one of the two is put right.
            // The write-back, when it is made, shows its own Status text.
            if (portGone() || !offerOldFactorBack(oldFactor, factor)) status_.Show(StatusLine::WriteFailed());
        }
    }
    if (factorWritten && maximumWritten)
        dialogs_.Inform(QStringLiteral("New Scaling Factor was Successfully Updated!"));
    close();
}

// Runs with the copy at the new factor and the old maximum. If the factor went from 1000 to 1200,
// a yes writes 1000 again, and the copy returns to 1000 only once that is confirmed. False covers
// both a no and a failed write.
bool FullScaleRescale::offerOldFactorBack(qint32 oldFactor, qint32 newFactor)
{
    const QString question =
        QStringLiteral("ABORT: Error during Maximum Flow Update!\r"
                       " The meter now measures with the new Scaling Factor %1 and the old Maximum Flow %2 L/s,\r"
                       " so its readings are not right.\r"
                       " Do you want to write the old Scaling Factor %3 back?")
            .arg(newFactor)
            .arg(maxFlowText(meter_.Device.MaxFlow))
            .arg(oldFactor);
    if (!dialogs_.Confirm(question)) return false;
    if (write(Param::ScaleFactor, oldFactor)) {
        meter_.Device.ScaleFactor = oldFactor;
        emit ConfigChanged();
        return true;
    }
    if (!portGone()) {
        dialogs_.Inform(QStringLiteral("The old Scaling Factor was not written back: the meter keeps the Scaling "
                                       "Factor %1\r with the Maximum Flow %2 L/s.")
                            .arg(meter_.Device.ScaleFactor)
                            .arg(maxFlowText(meter_.Device.MaxFlow)));
    }
    return false;
}

// open_ is cleared before the signals, so slots called directly already see a closed panel, and a
// Rescale or Cancel still waiting for its turn finds nothing to do.
void FullScaleRescale::close()
{
    maxFlowNew_.clear();
    maxFlowOld_.clear();
    scaleFactorOld_.clear();
    newFactor_.reset();
    open_ = false;
    emit Changed();
    emit Shown(false);
}
