/*
 * Reads the meter's configuration over the link into the shared MeterCopy and sends the status
 * panel its texts. SynchronizeDevice runs the full sequence, starting with the configuration block
 * that the later steps build on. The reads share one convention: no value means the port is gone
 * and the step ends quietly, while an empty string means the read failed, which is usually told to
 * the operator. configKnown_ is cleared by a port switch or a failed block read and decides
 * whether the unit may be shown.
 */
#include "link/DeviceSync.h"

#include "common/NumberText.h"
#include "common/OperatorDialogs.h"
#include "device/ConfigDecoding.h"
#include "device/DeviceParameterMap.h"
#include "device/MeterCopy.h"
#include "device/Units.h"
#include "link/Conversation.h"
#include "link/LinkTransport.h"
#include "link/MemoryAccess.h"
#include "link/ReplyWait.h"

#include <QScopeGuard>

namespace {
const ParameterInfo &P(Param id) { return DeviceParameterMap::Info(id); }

const QString TransmissionTerminated = QStringLiteral("Communication ERROR. Transmission is terminated!\r");
const QString MeterSilent = StatusPanelText::Of(StatusPanel::Status, QStringLiteral("The meter did not answer"));
} // namespace

DeviceSync::DeviceSync(MeterCopy &meter, Conversation &talk, MemoryAccess &memory, OperatorDialogs &dialogs,
                       QObject *parent)
    : QObject(parent), state_(meter), talk_(talk), memory_(memory), dialogs_(dialogs)
{
    // Another port, or the same one opened again, may have another meter behind it.
    connect(&talk_.Link(), &LinkTransport::PortSwitched, this, [this] {
        configKnown_ = false;
        emit StandingText(StatusPanel::Status, {});
    });
}

// Keeps the flag and the standing message in step: a known configuration clears the message, an
// unknown one shows that the meter is silent.
void DeviceSync::setConfigKnown(bool known)
{
    configKnown_ = known;
    emit StandingText(StatusPanel::Status, known ? QString() : MeterSilent);
}

// Called within SynchronizeDevice, this wait joins the routine under way; called outside any
// routine, it is an operator routine of its own. A failed read is not repeated here.
std::optional<QString> DeviceSync::readOnce(const ParameterInfo &parameter)
{
    ReplyWait wait(talk_);
    return wait.Read(memory_.ReadCommand(parameter.CountText(), parameter.AddressText()));
}

// A lost port leaves `kept` as it was. An empty answer clears it and shows `failure`. Otherwise
// `kept` receives the raw hex digits and the caller the decoded number.
std::optional<qint32> DeviceSync::readKept(Param id, QString &kept, const QString &failure)
{
    const ParameterInfo &parameter = P(id);
    const std::optional<QString> read = readOnce(parameter);
    if (!read) return std::nullopt;
    if (read->isEmpty()) {
        kept.clear();
        dialogs_.Inform(failure);
        return std::nullopt;
    }
    // Only the stored text is cut to the parameter's length; the decoder gets the whole answer.
    kept = read->left(parameter.HexLength());
    return DecodeSingleRead(id, *read);
}

void DeviceSync::SynchronizeDevice()
{
    // Stays true when the port does not open; it is cleared once the block read has ended, whether
    // well or not.
    state_.SyncPending = true;
    // Lives until the method returns, so the reads in the steps below join this one routine and no
    // other can come between them. Being declared before the guard, it is destroyed after it, and
    // the progress box is hidden first.
    ReplyWait wait(talk_);
    if (!wait.PortReady()) return;
    emit ProgressShown(true);
    // The progress box goes with the routine, however it ends.
    const auto hideProgress = qScopeGuard([this] { emit ProgressShown(false); });
    const QString command = memory_.ReadCommand(NumberText::HexCount(DeviceParameterMap::BlockBytes),
                                                NumberText::HexPad(DeviceParameterMap::BlockAddress, 2));
    emit ProgressChanged(1);
    std::optional<QString> block = wait.Read(command);
    // Only an empty answer is worth asking again; without a value there is no port to ask on.
    if (block && block->isEmpty()) block = wait.Read(command); // one retry
    if (!block) {
        // The port is gone; its loss has been reported.
        state_.SyncPending = false;
        return;
    }
    if (block->isEmpty()) {
        // Only the copy is cleared: ConfigBlockText and the decoded Device values keep what the
        // last good read gave.
        state_.ConfigBlockCopy.clear();
        lastRead_ = false;
        setConfigKnown(false);
        dialogs_.Inform(TransmissionTerminated + QStringLiteral(" Can not get device configuration data!"));
        state_.SyncPending = false;
        return;
    }
    state_.SyncPending = false;
    // Stored before ParseConfigBlock, which takes its input from this field.
    state_.ConfigBlockText = *block;
    state_.ConfigBlockCopy = *block;
    everRead_ = true;
    lastRead_ = true;
    // Must come before ReadEngUnit, which leaves the display alone while the configuration is
    // unknown.
    setConfigKnown(true);
    emit ProgressChanged(5);
    ParseConfigBlock();
    emit ProgressChanged(10);
    // Each step below ends the routine quietly once the port is gone.
    ReadEngUnit();
    emit ProgressChanged(15);
    const QString density = GetDens();
    // Empty text means the read failed, and the density already held is kept rather than
    // overwritten with zero.
    if (!density.isEmpty()) state_.Device.FluidDensity = static_cast<qint32>(NumberText::LeadingNumber(density));
    ReadTotalizer();
    emit ProgressChanged(17);
    const QString factor = GetUserDefEUFactor();
    if (!factor.isEmpty()) state_.Device.UserKFactor = static_cast<qint32>(NumberText::LeadingNumber(factor));
    ReadUserEUAndLog();
    emit ProgressChanged(20);
}

