/*
 * Turns bytes from the line into reads and writes of a 64 KiB memory image. Feed() collects
 * characters up to the end of a command, execute() checks the fixed fields and either answers from
 * memory or stores data, and answer() cuts the reply into timed pieces. Flow runs beside this:
 * Advance() adds litres to totalLitres_, and showFlow() writes the display and totalizer digits
 * into the same memory, scaled by the parameters found there. A changed parameter therefore shows
 * in the digits only when showFlow() next runs.
 */
#include "sim/MeterModel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr char EndOfCommand = 0x1A;
constexpr int MaxPending = 1024; // a longer run without 0x1A overflows the meter's buffer
// Both prefixes are six characters long, and execute() cuts the command at fixed positions that
// rely on it.
const QByteArray ReadPrefix = "M3002:";
const QByteArray WritePrefix = "M3000:";
const QByteArray Rs485Lead = "0130";

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The value of all-hexadecimal text, or -1.
int hexField(const QByteArray &text)
{
    int value = 0;
    for (char c : text) {
        const int d = hexDigit(c);
        if (d < 0) return -1;
        // "1E" gives 1 * 16 + 14 = 30. Callers pass at most four digits, so the value stays within
        // 65535 and -1 remains free to mean bad text.
        value = value * 16 + d;
    }
    return text.isEmpty() ? -1 : value;
}

// Positions of the five display digits in the ten-byte display buffer,
// least significant first.
constexpr int DisplayDigitBytes[5] = {0, 1, 5, 8, 9};

} // namespace

MeterModel::MeterModel() : memory_(0x10000, '\0')
{
    configure();
    // Must follow configure(): the digits depend on the unit, time base, density and point
    // position stored there.
    showFlow();
}

void MeterModel::configure()
{
    SetValue(0x0008, 1, 30);      // LogIntervalCopy
    SetValue(0x0026, 1, 0x01);    // OutputFlagsCopy
    SetValue(0x0030, 1, 15);      // MeasureIntervalCopy
    SetValue(0x0100, 1, 15);      // MeasureInterval, x 20 ms
    SetValue(0x0101, 2, 4000);    // mAScale
    SetValue(0x0103, 1, 3);       // ResponseTime
    SetValue(0x0104, 1, 1);       // EUTimeBase: /Min
    SetValue(0x0105, 4, 20);      // MaxFlow, L/s
    SetValue(0x0109, 2, 0);       // TotalMultiplierCode: none
    SetValue(0x010C, 1, 0);       // Correction1Pct
    SetValue(0x010D, 4, 1);       // MinFlow, L/s
    SetValue(0x0111, 1, 0);       // Correction2Pct
    SetValue(0x0116, 1, 0);       // Correction3Pct
    SetValue(0x0118, 4, 100000);  // ScaleFactor, thousandths
    SetValue(0x012D, 2, 100);     // AFCorrection
    SetValue(0x0130, 2, 100);     // BFCorrection
    SetValue(0x0134, 2, 2000);    // HighFreqCutoff, Hz
    SetValue(0x0138, 2, 123);     // DevicePassword
    SetValue(0x013A, 2, 800);     // mAOffset
    SetValue(0x014C, 1, 10);      // TurbulenceWindow, %
    SetValue(0x014D, 2, 5);       // LowFreqCutoff, Hz
    SetValue(DisplayPointAddress, 1, 2);
    SetValue(TotalizerRegisterAddress, 4, 0);
    SetValue(0x0170, 4, 998000);  // FluidDensity, thousandths of g/L
    SetValue(0x017C, 4, 1000);    // UserKFactor, thousandths
    SetValue(0x01E4, 1, 5);       // EngUnitCode: LTR
    SetBytes(0x01E5, QByteArray("GA\0", 3)); // UserEUString
    SetValue(0x01E8, 1, 30);      // LogInterval, min
    SetValue(0x01E9, 1, 5);       // TimeOut, s
    SetValue(0x01EA, 1, 0x01);    // OutputFlags: pulse from M Interval
    // The pointer and the end of the samples filled in below must be the same address, or the log
    // would seem to end in the wrong place.
    SetValue(0x01FE, 2, 0x0400);  // DataLogPointer
    fillFlowLog(0x0400);
}

void MeterModel::fillFlowLog(int end)
{
    // Samples around 3000 with a slow swing and some noise; erased words beyond.
    quint32 noise = 12345;
    for (int address = FlowLogStart; address < 0x8000; address += 2) {
        quint32 sample = 0xFFFF;
        if (address < end) {
            // The seed is fixed and the unsigned product wraps, so each fill gives the same
            // samples and tests can repeat.
            noise = noise * 1103515245u + 12345u;
            const int n = (address - FlowLogStart) / 2;
            const double swing = 400.0 * std::sin(n / 20.0);
            // The swing gives 2600 to 3400 and the noise adds -50 to 50, so samples stay between
            // 2550 and 3450 and are never mistaken for the erased word FFFF.
            sample = static_cast<quint32>(std::lround(3000.0 + swing)) + (noise >> 16) % 101 - 50;
        }
        SetValue(address, 2, sample);
    }
}

