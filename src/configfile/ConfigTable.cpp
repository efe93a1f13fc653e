#include "configfile/ConfigTable.h"

#include "common/NumberText.h"
#include "device/DeviceEncoding.h"
#include "device/MeterCopy.h"

#include <array>

namespace {

// Where a record's data comes from: the text of one read and the address its first
// character pair stands for.
enum class Source {
    Block,          // ConfigBlockCopy, the 0x50 bytes from 0x0100
    EngUnitCode,    // EngUnitCodeHex
    FluidDensity,   // FluidDensityHex
    UserKFactor,    // UserKFactorHex
    UserEUBlock,    // UserEUBlockHex, the six bytes from 0x01E5
    DataLogPointer, // the configuration copy's pointer, as hexadecimal text
};

struct LayoutRow
{
    Param param;
    Source source;
};

constexpr std::array<LayoutRow, ConfigTable::RecordCount> Layout = {{
    {Param::MeasureInterval, Source::Block},
    {Param::MaxFlow, Source::Block},
    {Param::MinFlow, Source::Block},
    {Param::HighFreqCutoff, Source::Block},
    {Param::LowFreqCutoff, Source::Block},
    {Param::ScaleFactor, Source::Block},
    {Param::ResponseTime, Source::Block},
    {Param::TurbulenceWindow, Source::Block},
    {Param::FluidDensity, Source::FluidDensity},
    {Param::TimeOut, Source::UserEUBlock},
    {Param::DevicePassword, Source::Block},
    {Param::EngUnitCode, Source::EngUnitCode},
    {Param::EUTimeBase, Source::Block},
    {Param::mAOffset, Source::Block},
    {Param::mAScale, Source::Block},
    {Param::UserEUString, Source::UserEUBlock},
    {Param::UserKFactor, Source::UserKFactor},
    {Param::LogInterval, Source::UserEUBlock},
    {Param::DataLogPointer, Source::DataLogPointer},
    {Param::OutputFlags, Source::UserEUBlock},
    {Param::TotalMultiplierCode, Source::Block},
    {Param::Correction1Pct, Source::Block},
    {Param::Correction2Pct, Source::Block},
    {Param::Correction3Pct, Source::Block},
    {Param::AFCorrection, Source::Block},
    {Param::BFCorrection, Source::Block},
}};

// The pointer is a two-byte value: its bit pattern, with one "0" in front of a short
// text (0x0FF gives 0FF, as the table has always shown it).
QString PointerText(qint32 pointer)
{
    return NumberText::HexAddress(pointer & 0xFFFF);
}

QString Data(const MeterCopy &meter, const LayoutRow &row)
{
    const ParameterInfo &info = DeviceParameterMap::Info(row.param);
    QString text;
    int first = info.address; // the address of the text's first byte
    switch (row.source) {
    case Source::Block:
        text = meter.ConfigBlockCopy;
        first = DeviceParameterMap::BlockAddress;
        break;
    case Source::EngUnitCode: text = meter.EngUnitCodeHex; break;
    case Source::FluidDensity: text = meter.FluidDensityHex; break;
    case Source::UserKFactor: text = meter.UserKFactorHex; break;
    case Source::UserEUBlock:
        text = meter.UserEUBlockHex;
        first = DeviceParameterMap::Info(Param::UserEUString).address;
        break;
    case Source::DataLogPointer: return PointerText(meter.Device.DataLogPointer);
    }
    const qsizetype from = 2 * (info.address - first);
    if (text.size() < from + info.HexLength()) return {};
    return text.mid(from, info.HexLength());
}

QString Value(const MeterCopy &meter, Param param)
{
    const DeviceConfig &device = meter.Device;
    switch (param) {
    case Param::UserEUString: return device.UserEUString.left(2);
    case Param::DataLogPointer: return PointerText(device.DataLogPointer);
    case Param::OutputFlags: return NumberText::HexCount(device.OutputFlags & 0xFF);
    default: return QString::number(DeviceParameterMap::Value(device, param));
    }
}

bool IsHex(const QString &text)
{
    // The meter's memory travels as uppercase hexadecimal; its read-back of anything
    // else never matches.
    for (QChar c : text) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'))) return false;
    }
    return true;
}

QString Quoted(const QString &text)
{
    return u'"' + text + u'"';
}

// The value column holds a number the data decodes to, except for the user unit's
// characters and the output flags (the flags the meter reports need not be the byte
// stored at their address).
bool ValueIsNumber(Param param)
{
    return param != Param::UserEUString && param != Param::OutputFlags;
}

