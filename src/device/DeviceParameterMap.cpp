/*
 * Holds the meter's parameters as one constant table and answers lookups on it. The dialog fields
 * come first, because the table rows point at them; small builder functions then fill in the rows,
 * and a compile-time check ties each row's position to its enum value. Info relies on that check
 * to use a Param directly as an index, and Dialog, Value and SetValue go through Info. The table
 * needs no set-up call, and references to it stay valid for the whole run. The configuration
 * values themselves live in the caller's DeviceConfig, reached through the rows' member pointers.
 */
#include "device/DeviceParameterMap.h"

#include "common/NumberText.h"

namespace {

using L = QLatin1String;
// No number is greater than infinity, so a range with this maximum never refuses a value for being
// too large; its upper limit comes from lessThan.
constexpr double Unbounded = std::numeric_limits<double>::infinity();

// Both ends belong to the range, so Between(1, 255) accepts 1 and 255 and refuses 0 and 256. No
// other box is consulted.
constexpr ValueRange Between(double min, double max) { return ValueRange{min, max, false, false, std::nullopt}; }

// A numeric text box of the dialog.
constexpr DialogField Box(const char *control, DialogPage page, const char *caption,
                          const char *rightCaption, int maxLength, ValueRange range,
                          const char *rangeText)
{
    // The frame stays empty, so DialogValues::Name builds the name from the caption. QLatin1String
    // keeps only a pointer to the characters, so the arguments must be string literals or live as
    // long.
    return DialogField{L(control), page, L(""), L(caption), L(rightCaption),
                       EntryKind::Digits, maxLength, range, L(rangeText)};
}

// --- General page ---
constexpr DialogField MeasureIntervalBox = Box("txtMeasureInter", DialogPage::General,
    "Measurement Interval:", "x 20 ms", 3, Between(1, 255), " permissible range [1-255]");
constexpr DialogField MaxFlowBox = Box("txtMaxFlow", DialogPage::General,
    "Maximum  Flow:", "Liters/sec", 7, Between(1, 5000000), " permissible range [1-5000000]");
// In TenthsMode the box takes a decimal point, holds two characters more, and accepts
// anything above 0 that still rounds to at most 50,000,000 tenths.
constexpr DialogField MaxFlowTenthsBox{L("txtMaxFlow"), DialogPage::General, L(""),
    L("Maximum  Flow:"), L("Liters/sec"), EntryKind::DecimalNumber, 9,
    ValueRange{0, 5000000.1, true, true, std::nullopt}, L(" permissible range [0.1-5000000.0]")};
// The upper limit is whatever the maximum flow box holds: with 500 there, 499 is accepted and 500
// is not. The caller has to pass that number to Accepts, since the default of 0 would refuse every
// value here.
constexpr DialogField MinFlowBox = Box("txtMinFlow", DialogPage::General,
    "Minimum Flow: ", "Liters/sec", 6, ValueRange{0, Unbounded, false, false, Param::MaxFlow},
    " permissible range [0-999999]");
constexpr DialogField HighFreqCutoffBox = Box("txtHighFcut", DialogPage::General,
    "High Frequensy Cutoff : ", "Hz", 4, Between(1, 9999), " permissible range [1-9999]");
// Works like the minimum flow: with 100 in the high cut-off box, 99 is accepted and 100 refused.
// The four-character box keeps the entry at 9999 or less.
constexpr DialogField LowFreqCutoffBox = Box("txtLowFcut", DialogPage::General,
    "Low Frequensy Cutoff : ", "Hz", 4,
    ValueRange{0, Unbounded, false, false, Param::HighFreqCutoff}, " permissible range [0-9999]");
// The upper limit has nine digits, which fills the box exactly and still fits the qint32 field,
// whose maximum is 2147483647.
constexpr DialogField ScaleFactorBox = Box("txtScaleFactor", DialogPage::General,
    "Scaling Factor:  ", "x 0.001 Pulses/L/Sec", 9, Between(1, 999999000),
    " permissible range [1-999999000]");
constexpr DialogField ResponseTimeBox = Box("txtResponseTime", DialogPage::General,
    "Response Time:", "[0-10]", 2, Between(0, 10), " permissible range [0-10]");
constexpr DialogField TurbulenceWindowBox = Box("txtTurbWindow", DialogPage::General,
    "Turbulence Window:", "%", 3, Between(0, 100), " permissible range [0-100]");
constexpr DialogField FluidDensityBox = Box("txtFluDensity", DialogPage::General,
    "Fluid Density: ", "x 0.001 g/L", 7, Between(1, 9999999), " permissible range [1-9999999]");
constexpr DialogField TimeOutBox = Box("txtTimeOut", DialogPage::General,
    "Time Out:", "Sec", 2, Between(0, 255), " permissible range [0-255]");
constexpr DialogField PasswordBox = Box("txtPassword", DialogPage::General,
    "Password: ", "Three digits only", 3, Between(1, 999), " permissible range [1-999]");
// A list has its text in the frame and none in the caption, and Name falls back on the frame for
// that reason. The 9 counts the entries, so the valid indexes run from 0 to 8; the two numbers
// must change together.
constexpr DialogField EngUnitList{L("cboEUnit"), DialogPage::General, L("&Engineering Units"),
    L(""), L(""), EntryKind::ListIndex, 9, Between(0, 8), L(" permissible range [0-8]")};
constexpr DialogField TimeBaseList{L("cboEUTimeBase"), DialogPage::General, L("EU Time Base"),
    L(""), L(""), EntryKind::ListIndex, 4, Between(0, 3), L(" permissible range [0-3]")};

// --- Miscellaneous page ---
constexpr DialogField mAOffsetBox = Box("txtmAOffset", DialogPage::Miscellaneous,
    "4-20 mA Offset:", "Counts", 4, Between(0, 4095), " permissible range [0-4095]");
constexpr DialogField mAScaleBox = Box("txtmAScale", DialogPage::Miscellaneous,
    "4-20 mA Scale:", "Counts", 4, Between(0, 4095), " permissible range [0-4095]");
// Without a range there is nothing to compare and no range text to report. The box holds two
// characters but the table row has three bytes, so EncodeCharacters fills at least the last one
// with 00.
constexpr DialogField UserEUBox{L("txtUDEUString"), DialogPage::Miscellaneous, L(""),
    L("User Defined EU:"), L("(two characters)"), EntryKind::AnyCharacters, 2, std::nullopt, L("")};
constexpr DialogField UserKFactorBox = Box("txtUDKfactor", DialogPage::Miscellaneous,
    "User Defined EU K-Factor", "x 0.001 (Unit/L)", 8, Between(1, 999999000),
    " permissible range [1-999999000]");
constexpr DialogField LogIntervalBox = Box("txtLogInterval", DialogPage::Miscellaneous,
    "Data Log Interval:", "Min", 3, Between(1, 255), " permissible range [1-255]");
// Accepts compares numbers, so the four hexadecimal digits have to be converted first; the limits
// are 512 and 32767 in decimal.
constexpr DialogField DataPointerBox{L("txtDataPointer"), DialogPage::Miscellaneous, L(""),
    L("Data Log Pointer:"), L("(0200h - 7999h)"), EntryKind::HexDigits, 4,
    Between(0x0200, 0x7FFF), L(" permissible range [200h-7FFFh]")};

// --- Linearizer page ---
constexpr DialogField Correction1Box = Box("txt1Percent", DialogPage::Linearizer,
    "1% Correction: ", "[0-100]", 3, Between(0, 100), " permissible range [0-100]");
constexpr DialogField Correction2Box = Box("txt2Percent", DialogPage::Linearizer,
    "2% Correction", "[0-100]", 3, Between(0, 100), " permissible range [0-100]");
constexpr DialogField Correction3Box = Box("txt3Percent", DialogPage::Linearizer,
    "3% Correction", "[0-100]", 3, Between(0, 100), " permissible range [0-100]");
constexpr DialogField AFCorrectionBox = Box("txtAFCor", DialogPage::Linearizer,
    "AF Correction", "[0-9999]", 4, Between(0, 9999), " permissible range [0-9999]");
constexpr DialogField BFCorrectionBox = Box("txtBFCor", DialogPage::Linearizer,
    "BF Correction", "[0-9999]", 4, Between(0, 9999), " permissible range [0-9999]");

constexpr ParameterInfo Int16Param(Param id, const char *name, int address, int bytes,
                                   Encoding encoding, ReadBy read, WrittenBy written,
                                   qint16 DeviceConfig::*field, const DialogField *dialog)
{
    // Only int16Field is set; Value and SetValue pick the field by whichever member pointer is not
    // null. One-byte parameters use this form too. The last null means that the same control
    // serves with and without TenthsMode.
    return ParameterInfo{id, L(name), address, bytes, encoding, read, written,
                         Storage::Int16, field, nullptr, std::nullopt, dialog, nullptr};
}

constexpr ParameterInfo Int32Param(Param id, const char *name, int address, int bytes,
                                   ReadBy read, qint32 DeviceConfig::*field,
                                   const DialogField *dialog, const DialogField *tenths = nullptr)
{
    // Encoding and writer are fixed here, so a 32-bit parameter that the dialog does not write
    // needs a row of its own. When tenths is left out, Dialog returns the ordinary control in both
    // modes.
    return ParameterInfo{id, L(name), address, bytes, Encoding::UnsignedInteger, read,
                         WrittenBy::Dialog, Storage::Int32, nullptr, field, std::nullopt,
                         dialog, tenths};
}

// A byte the dialog writes right after the parameter it copies; never read back.
constexpr ParameterInfo CopyParam(Param id, const char *name, int address, Encoding encoding,
                                  Param original)
{
    // A copy has no member pointer, so Value gives 0 for it; the value to write has to be taken
    // from the original parameter. Setting copyOf is what lets CopyWrittenAfter find the row.
    return ParameterInfo{id, L(name), address, 1, encoding, ReadBy::Never,
                         WrittenBy::DialogCopy, Storage::None, nullptr, nullptr, original,
                         nullptr, nullptr};
}

constexpr ParameterInfo DigitParam(Param id, const char *name, int address, int bytes)
{
    // Both member pointers are null, so Value and SetValue cannot reach the digits.
    return ParameterInfo{id, L(name), address, bytes, Encoding::Digit, ReadBy::Single,
                         WrittenBy::Never, Storage::Digits, nullptr, nullptr, std::nullopt,
                         nullptr, nullptr};
}

constexpr auto UInt = Encoding::UnsignedInteger;
constexpr auto Block = ReadBy::Block;
constexpr auto Single = ReadBy::Single;
constexpr auto ByDialog = WrittenBy::Dialog;
using C = DeviceConfig;

// A row's position must equal its enum value, so a new parameter needs its enumerator and its row
// at the same place in address order. ParamCount is derived from DataLogPointer and has to be
// adapted if another enumerator becomes the last. Rows read by Block must lie wholly within 0x0100
// to 0x014F: DisplayPointCode, at offset 0x4F, is the last of the 0x50 bytes. With two characters
// per byte, MaxFlow at offset 5 starts at character 10 of the block's payload and takes 8
// characters.
constexpr std::array<ParameterInfo, ParamCount> Table{{
    CopyParam(Param::LogIntervalCopy, "LogIntervalCopy", 0x0008, UInt, Param::LogInterval),
    CopyParam(Param::OutputFlagsCopy, "OutputFlagsCopy", 0x0026, Encoding::BitField, Param::OutputFlags),
    CopyParam(Param::MeasureIntervalCopy, "MeasureIntervalCopy", 0x0030, UInt, Param::MeasureInterval),
    Int16Param(Param::MeasureInterval, "MeasureInterval", 0x0100, 1, UInt, Block, ByDialog, &C::MeasureInterval, &MeasureIntervalBox),
    Int16Param(Param::mAScale, "mAScale", 0x0101, 2, UInt, Block, ByDialog, &C::mAScale, &mAScaleBox),
    Int16Param(Param::ResponseTime, "ResponseTime", 0x0103, 1, UInt, Block, ByDialog, &C::ResponseTime, &ResponseTimeBox),
    Int16Param(Param::EUTimeBase, "EUTimeBase", 0x0104, 1, UInt, Block, ByDialog, &C::EUTimeBase, &TimeBaseList),
    Int32Param(Param::MaxFlow, "MaxFlow", 0x0105, 4, Block, &C::MaxFlow, &MaxFlowBox, &MaxFlowTenthsBox),
    Int16Param(Param::TotalMultiplierCode, "TotalMultiplierCode", 0x0109, 2, UInt, ReadBy::BlockAndSingle, WrittenBy::TotalizerReset, &C::TotalMultiplierCode, nullptr),
    Int16Param(Param::Correction1Pct, "Correction1Pct", 0x010C, 1, UInt, Block, ByDialog, &C::Correction1Pct, &Correction1Box),
    Int32Param(Param::MinFlow, "MinFlow", 0x010D, 4, Block, &C::MinFlow, &MinFlowBox),
    Int16Param(Param::Correction2Pct, "Correction2Pct", 0x0111, 1, UInt, Block, ByDialog, &C::Correction2Pct, &Correction2Box),
    Int16Param(Param::Correction3Pct, "Correction3Pct", 0x0116, 1, UInt, Block, ByDialog, &C::Correction3Pct, &Correction3Box),
    Int32Param(Param::ScaleFactor, "ScaleFactor", 0x0118, 4, Block, &C::ScaleFactor, &ScaleFactorBox),
    // Inside the block, but only the live update's own read of it is used.
    DigitParam(Param::DisplayDigits, "DisplayDigits", 0x012A, 10),
    Int16Param(Param::AFCorrection, "AFCorrection", 0x012D, 2, UInt, Block, ByDialog, &C::AFCorrection, &AFCorrectionBox),
    Int16Param(Param::BFCorrection, "BFCorrection", 0x0130, 2, UInt, Block, ByDialog, &C::BFCorrection, &BFCorrectionBox),
    Int16Param(Param::HighFreqCutoff, "HighFreqCutoff", 0x0134, 2, UInt, Block, ByDialog, &C::HighFreqCutoff, &HighFreqCutoffBox),
    Int16Param(Param::DevicePassword, "DevicePassword", 0x0138, 2, UInt, Block, ByDialog, &C::DevicePassword, &PasswordBox),
    Int16Param(Param::mAOffset, "mAOffset", 0x013A, 2, UInt, Block, ByDialog, &C::mAOffset, &mAOffsetBox),
    Int16Param(Param::TurbulenceWindow, "TurbulenceWindow", 0x014C, 1, UInt, Block, ByDialog, &C::TurbulenceWindow, &TurbulenceWindowBox),
    Int16Param(Param::LowFreqCutoff, "LowFreqCutoff", 0x014D, 2, UInt, Block, ByDialog, &C::LowFreqCutoff, &LowFreqCutoffBox),
    // Decoded with the block; the live update reads it afresh before each use.
    Int16Param(Param::DisplayPointCode, "DisplayPointCode", 0x014F, 1, UInt, ReadBy::BlockAndSingle, WrittenBy::Never, &C::DisplayPointCode, nullptr),
    ParameterInfo{Param::TotalizerRegister, L("TotalizerRegister"), 0x015C, 4, UInt, ReadBy::Never,
                  WrittenBy::TotalizerReset, Storage::None, nullptr, nullptr, std::nullopt, nullptr, nullptr},
    Int32Param(Param::FluidDensity, "FluidDensity", 0x0170, 4, Single, &C::FluidDensity, &FluidDensityBox),
    // Kept as the eight-character TotalText, most significant digit first.
    DigitParam(Param::TotalDigits, "TotalDigits", 0x0174, 8),
    Int32Param(Param::UserKFactor, "UserKFactor", 0x017C, 4, Single, &C::UserKFactor, &UserKFactorBox),
    Int16Param(Param::EngUnitCode, "EngUnitCode", 0x01E4, 1, UInt, Single, ByDialog, &C::EngUnitCode, &EngUnitList),
    ParameterInfo{Param::UserEUString, L("UserEUString"), 0x01E5, 3, Encoding::Character, Single,
                  ByDialog, Storage::Text, nullptr, nullptr, std::nullopt, &UserEUBox, nullptr},
    Int16Param(Param::LogInterval, "LogInterval", 0x01E8, 1, UInt, Single, ByDialog, &C::LogInterval, &LogIntervalBox),
    Int16Param(Param::TimeOut, "TimeOut", 0x01E9, 1, UInt, Single, ByDialog, &C::TimeOut, &TimeOutBox),
    // Edited through the two option groups of OutputFlagOptions().
    Int16Param(Param::OutputFlags, "OutputFlags", 0x01EA, 1, Encoding::BitField, Single, ByDialog, &C::OutputFlags, nullptr),
    // Two bytes on the meter, a 32-bit field in the program.
    Int32Param(Param::DataLogPointer, "DataLogPointer", 0x01FE, 2, Single, &C::DataLogPointer, &DataPointerBox),
}};

// Runs at compile time. A forgotten row is caught as well: the array would be filled up with a
// zeroed entry at the end, whose id 0 does not match its position.
constexpr bool RowsInEnumOrder()
{
    for (int i = 0; i < ParamCount; ++i) {
        if (static_cast<int>(Table[i].id) != i) return false;
        // The test i > 0 keeps the first row from being compared with an entry before the array.
        // Equal addresses fail too, so no two parameters can start at the same byte.
        if (i > 0 && Table[i].address <= Table[i - 1].address) return false;
    }
    return true;
}
static_assert(RowsInEnumOrder(), "one row per Param, in enum and address order");

// The bit values match the OutputFlag enumerators, and the text for a cleared bit comes before the
// text for a set one. Flags of 2 therefore mean Sensor and Disabled: a set second bit switches the
// messages off.
constexpr std::array<OutputFlagOption, 2> FlagOptions{{
    {0x01, DialogPage::Miscellaneous, L("optPulse"), L("Pulse Output"), L("Sensor"), L("M Interval")},
    {0x02, DialogPage::Miscellaneous, L("optEnable"), L("Error Messages"), L("Enabled"), L("Disabled")},
}};

constexpr std::array<DialogPage, 3> Pages{DialogPage::General, DialogPage::Miscellaneous, DialogPage::Linearizer};
constexpr DialogFrame Totalizer{DialogPage::Miscellaneous, L("Totalizer Reading")};

} // namespace