void MeterModel::FillFlowLog(int end)
{
    fillFlowLog(end);
    SetValue(DataLogPointerAddress, 2, static_cast<quint32>(end));
}

QByteArray MeterModel::Bytes(int address, int count) const
{
    QByteArray bytes;
    bytes.reserve(count);
    // Byte() wraps the address, so two bytes from FFFF are those at FFFF and 0000.
    for (int i = 0; i < count; ++i) bytes.append(static_cast<char>(Byte(address + i)));
    return bytes;
}

void MeterModel::SetBytes(int address, const QByteArray &bytes)
{
    for (int i = 0; i < bytes.size(); ++i) memory_[(address + i) & 0xFFFF] = bytes[i];
}

void MeterModel::SetValue(int address, int bytes, quint32 value)
{
    // Filled from the last byte back: 4000 is 0FA0, so at 0101 the A0 goes to 0102 and then the 0F
    // to 0101. Bits that do not fit in the given bytes are dropped.
    for (int i = bytes - 1; i >= 0; --i) {
        memory_[(address + i) & 0xFFFF] = static_cast<char>(value & 0xFF);
        value >>= 8;
    }
}

quint32 MeterModel::Value(int address, int bytes) const
{
    quint32 value = 0;
    for (int i = 0; i < bytes; ++i) value = (value << 8) | Byte(address + i);
    return value;
}

QList<MeterModel::Piece> MeterModel::Feed(const QByteArray &bytes)
{
    QList<Piece> pieces;
    for (char c : bytes) {
        if (c == EndOfCommand) {
            // pending_ lives on between calls, so a command may arrive in several parts; one call
            // may also complete several commands, whose answers are returned in order.
            pieces += execute(pending_);
            pending_.clear();
        } else if (c != '\r' && c != '\n') {
            // The whole run collected so far is lost, and what follows is taken as the start of a
            // new command.
            if (pending_.size() >= MaxPending) pending_.clear();
            pending_.append(c);
        }
    }
    return pieces;
}

QByteArray MeterModel::Joined(const QList<Piece> &pieces)
{
    QByteArray all;
    for (const Piece &piece : pieces) all += piece.bytes;
    return all;
}

QList<MeterModel::Piece> MeterModel::execute(const QByteArray &command)
{
    ++commands_;
    // The count already includes this command: with silentAfter at 2, the first two are served and
    // the third gets nothing. 0 silences the meter from the start.
    if (faults_.silentAfter >= 0 && commands_ > faults_.silentAfter) return {};
    // Six characters of prefix, two of count, four of address and "00" make 14. "M3002:04015C00"
    // asks for four bytes from 015C.
    if (command.size() < 14 || command.mid(12, 2) != "00") return {};
    const int count = hexField(command.mid(6, 2));
    const int address = hexField(command.mid(8, 4));
    if (count <= 0 || address < 0) return {};

    const QByteArray prefix = command.left(6);
    if (prefix == ReadPrefix && command.size() == 14) {
        QByteArray data = Bytes(address, count).toHex().toUpper();
        if (faults_.wrongReadback && lastWasWrite_) {
            char &last = data.back();
            // The changed character is still an uppercase hexadecimal digit (9 becomes A, F
            // becomes 0), so the answer keeps its form and only a comparison of the data finds the
            // fault.
            last = last == 'F' ? '0' : last == '9' ? 'A' : static_cast<char>(last + 1);
        }
        // Only the first read after a write is falsified; a second read gives the true data.
        lastWasWrite_ = false;
        if (faults_.garbage) return answer("ERR?\n");
        return answer(":" + (interface_ == Interface::RS485 ? Rs485Lead : QByteArray()) + data
                      + (faults_.crlf ? "\r\n" : "\n"));
    }
    if (prefix == WritePrefix) {
        write(address, count, command.mid(14));
        lastWasWrite_ = true;
    }
    return {};
}

QList<MeterModel::Piece> MeterModel::answer(QByteArray text) const
{
    const int delayMs = commands_ == faults_.lateAnswerAt ? faults_.lateAnswerMs : faults_.replyDelayMs;
    if (faults_.chunkSize <= 0) return {{delayMs, text}};
    QList<Piece> pieces;
    // Nine characters with a chunk size of 4 leave as 4, 4 and 1; the first piece waits the
    // answer's delay, the others the gap.
    for (qsizetype at = 0; at < text.size(); at += faults_.chunkSize)
        pieces.append({at == 0 ? delayMs : faults_.chunkGapMs,
                       text.mid(at, faults_.chunkSize)});
    return pieces;
}

