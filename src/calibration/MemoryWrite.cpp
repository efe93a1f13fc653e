/*
 * Guards and carries out raw reads and writes of the meter's memory for a service user. The static
 * functions judge the boxes' texts without touching any state; Write and Read use them first, so a
 * refused entry never waits for a turn in the conversation. Accepted entries are queued there, and
 * the private routines test granted_ again when they run, since BackDoor and Cancel may have
 * withdrawn it meanwhile.
 */
#include "calibration/MemoryWrite.h"

#include "common/NumberText.h"
#include "common/OperatorDialogs.h"
#include "link/Conversation.h"
#include "link/MemoryAccess.h"

namespace {
constexpr int CountLength = 2;
constexpr int AddressLength = 4;
} // namespace

// codeHash_ is a reference, not a copy: the string must outlive this object, and BackDoor uses
// whatever it holds at that moment.
MemoryWrite::MemoryWrite(MemoryAccess &memory, Conversation &conversation, OperatorDialogs &dialogs,
                         ServiceAccess::Prompt prompt, const QString &codeHash, QObject *parent)
    : QObject(parent), memory_(memory), conversation_(conversation), dialogs_(dialogs), prompt_(std::move(prompt)),
      codeHash_(codeHash)
{
}

bool MemoryWrite::TakesCharacter(QChar character)
{
    return NumberText::IsUpperHexDigit(character);
}

QString MemoryWrite::AsTyped(const QString &text)
{
    return NumberText::UpperHexDigits(text);
}

int MemoryWrite::MaxLength(Box box)
{
    switch (box) {
    case Box::NumByte: return CountLength;
    case Box::SAddress: return AddressLength;
    default: return 0;
    }
}

// Data counts as complete here from two digits, one byte, whatever the count box says; matching it
// against the count is left to Check.
std::optional<MemoryWrite::Box> MemoryWrite::NextOnEnter(Box box, const QString &text)
{
    switch (box) {
    case Box::NumByte:
        if (text.size() == CountLength) return Box::SAddress;
        break;
    case Box::SAddress:
        if (text.size() == AddressLength) return Box::WData;
        break;
    case Box::WData:
        if (text.size() >= 2) return Box::WriteButton;
        break;
    case Box::WriteButton: break;
    }
    return std::nullopt;
}

std::optional<MemoryWrite::Refusal> MemoryWrite::CheckPlace(const QString &count, const QString &address)
{
    // A count of 00 would write nothing and read back zero bytes, which the meter
    // never answers: refused like any other wrong count.
    const int bytes = count.size() == CountLength ? NumberText::HexValue(count) : 0;
    if (bytes <= 0) {
        return Refusal{Box::NumByte, QStringLiteral("The number of the bytes to be sent\r is not correct! Try again!")};
    }
    // The whole write lies in the meter's memory: its last byte at 7FFF at most.
    const int start = address.size() == AddressLength ? NumberText::HexValue(address) & 0xFFFF : LastAddress + 1;
    // A count of 10 is 16 bytes: from 7FF0 the last one lies at 7FFF and passes, from 7FF1 it
    // would lie at 8000 and is refused. An address of the wrong length has become 8000 above, so
    // it fails with every count.
    if (start + bytes - 1 > LastAddress) {
        return Refusal{Box::SAddress,
                       QStringLiteral("The destination address of the data to be sent\r is not correct! Try again!")};
    }
    return std::nullopt;
}

std::optional<MemoryWrite::Refusal> MemoryWrite::Check(const QString &count, const QString &address,
                                                       const QString &data)
{
    if (std::optional<Refusal> refusal = CheckPlace(count, address)) return refusal;
    // CheckPlace has passed, so the count is two digits long and at least 1; a count of 04 asks
    // for exactly 8 digits of data.
    const int bytes = NumberText::HexValue(count);
    if (data.size() != 2 * bytes)
        return Refusal{Box::WData, QStringLiteral("The data field\r is not correct! Try again!")};
    return std::nullopt;
}

// The old access is withdrawn before the dialog asks, so anything but a granted answer leaves the
// panel hidden and makes a write still waiting for its turn do nothing.
void MemoryWrite::BackDoor()
{
    granted_ = false;
    emit Shown(false);
    if (ServiceAccess::BackDoorCheck(prompt_, codeHash_, dialogs_) != ServiceAccess::Result::Granted) return;
    granted_ = true;
    emit Shown(true);
    emit Focus(Box::NumByte);
}

void MemoryWrite::Cancel()
{
    granted_ = false;
    emit Cleared();
    emit Shown(false);
}

void MemoryWrite::Write(const QString &count, const QString &address, const QString &data)
{
    if (const std::optional<Refusal> refusal = Check(count, address, data)) {
        dialogs_.Inform(refusal->message);
        emit Focus(refusal->box);
        return;
    }
    // Waits for a poll under way; the texts are the ones the operator wrote with.
    conversation_.Run(Conversation::Origin::Operator, [this, count, address, data] { write(count, address, data); });
}

void MemoryWrite::Read(const QString &count, const QString &address)
{
    if (const std::optional<Refusal> refusal = CheckPlace(count, address)) {
        dialogs_.Inform(refusal->message);
        emit Focus(refusal->box);
        return;
    }
    conversation_.Run(Conversation::Origin::Operator, [this, count, address] { read(count, address); });
}

// Does nothing when the access was withdrawn while the read waited. An empty result sends no
// ReadDone, so the view hears only of bytes that were found.
void MemoryWrite::read(const QString &count, const QString &address)
{
    if (!granted_) return;
    const QString data = memory_.ReadRamData(count, address);
    if (!data.isEmpty()) emit ReadDone(data);
}

void MemoryWrite::write(const QString &count, const QString &address, const QString &data)
{
    // The panel may have been left while the write waited its turn.
    if (!granted_) return;
    if (memory_.WriteRamData(count, address, data) != data) return; // the boxes stay for a retry
    emit Cleared();
    emit Focus(Box::NumByte);
}