// What is wrong with record k, or nothing.
std::optional<QString> Fault(int k, const ConfigTableRecord &record)
{
    const ParameterInfo &info = DeviceParameterMap::Info(Layout[k].param);
    if (record.address.size() != 4 || !IsHex(record.address))
        return QStringLiteral("the address ") + Quoted(record.address) + QStringLiteral(" is not four hexadecimal characters");
    if (record.address != info.AddressText())
        return QStringLiteral("the address ") + record.address + QStringLiteral(" is not ") + info.AddressText();
    if (record.count != info.CountText())
        return QStringLiteral("the count ") + Quoted(record.count) + QStringLiteral(" is not ") + info.CountText();
    if (record.data.isEmpty()) return QStringLiteral("the data is empty");
    if (!IsHex(record.data)) return QStringLiteral("the data ") + Quoted(record.data) + QStringLiteral(" is not hexadecimal");
    if (record.data.size() != info.HexLength())
        return QStringLiteral("the data ") + Quoted(record.data) + QStringLiteral(" has ") + QString::number(record.data.size())
            + QStringLiteral(" characters instead of ") + QString::number(info.HexLength());
    // The value column is what the operator reads; the data is what is written. A
    // table whose two disagree says one thing and does another.
    if (ValueIsNumber(info.id)) {
        const QString stands = ConfigTable::DataValue(k, record.data);
        if (record.value != stands)
            return QStringLiteral("the value ") + Quoted(record.value) + QStringLiteral(" is not ") + stands
                + QStringLiteral(", the value of its data ") + record.data;
    }
    if (record.number.trimmed() != QString::number(k))
        return QStringLiteral("the number field ") + Quoted(record.number) + QStringLiteral(" is not ") + QString::number(k);
    return std::nullopt;
}

const QString Refused = QStringLiteral("EEPROM Table cannot be uploaded!\r Nothing has been written.\r ");

} // namespace

Param ConfigTable::LayoutParam(int k)
{
    return Layout.at(k).param;
}

QString ConfigTable::NumberField(int k)
{
    return QString::number(k).leftJustified(3, u' ');
}

QList<ConfigTableRecord> ConfigTable::Build(const MeterCopy &meter)
{
    QList<ConfigTableRecord> records;
    for (int k = 0; k < RecordCount; ++k) {
        const LayoutRow &row = Layout[k];
        const ParameterInfo &info = DeviceParameterMap::Info(row.param);
        records.append({NumberField(k), info.AddressText(), info.CountText(), Data(meter, row), Value(meter, row.param)});
    }
    return records;
}

QString ConfigTable::DataValue(int k, const QString &data)
{
    if (data.isEmpty()) return {};
    const ParameterInfo &info = DeviceParameterMap::Info(Layout.at(k).param);
    switch (info.id) {
    case Param::UserEUString: return DeviceEncoding::DecodeCharacters(data, info.bytes).left(2);
    case Param::DataLogPointer: return PointerText(DeviceEncoding::DecodeInteger(data, info.bytes));
    case Param::OutputFlags: return NumberText::HexCount(DeviceEncoding::DecodeInteger(data, info.bytes) & 0xFF);
    default: return QString::number(DeviceEncoding::DecodeInteger(data, info.bytes));
    }
}

QString ConfigTable::DisplayLine(const ConfigTableRecord &record, const QString &gap)
{
    return record.number + gap + record.address + gap + record.count + gap + record.data + gap + record.value + u'\r';
}

std::optional<QString> ConfigTable::UploadRefusal(const QList<ConfigTableRecord> &records, bool lastCutShort)
{
    const auto refusal = [](int k, const QString &fault) {
        return Refused + QStringLiteral("Record ") + QString::number(k) + fault + u'.';
    };
    for (int k = 0; k < RecordCount; ++k) {
        if (k >= records.size())
            return refusal(k, QStringLiteral(" is missing: the file holds ") + QString::number(records.size())
                                  + QStringLiteral(" records"));
        if (const std::optional<QString> fault = Fault(k, records[k])) return refusal(k, QStringLiteral(": ") + *fault);
        // Its fields may look whole and still be the start of longer ones.
        if (lastCutShort && k == records.size() - 1)
            return refusal(k, QStringLiteral(" is cut short: the file ends inside it"));
    }
    if (records.size() > RecordCount)
        return refusal(RecordCount, QStringLiteral(" is one too many: a table holds records 0 to ")
                                        + QString::number(RecordCount - 1));
    return std::nullopt;
}
