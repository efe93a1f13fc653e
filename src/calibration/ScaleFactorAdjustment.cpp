/*
 * Runs one adjustment session with the meter, from opening the panel to closing it. Command loads
 * the box from the device copy and turns live update on; Commit and Cancel queue their work in the
 * conversation, so open_ is tested again when that work runs. The confirmed text serves as the
 * reference for an unchanged value and as the fallback after a failed write.
 */
#include "calibration/ScaleFactorAdjustment.h"

#include "program/AppState.h"
#include "calibration/MeterKnown.h"
#include "calibration/StatusLine.h"
#include "common/NumberText.h"
#include "common/OperatorDialogs.h"
#include "device/ConfirmedValues.h"
#include "device/DeviceEncoding.h"
#include "device/DeviceParameterMap.h"
#include "link/Conversation.h"
#include "link/MemoryAccess.h"

ScaleFactorAdjustment::ScaleFactorAdjustment(AppState &state, ConfirmedValues &confirmed, MemoryAccess &memory,
                                             Conversation &conversation, StatusLine &status,
                                             OperatorDialogs &dialogs, std::function<void()> startStopUpdate,
                                             DeviceSync &sync, QObject *parent)
    : QObject(parent), state_(state), confirmed_(confirmed), memory_(memory),
      conversation_(conversation), status_(status), dialogs_(dialogs), startStopUpdate_(std::move(startStopUpdate)),
      sync_(sync)
{
}

bool ScaleFactorAdjustment::TakesCharacter(QChar character)
{
    // Compares code units, because QChar::isDigit would also take the digits of other scripts.
    return character.unicode() >= u'0' && character.unicode() <= u'9';
}

QString ScaleFactorAdjustment::Warning()
{
    return QStringLiteral("WARNING: Proceeding with this may cause loosing of the Calibration Data!\r"
                          "   Do you want to Calibrate Scale Factor?   ");
}

void ScaleFactorAdjustment::showText(const QString &text)
{
    // Stored here as well as signalled, so that a commit without any typing still has the text.
    text_ = text;
    emit TextShown(text);
}

void ScaleFactorAdjustment::Command()
{
    if (!dialogs_.Confirm(Warning())) return;
    if (!MeterKnown::Ensure(sync_, [this] { return conversation_.RoutineGivenUp(); }, dialogs_,
                            QStringLiteral("Calibrate")))
        return;
    // Read only after Ensure, which may just have fetched the configuration.
    const QString factor = QString::number(state_.Device.ScaleFactor);
    showText(factor);
    confirmed_.SetText(Param::ScaleFactor, factor);
    open_ = true;
    emit Shown(true);
    // Calibrate is offered only while Update is off: this starts it.
    if (!state_.UpdateActive) startStopUpdate_();
}

void ScaleFactorAdjustment::Commit()
{
    // Copied now, so that typing while the commit waits for its turn does not change what is
    // written.
    const QString text = text_;
    conversation_.Run(Conversation::Origin::Operator, [this, text] {
        if (open_) commit(text);
    });
}

void ScaleFactorAdjustment::commit(const QString &text)
{
    const DialogField &field = *DeviceParameterMap::Dialog(Param::ScaleFactor, false);
    const double value = NumberText::LeadingNumber(text);
    // Range first: the cast to 32 bits below relies on it. A refused value leaves the box and the
    // panel as they are.
    if (!field.range->Accepts(value)) {
        status_.Show(QStringLiteral("The value of the parameter is out of") + QString(field.rangeText)
                     + QStringLiteral(" Try again!"));
        return;
    }
    // The meter already holds this factor.
    if (value == NumberText::LeadingNumber(confirmed_.Text(Param::ScaleFactor))) return;

    const ParameterInfo &info = DeviceParameterMap::Info(Param::ScaleFactor);
    const qint32 factor = static_cast<qint32>(value);
    const QString data = DeviceEncoding::EncodeInteger(factor, info.bytes);
    // Only an answer equal to the data sent counts as confirmed. The confirmed text and the device
    // copy then change together, so the next commit compares with what the meter holds.
    if (memory_.WriteRamData(info.CountText(), info.AddressText(), data) == data) {
        confirmed_.SetText(Param::ScaleFactor, text);
        state_.Device.ScaleFactor = factor;
        status_.Show(StatusLine::WriteText(info.CountText(), info.AddressText(), data, factor));
        return;
    }
    // Puts the last confirmed factor back into the box, replacing the rejected entry; the panel
    // stays open for another try.
    showText(confirmed_.Text(Param::ScaleFactor));
    status_.Show(StatusLine::WriteFailed());
}

void ScaleFactorAdjustment::Cancel()
{
    conversation_.Run(Conversation::Origin::Operator, [this] {
        if (!open_) return;
        // Cleared before Update is stopped: the stop can come back through UpdateStopped, which
        // then returns at once instead of signalling the close twice.
        open_ = false;
        emit Shown(false);
        // Stopping Update closes the panel too; it may have stopped already (a lost
        // port), and Cancel then must not start it again.
        if (state_.UpdateActive) startStopUpdate_();
    });
}

void ScaleFactorAdjustment::UpdateStopped()
{
    if (!open_) return;
    open_ = false;
    emit Shown(false);
}
