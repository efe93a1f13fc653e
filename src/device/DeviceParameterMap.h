#pragma once
// The one table of the meter's configuration parameters: where each lives in meter
// memory, how it is encoded, how it is read and written, and, for the parameters the
// Device Properties dialog edits, the control, captions, box length, accepted range and
// the range text reported for a value outside it. Every other part of the program takes
// addresses, byte counts and ranges from here instead of repeating the numbers.

#include "device/DeviceConfig.h"

#include <QLatin1String>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <array>
#include <limits>
#include <optional>

// One entry per parameter, in ascending address order.
enum class Param {
    LogIntervalCopy,      // 0x0008
    OutputFlagsCopy,      // 0x0026
    MeasureIntervalCopy,  // 0x0030
    MeasureInterval,      // 0x0100
    mAScale,              // 0x0101
    ResponseTime,         // 0x0103
    EUTimeBase,           // 0x0104
    MaxFlow,              // 0x0105
    TotalMultiplierCode,  // 0x0109
    Correction1Pct,       // 0x010C
    MinFlow,              // 0x010D
    Correction2Pct,       // 0x0111
    Correction3Pct,       // 0x0116
    ScaleFactor,          // 0x0118
    DisplayDigits,        // 0x012A
    AFCorrection,         // 0x012D
    BFCorrection,         // 0x0130
    HighFreqCutoff,       // 0x0134
    DevicePassword,       // 0x0138
    mAOffset,             // 0x013A
    TurbulenceWindow,     // 0x014C
    LowFreqCutoff,        // 0x014D
    DisplayPointCode,     // 0x014F
    TotalizerRegister,    // 0x015C
    FluidDensity,         // 0x0170
    TotalDigits,          // 0x0174
    UserKFactor,          // 0x017C
    EngUnitCode,          // 0x01E4
    UserEUString,         // 0x01E5
    LogInterval,          // 0x01E8
    TimeOut,              // 0x01E9
    OutputFlags,          // 0x01EA
    DataLogPointer,       // 0x01FE
};
inline constexpr int ParamCount = static_cast<int>(Param::DataLogPointer) + 1;

// How the bytes of a parameter carry its value.
enum class Encoding {
    UnsignedInteger, // most significant byte first
    Digit,           // one decimal digit per byte, in the byte's low four bits
    Character,       // one 8-bit character code per byte
    BitField,        // OutputFlags
};

// How the program reads a parameter from the meter.
enum class ReadBy {
    Never,
    Block,          // decoded from the 0x50-byte read of 0x0100
    Single,         // a read command of its own
    BlockAndSingle, // decoded from the block and refreshed by a read of its own
};

// Who writes a parameter to the meter.
enum class WrittenBy {
    Never,
    Dialog,         // the Device Properties dialog, on a confirmed edit
    DialogCopy,     // the dialog, right after the parameter it copies
    TotalizerReset, // the totalizer reset of the Device Properties dialog
};

// Where the program keeps the value.
enum class Storage {
    None,   // written only; no field of its own
    Int16,  // a qint16 field of DeviceConfig
    Int32,  // a qint32 field of DeviceConfig
    Text,   // UserEUString
    Digits, // DisplayDigits (five digits) or TotalText (eight digit characters)
};

enum class DialogPage { General, Miscellaneous, Linearizer };

// What a dialog control lets the operator enter.
enum class EntryKind {
    Digits,        // decimal digits only
    DecimalNumber, // digits and a decimal point (Maximum Flow in TenthsMode)
    HexDigits,     // exactly four hexadecimal digits (Data Log Pointer)
    AnyCharacters, // the two-character user unit text
    ListIndex,     // a drop-down list; the value is the selected index
};

// An accepted range in the field's display unit. lessThan names the parameter whose
// dialog box must hold a larger number than this one (the minimum flow must stay below
// the box of the maximum flow, the low cut-off below the box of the high cut-off).
struct ValueRange
{
    double min = 0;
    double max = std::numeric_limits<double>::infinity();
    bool minExclusive = false;
    bool maxExclusive = false;
    std::optional<Param> lessThan;

    // otherBoxValue is the number in the lessThan parameter's box; it is ignored when
    // lessThan is not set.
    constexpr bool Accepts(double value, double otherBoxValue = 0) const
    {
        if (minExclusive ? value <= min : value < min) return false;
        if (maxExclusive ? value >= max : value > max) return false;
        if (lessThan && !(value < otherBoxValue)) return false;
        return true;
    }
};

