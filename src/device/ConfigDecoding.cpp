#include "device/ConfigDecoding.h"

#include "device/DeviceEncoding.h"

namespace {

// The text of byte i (0-based) of a reply; shorter or empty when the reply ends early.
QString ByteText(const QString &reply, int i)
{
    return reply.mid(2 * i, 2);
}

// The buffer byte of each display digit, d1 first.
constexpr std::array<int, 5> DisplayDigitBytes{9, 8, 5, 1, 0};

} // namespace

void DecodeConfigBlock(const QString &blockText, DeviceConfig &config)
{
    for (const ParameterInfo &info : DeviceParameterMap::All()) {
        if (!info.DecodedFromBlock() || !info.IsInteger()) continue;
        const int start = 2 * (info.address - DeviceParameterMap::BlockAddress);
        const QString field = blockText.mid(start, info.HexLength());
        DeviceParameterMap::SetValue(config, info.id,
                                     DeviceEncoding::DecodeInteger(field, info.bytes));
    }
}

qint32 DecodeSingleRead(Param id, const QString &reply)
{
    return DeviceEncoding::DecodeInteger(reply, DeviceParameterMap::Info(id).bytes);
}

QString DecodeTotalDigits(const QString &reply)
{
    const int digits = DeviceParameterMap::Info(Param::TotalDigits).bytes;
    QString text;
    text.reserve(digits);
    // The byte at the lowest address is the least significant digit.
    for (int k = digits - 1; k >= 0; --k)
        text.append(QChar(u'0' + DeviceEncoding::DigitOfByte(ByteText(reply, k))));
    return text;
}

void DecodeUserUnitBlock(const QString &reply, DeviceConfig &config)
{
    // Offsets within the read follow from the addresses in the map.
    const int base = DeviceParameterMap::Info(Param::UserEUString).address;
    const auto field = [&](Param id) {
        const ParameterInfo &info = DeviceParameterMap::Info(id);
        return reply.mid(2 * (info.address - base), info.HexLength());
    };
    config.UserEUString = DeviceEncoding::DecodeCharacters(
        field(Param::UserEUString), DeviceParameterMap::Info(Param::UserEUString).bytes);
    for (Param id : {Param::LogInterval, Param::TimeOut, Param::OutputFlags})
        DeviceParameterMap::SetValue(config, id, DecodeSingleRead(id, field(id)));
}

std::array<qint16, 5> DecodeDisplayDigits(const QString &reply)
{
    std::array<qint16, 5> digits{};
    for (int i = 0; i < 5; ++i)
        digits[i] = static_cast<qint16>(
            DeviceEncoding::DigitOfByte(ByteText(reply, DisplayDigitBytes[i])));
    return digits;
}