QString ParameterInfo::AddressText() const
{
    return NumberText::HexPad(address, 2);
}

QString ParameterInfo::CountText() const
{
    // One byte is enough for counts up to 255; the largest in the table is 10, sent as 0A.
    return NumberText::HexPad(bytes, 1);
}

const ParameterInfo &DeviceParameterMap::Info(Param id)
{
    // The index is not checked, so id must be one of the enumerators; a number cast to Param from
    // elsewhere has to be tested against ParamCount first.
    return Table[static_cast<int>(id)];
}

const std::array<ParameterInfo, ParamCount> &DeviceParameterMap::All()
{
    return Table;
}

const DialogField *DeviceParameterMap::Dialog(Param id, bool tenthsMode)
{
    const ParameterInfo &info = Info(id);
    // Needs both the mode and a tenths control in the row. MaxFlow gets its nine-character decimal
    // box in TenthsMode, while MinFlow keeps the same box; a parameter without a control, such as
    // TotalizerRegister, gives null.
    return tenthsMode && info.tenthsDialog ? info.tenthsDialog : info.dialog;
}

std::optional<Param> DeviceParameterMap::CopyWrittenAfter(Param id)
{
    for (const ParameterInfo &info : Table) {
        // An empty copyOf never equals a Param, so ordinary rows are passed over. LogInterval, for
        // example, finds LogIntervalCopy. The search stops at the first match, so a parameter can
        // have only one copy.
        if (info.copyOf == id) return info.id;
    }
    return std::nullopt;
}