void MeterModel::write(int address, int count, const QByteArray &data)
{
    QByteArray bytes;
    // Stops at the count, at a lone last digit or at a pair that is not hexadecimal; the bytes
    // decoded before that are still stored.
    for (qsizetype at = 0; at + 1 < data.size() && bytes.size() < count; at += 2) {
        const int value = hexField(data.mid(at, 2));
        if (value < 0) break;
        bytes.append(static_cast<char>(value));
    }
    SetBytes(address, bytes);

    const int reg = TotalizerRegisterAddress;
    // The two ranges overlap: one byte written at 015F touches the register, one at 0160 does not.
    const bool touchesRegister = address < reg + 4 && address + bytes.size() > reg;
    // The total restarts only when all four bytes are zero after the write; another value is
    // merely stored.
    if (touchesRegister && Value(reg, 4) == 0) {
        totalLitres_ = 0.0;
        showFlow();
    }
}

void MeterModel::SetFlowRate(double litresPerSecond)
{
    // A flag of its own is needed because 0 is a valid fixed rate.
    fixedRate_ = true;
    rate_ = litresPerSecond;
    showFlow();
}

double MeterModel::FlowRate() const
{
    if (fixedRate_) return rate_;
    const double t = elapsedMs_ / 1000.0;
    constexpr double pi = std::numbers::pi;
    // Two swings with periods of 60 and 7 seconds keep the rate between 5.75 and 7.25.
    return 6.5 + 0.6 * std::sin(2 * pi * t / 60.0) + 0.15 * std::sin(2 * pi * t / 7.0);
}

void MeterModel::Advance(int milliseconds)
{
    if (milliseconds <= 0) return;
    // Midpoint rule over the step: close enough for a display.
    elapsedMs_ += milliseconds / 2;
    const double rate = FlowRate();
    // Adds the rest rather than a second half, so odd steps lose nothing: 7 ms go on as 3 and 4.
    elapsedMs_ += milliseconds - milliseconds / 2;
    totalLitres_ += rate * milliseconds / 1000.0;
    showFlow();
}

double MeterModel::displayFactor() const
{
    static constexpr double perSecond[4] = {1, 60, 3600, 86400};
    const int timeBase = Byte(0x0104);
    // With time base 1, 6.5 L/s in litres becomes 390 per minute; a code above 3 counts per
    // second.
    return totalFactor() * (timeBase < 4 ? perSecond[timeBase] : 1);
}

double MeterModel::totalFactor() const
{
    // 998000 gives 0.998 kg per litre. Only the mass units use it; the volume units have fixed
    // factors.
    const double kgPerLitre = Value(0x0170, 4) / 1e6;
    switch (Byte(0x01E4)) {
    case 0: return kgPerLitre * 2.20462;      // LB
    case 1: return kgPerLitre;                // KG
    case 2:
    case 3: return kgPerLitre / 1000.0;       // TON, TONN
    case 4: return 0.0353147;                 // CFT
    case 6: return 0.001;                     // CUM
    case 7: return 0.264172;                  // GAL
    case 8: return Value(0x017C, 4) / 1000.0; // UD
    default: return 1.0;                      // LTR
    }
}

void MeterModel::showFlow()
{
    // Display: five digits, the point placed by DisplayPointCode.
    const int point = Byte(DisplayPointAddress) & 0x07;
    // With point code 2, 390 is multiplied by 100 and shown as the digits 39000. The clamp below
    // holds a flow too large for five digits at 99999.
    const double value = FlowRate() * displayFactor() * std::pow(10.0, 4 - point);
    const qint64 counts = std::clamp<qint64>(std::llround(value), 0, 99999);
    qint64 rest = counts;
    for (int byte : DisplayDigitBytes) {
        const int address = DisplayDigitsAddress + byte;
        // Only the low half of the byte is the digit; the high half is kept. The digit positions
        // leave out 012D and 0130, where two-byte parameters lie between the digits.
        memory_[address] = static_cast<char>((Byte(address) & 0xF0) | (rest % 10));
        rest /= 10;
    }

    // Totalizer: eight digits, least significant first, in units or thousands or
    // millions of them as TotalMultiplierCode says.
    static constexpr double multiplier[3] = {1, 1e3, 1e6};
    const quint32 code = Value(0x0109, 2);
    const double units = totalLitres_ * totalFactor() / (code < 3 ? multiplier[code] : 1);
    // The total rolls over to 0 after 99999999, as eight digits can show no more.
    qint64 total = static_cast<qint64>(std::floor(units)) % 100000000;
    for (int i = 0; i < 8; ++i) {
        // The eight digits fill 0174 to 017B, right up to the parameter at 017C, so a ninth would
        // overwrite it.
        memory_[TotalDigitsAddress + i] = static_cast<char>(total % 10);
        total /= 10;
    }
}
