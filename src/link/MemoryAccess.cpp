/*
 * Builds the meter's read and write commands and runs them as exchanges on the conversation. A
 * write passes through a length check, the port check, the send, a pause and a read-back, and its
 * data is returned only when the read-back matches. The journal entry opened after the send is
 * confirmed at the very end, so a write that fails in between stays in the journal unconfirmed.
 */
#include "link/MemoryAccess.h"

#include "common/EventWait.h"
#include "common/NumberText.h"
#include "common/OperatorDialogs.h"
#include "common/Timing.h"
#include "link/LinkTransport.h"
#include "link/ReplyWait.h"

QString MemoryAccess::ReadCommand(const QString &count, const QString &address) const
{
    return LinkTransport::ReadPrefix() + count + address + QStringLiteral("00");
}

QString MemoryAccess::WriteCommand(const QString &count, const QString &address, const QString &data) const
{
    return LinkTransport::WritePrefix() + count + address + QStringLiteral("00") + data;
}

QString MemoryAccess::WriteRamData(const QString &count, const QString &address, const QString &data)
{
    // Two digits make a byte, so count "04" admits at most 8 digits; longer data is refused before
    // the port is touched.
    if (data.size() > 2 * NumberText::HexValue(count)) {
        dialogs_.Inform(QStringLiteral("Data string does not \r match length field!"));
        return {};
    }
    ReplyWait wait(talk_);
    if (!wait.PortReady()) return {};

    if (!wait.Write(WriteCommand(count, address, data))) return {};
    const qsizetype entry = journal_.Begin(count, address, data);
    if (!EventWait::For(Timing::UntilRoundedDeadlineMs(Timing::SettlePauseMs))) return {};

    // A port gone meanwhile has been reported already: no message of our own.
    const std::optional<QString> read = wait.Read(ReadCommand(NumberText::HexCount(static_cast<int>(data.size() / 2)), address));
    if (!read) return {};
    const QString &readBack = *read;
    if (readBack.isEmpty()) {
        dialogs_.Inform(QStringLiteral("Communication ERROR. Can not verify\r data in RAM"));
        return {};
    }
    // This compares text, so the same value in another letter case counts as a mismatch.
    if (readBack != data) {
        dialogs_.Inform(QStringLiteral("Verify data is failed!\r data recieved: ") + readBack);
        return {};
    }
    journal_.Confirm(entry);
    return data;
}

QString MemoryAccess::ReadRamData(const QString &count, const QString &address)
{
    ReplyWait wait(talk_);
    if (!wait.PortReady()) return {};
    // A port gone meanwhile has been reported already: no message of our own.
    const std::optional<QString> read = wait.Read(ReadCommand(count, address));
    if (!read) return {};
    // Count "0A" must bring exactly 20 digits; a shorter or longer reply is reported, not returned
    // in part.
    if (read->size() != 2 * NumberText::HexValue(count)) {
        dialogs_.Inform(QStringLiteral("Communication ERROR. Can not read\r data in RAM"));
        return {};
    }
    return *read;
}