const std::array<OutputFlagOption, 2> &DeviceParameterMap::OutputFlagOptions()
{
    return FlagOptions;
}

const std::array<DialogPage, 3> &DeviceParameterMap::DialogPages()
{
    return Pages;
}

QLatin1String DeviceParameterMap::PageCaption(DialogPage page)
{
    // There is no default case, so compilers that check enum switches can warn when a new page has
    // no caption. The return at the end serves only values outside the enum.
    switch (page) {
    case DialogPage::General: return L("General...");
    case DialogPage::Miscellaneous: return L("Miscellaneous...");
    case DialogPage::Linearizer: return L("Linearizer...");
    }
    return L("");
}

const QList<Param> &DeviceParameterMap::DialogBoxes()
{
    // Built on the first call and shared by all later ones. MaxFlow stands before MinFlow and
    // HighFreqCutoff before LowFreqCutoff, so each limiting box precedes the one that must stay
    // below it; keep that in mind when reordering. OutputFlags is absent because option groups
    // edit it.
    static const QList<Param> boxes = {
        // General
        Param::MeasureInterval, Param::MaxFlow, Param::MinFlow, Param::HighFreqCutoff, Param::LowFreqCutoff,
        Param::ScaleFactor, Param::ResponseTime, Param::TurbulenceWindow, Param::FluidDensity, Param::TimeOut,
        Param::DevicePassword,
        // Miscellaneous
        Param::mAOffset, Param::mAScale, Param::UserEUString, Param::UserKFactor, Param::LogInterval,
        Param::DataLogPointer,
        // Linearizer
        Param::Correction1Pct, Param::Correction2Pct, Param::Correction3Pct, Param::AFCorrection,
        Param::BFCorrection,
    };
    return boxes;
}