void DeviceSync::ParseConfigBlock()
{
    DecodeConfigBlock(state_.ConfigBlockText, state_.Device);
    ShowSampleTimeAndMaxFlow();
}

// Works from the decoded Device, so the configuration block must have been decoded first.
void DeviceSync::ShowSampleTimeAndMaxFlow()
{
    const DeviceConfig &device = state_.Device;
    emit PanelText(StatusPanel::SampleTime, StatusPanelText::Of(StatusPanel::SampleTime, QString::number(device.MeasureInterval)));
    QString maxFlow = QString::number(device.MaxFlow);
    // In tenths mode the meter's number counts tenths: 125 is shown from 12.5. Dividing by 10.0
    // rather than 10 keeps the fraction.
    if (TenthsMode(device)) {
        state_.FormattedValue = Units::FormatFlowValue(device.MaxFlow / 10.0);
        maxFlow = state_.FormattedValue;
    }
    emit PanelText(StatusPanel::MaxFlow, StatusPanelText::Of(StatusPanel::MaxFlow, maxFlow));
}

void DeviceSync::RefreshUnitNames()
{
    state_.EngUnitName = Units::EngUnitName(state_.Device.EngUnitCode);
    state_.TimeBaseName = Units::TimeBaseName(state_.Device.EUTimeBase);
    // Built from the two names set just above, so it has to come last.
    state_.UnitLabel = Units::UnitLabel(state_.EngUnitName, state_.TimeBaseName);
}

void DeviceSync::ShowEngUnit()
{
    emit PanelText(StatusPanel::EngUnit, StatusPanelText::Of(StatusPanel::EngUnit, state_.UnitLabel));
}

void DeviceSync::ReadEngUnit()
{
    const std::optional<qint32> code = readKept(Param::EngUnitCode, state_.EngUnitCodeHex,
                                                TransmissionTerminated + QStringLiteral(" Can not get device Enginnering Units!"));
    if (!code) return;
    // Stored even when the unit is not shown below, so the code is there once the time base is
    // known.
    state_.Device.EngUnitCode = static_cast<qint16>(*code);
    // The time base comes only with the configuration block: without it the unit
    // would be shown per a time base the meter never said.
    if (!configKnown_) return;
    // ShowEngUnit only sends the finished label, so the names are renewed first.
    RefreshUnitNames();
    ShowEngUnit();
}

// Returns the density as decimal text, or empty text for a lost port and a failed read alike. Only
// the hex text is stored here; the caller puts the number into Device.
QString DeviceSync::GetDens()
{
    const std::optional<qint32> density = readKept(Param::FluidDensity, state_.FluidDensityHex,
                                                   QStringLiteral("Communication ERROR. Can not get\r device density!"));
    return density ? QString::number(*density) : QString();
}

QString DeviceSync::GetUserDefEUFactor()
{
    const std::optional<qint32> factor = readKept(Param::UserKFactor, state_.UserKFactorHex,
                                                  QStringLiteral("Communication ERROR. Can not get\r device UD factor!"));
    return factor ? QString::number(*factor) : QString();
}

// Reads the multiplier code, then the digits. A failed code read shows no message: with End the
// method stops there, otherwise it goes on to the digits and the earlier multiplier stays.
void DeviceSync::ReadTotalizer(AfterFailedRead afterFailure)
{
    const std::optional<QString> code = readOnce(P(Param::TotalMultiplierCode));
    if (!code || (code->isEmpty() && afterFailure == AfterFailedRead::End)) return;
    if (!code->isEmpty())
        state_.Device.TotalMultiplierCode = static_cast<qint16>(DecodeSingleRead(Param::TotalMultiplierCode, *code));

    const std::optional<QString> total = readOnce(P(Param::TotalDigits));
    if (!total) return;
    if (total->isEmpty()) {
        dialogs_.Inform(TransmissionTerminated + QStringLiteral(" Can not get device Total reading!"));
        return;
    }
    state_.Device.TotalText = DecodeTotalDigits(*total);
}

void DeviceSync::ReadUserEUAndLog()
{
    ReplyWait wait(talk_);
    const ParameterInfo &userUnit = P(Param::UserEUString);
    // Spans from the start of the user unit string to the end of the output flags, to fetch
    // everything between in one read. With the string at 100 and two bytes of flags at 120, that
    // is 120 + 2 - 100 = 22 bytes.
    const int blockBytes = P(Param::OutputFlags).address + P(Param::OutputFlags).bytes - userUnit.address;
    const std::optional<QString> read = wait.Read(memory_.ReadCommand(NumberText::HexCount(blockBytes), userUnit.AddressText()));
    if (!read) return;
    const QString &block = *read;
    if (block.isEmpty()) {
        state_.UserEUBlockHex.clear();
        dialogs_.Inform(TransmissionTerminated + QStringLiteral(" Can not get device paramiters!"));
        return;
    }
    // Each byte arrives as two hex digits, so 22 bytes keep 44 characters.
    state_.UserEUBlockHex = block.left(2 * blockBytes);
    DecodeUserUnitBlock(block, state_.Device);

    const std::optional<QString> pointer = readOnce(P(Param::DataLogPointer));
    // A failed pointer read is passed over without a message and the earlier pointer stays.
    if (pointer && !pointer->isEmpty()) state_.Device.DataLogPointer = DecodeSingleRead(Param::DataLogPointer, *pointer);
}
