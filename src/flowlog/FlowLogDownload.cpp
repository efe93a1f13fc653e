#include "flowlog/FlowLogDownload.h"

#include "common/DisplayBoxText.h"
#include "common/FileSave.h"
#include "common/NumberText.h"
#include "common/OperatorDialogs.h"
#include "device/DeviceConfig.h"
#include "device/Units.h"
#include "flowlog/FlowLogTable.h"
#include "flowlog/MlgFile.h"
#include "link/Conversation.h"
#include "link/LinkTransport.h"
#include "link/MemoryAccess.h"
#include "link/ReplyWait.h"

#include <QDir>
#include <QPointer>

namespace {
constexpr int SamplesPerBlock = FlowLogDownload::BlockStep / 2;
const QString Gap = QStringLiteral("    ");
} // namespace

FlowLogDownload::FlowLogDownload(const DeviceConfig &device, FlowLogTable &table, LinkTransport &link,
                                 Conversation &conversation, MemoryAccess &memory, OperatorDialogs &dialogs,
                                 QObject *parent)
    : QObject(parent), device_(device), table_(table), link_(link), conversation_(conversation), memory_(memory),
      dialogs_(dialogs)
{
}

int FlowLogDownload::BlockCount(int endAddress)
{
    const int bytes = qMin(endAddress - LogStart, MaxBytes);
    return bytes <= 0 ? 0 : (bytes + BlockStep - 1) / BlockStep;
}

int FlowLogDownload::BlockReadBytes(int block)
{
    // The block that would run past the log reads only up to its last byte: whole
    // words from where the step puts it, none read twice, none past 0x7FFF.
    return qMin(BlockBytes, LogEnd - BlockAddress(block));
}

qint16 FlowLogDownload::SampleValue(const QString &sampleText)
{
    return static_cast<qint16>(NumberText::HexValue(sampleText));
}

QString FlowLogDownload::ListLine(int n, const QString &sampleText)
{
    // The number in five digit places: the list's columns stay aligned.
    return QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0')) + Gap
           + NumberText::HexPad(LogStart + 2 * (n - 1), 2) + Gap + sampleText + Gap
           + QString::number(SampleValue(sampleText));
}

int FlowLogDownload::SampleCount() const
{
    return table_.FlowSampleCount;
}

void FlowLogDownload::Load()
{
    table_.FlowSampleCount = 0;
}

void FlowLogDownload::setState(State state)
{
    if (state_ == state) return;
    state_ = state;
    emit StateChanged(state);
}

void FlowLogDownload::Read(int endAddress)
{
    if (state_ != State::Idle) return;
    list_.clear();
    emit ListChanged(list_);
    table_.Rows.clear();
    table_.Unit = Units::GetVolUnit(0); // the log's own unit, the first of the chart's list
    table_.FlowSampleCount = 0;
    cancelled_ = false;
    blocksRead_ = 0;
    blocksAsked_ = BlockCount(endAddress);
    emit Progress(0, blocksAsked_);
    if (blocksAsked_ == 0) {
        // Nothing to read below the log's start: no command, the port stays as it is.
        outcome_ = Outcome::Complete;
        return;
    }
    outcome_ = Outcome::None;
    setState(State::Waiting);
    // The routine may run later, when another meter routine has ended; by then the
    // dialog may be gone.
    QPointer<FlowLogDownload> self(this);
    const bool ran = conversation_.Run(Conversation::Origin::Operator, [self] {
        if (self) self->run();
    });
    if (!ran && link_.CurrentState() == LinkTransport::State::Ended) {
        outcome_ = Outcome::PortGone;
        setState(State::Idle);
    }
}

void FlowLogDownload::Cancel()
{
    cancelled_ = true;
    if (state_ == State::Waiting) {
        outcome_ = Outcome::Cancelled;
        setState(State::Idle);
    }
}

void FlowLogDownload::run()
{
    if (state_ != State::Waiting) return; // cancelled before its turn came
    setState(State::Running);
    table_.Rows.reserve(blocksAsked_ * SamplesPerBlock);
    {
        // Opens the port when it is closed; a refusal has been shown to the operator.
        ReplyWait wait(conversation_);
        if (!wait.PortReady()) {
            outcome_ = Outcome::PortGone;
        } else {
            int block = 0;
            while (block < blocksAsked_ && !cancelled_ && readBlock(wait, block)) ++block;
            if (block == blocksAsked_) outcome_ = Outcome::Complete;
            else if (cancelled_ && outcome_ == Outcome::None) outcome_ = Outcome::Cancelled;
        }
    }
    setState(State::Idle);
}

bool FlowLogDownload::readBlock(ReplyWait &wait, int block)
{
    const int bytes = BlockReadBytes(block);
    const QString command =
        memory_.ReadCommand(NumberText::HexCount(bytes), NumberText::HexAddress(BlockAddress(block)));
    // The reply line this read received, for the failure message: a reply of the
    // wrong length is not handed to the routine as data.
    QString received;
    const QMetaObject::Connection seen =
        connect(&link_, &LinkTransport::ReceivedTextChanged, this, [&received](const QString &line) { received = line; });
    const std::optional<QString> reply = wait.Read(command);
    disconnect(seen);

    if (!reply) {
        // The port is gone: its loss has been reported, or the program is ending.
        outcome_ = Outcome::PortGone;
        return false;
    }
    if (reply->size() != 2 * bytes) {
        if (cancelled_) {
            outcome_ = Outcome::Cancelled;
        } else {
            outcome_ = Outcome::Failed;
            dialogs_.Inform(QStringLiteral("Read data is failed!\r data recieved: ")
                            + (reply->isEmpty() ? received : *reply));
        }
        return false;
    }

    const int samples = qMin(SamplesPerBlock, bytes / 2);
    for (int j = 0; j < samples; ++j) {
        const QString sampleText = reply->mid(4 * j, 4);
        const int n = static_cast<int>(table_.Rows.size()) + 1;
        table_.Rows.append({QString::number(SampleValue(sampleText)), QString::number(n)});
        DisplayBoxText::Append(list_, ListLine(n, sampleText) + u'\r');
    }
    // Only whole blocks count: the table's count moves block by block.
    table_.FlowSampleCount = static_cast<qint16>(table_.Rows.size());
    ++blocksRead_;
    emit ListChanged(list_);
    emit Progress(blocksRead_, blocksAsked_);
    return true;
}

bool FlowLogDownload::Save()
{
    if (state_ != State::Idle) return false;
    if (table_.FlowSampleCount == 0) {
        dialogs_.Inform(QStringLiteral("Flow array is ampty! Please first Reed data. Click OK."));
        return false;
    }
    const OperatorDialogs::FileRequest request{
        QStringLiteral("Save Memory Log to the File"), QStringLiteral("Memory Log (*.MLG)|*.mlg|All Files (*.*)|*.*"),
        QDir(FileSave::ProposedFolder()).filePath(QStringLiteral("My_Flow1.mlg"))};
    // The header carries the configuration copy as it is now: the values of the last
    // synchronisation.
    const auto bytes = [this] {
        return MlgFile::Write(device_.MaxFlow, device_.ScaleFactor, device_.FluidDensity, table_.Rows,
                              table_.FlowSampleCount);
    };
    return !FileSave::Save(dialogs_, request, bytes, QStringLiteral("Flow Data have been Saved. Click OK.")).isEmpty();
}