const QList<Param> &DeviceParameterMap::DialogLists()
{
    // DialogValues::Text names these two parameters itself to show list texts, so a further list
    // needs a case there as well.
    static const QList<Param> lists = {Param::EngUnitCode, Param::EUTimeBase};
    return lists;
}

const DialogFrame &DeviceParameterMap::TotalizerFrame()
{
    return Totalizer;
}

qint32 DeviceParameterMap::Value(const DeviceConfig &config, Param id)
{
    const ParameterInfo &info = Info(id);
    // At most one of the two pointers is set in a row. A result of 0 can be a stored zero or a
    // parameter without an integer field; IsInteger tells them apart. A 16-bit field is widened
    // with its sign.
    if (info.int16Field) return config.*info.int16Field;
    if (info.int32Field) return config.*info.int32Field;
    return 0;
}

bool DeviceParameterMap::SetValue(DeviceConfig &config, Param id, qint32 value)
{
    const ParameterInfo &info = Info(id);
    if (info.int16Field) {
        // No range is tested here, so the caller must check the value first: 40000 would be stored
        // as -25536, and the function would still return true.
        config.*info.int16Field = static_cast<qint16>(value);
        return true;
    }
    if (info.int32Field) {
        config.*info.int32Field = value;
        return true;
    }
    return false;
}