// The dialog control of a parameter.
struct DialogField
{
    QLatin1String control;      // "txtMaxFlow", "cboEUnit", ...
    DialogPage page = DialogPage::General;
    QLatin1String frame;        // the frame around the control; empty when none
    QLatin1String caption;      // the label left of the box; empty for lists
    QLatin1String rightCaption; // the label right of the box; empty for lists
    EntryKind entry = EntryKind::Digits;
    int maxLength = 0;          // characters the box holds; for lists the entry count
    std::optional<ValueRange> range; // none for the user unit text
    QLatin1String rangeText;    // reported for a value outside the range; empty when none
};

struct ParameterInfo
{
    Param id;
    QLatin1String fieldName; // the DeviceConfig field (or, for write-only ones, its name)
    int address = 0;
    int bytes = 0;
    Encoding encoding = Encoding::UnsignedInteger;
    ReadBy read = ReadBy::Never;
    WrittenBy written = WrittenBy::Never;
    Storage storage = Storage::None;
    qint16 DeviceConfig::*int16Field = nullptr;
    qint32 DeviceConfig::*int32Field = nullptr;
    std::optional<Param> copyOf;            // for the write-only copies
    const DialogField *dialog = nullptr;      // null when the dialog does not edit it
    const DialogField *tenthsDialog = nullptr; // the TenthsMode variant, where it differs

    // The address as it goes into a command: four uppercase hexadecimal digits ("0105").
    QString AddressText() const;
    // The byte count as it goes into a command: two uppercase hexadecimal digits ("04").
    QString CountText() const;
    // Characters of the field's payload: two per byte.
    int HexLength() const { return 2 * bytes; }
    bool IsInteger() const { return int16Field || int32Field; }
    bool DecodedFromBlock() const { return read == ReadBy::Block || read == ReadBy::BlockAndSingle; }
};

// One option group of the Device Properties dialog showing one bit of OutputFlags.
struct OutputFlagOption
{
    int bit;                    // value of the bit: 1 or 2
    DialogPage page;            // the page the group stands on
    QLatin1String control;      // "optPulse", "optEnable"
    QLatin1String frame;        // "Pulse Output", "Error Messages"
    QLatin1String clearedText;  // the option meaning 0
    QLatin1String setText;      // the option meaning 1
};

// A framed panel of the dialog that shows no single parameter's box.
struct DialogFrame
{
    DialogPage page;
    QLatin1String caption;
};

class DeviceParameterMap
{
public:
    // First address of the configuration block and its size in bytes.
    static constexpr int BlockAddress = 0x0100;
    static constexpr int BlockBytes = 0x50;

    static const ParameterInfo &Info(Param id);
    static const std::array<ParameterInfo, ParamCount> &All();

    // The dialog control of a parameter in the given mode; null when it has none.
    static const DialogField *Dialog(Param id, bool tenthsMode);

    // The write-only copy the dialog writes right after this parameter, if any.
    static std::optional<Param> CopyWrittenAfter(Param id);

    // The two option groups showing OutputFlags bits 0 and 1.
    static const std::array<OutputFlagOption, 2> &OutputFlagOptions();

    // The dialog's pages in the order of their tabs, each tab's caption, and the
    // controls in reading order: the text boxes page by page (also the order OK
    // commits them in), the unit and time-base lists, the totalizer's frame.
    static const std::array<DialogPage, 3> &DialogPages();
    static QLatin1String PageCaption(DialogPage page);
    static const QList<Param> &DialogBoxes();
    static const QList<Param> &DialogLists();
    static const DialogFrame &TotalizerFrame();

    // Typed access to the integer parameters kept in DeviceConfig. Value gives 0 and
    // SetValue returns false (changing nothing) for any other parameter. A 16-bit field
    // keeps the low 16 bits of the value.
    static qint32 Value(const DeviceConfig &config, Param id);
    static bool SetValue(DeviceConfig &config, Param id, qint32 value);
};

// The AFCorrection value that makes MaxFlow count tenths of a litre per second.
inline constexpr qint16 TenthsModeAFCorrection = 202;

// True when MaxFlow counts tenths of a litre per second.
inline bool TenthsMode(const DeviceConfig &config)
{
    return config.AFCorrection == TenthsModeAFCorrection;
}
