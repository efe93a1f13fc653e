#pragma once
// Turns the data parts of the synchronisation and live-update reads into DeviceConfig
// values. Each function takes the reply as it came; a reply shorter than expected
// decodes what it holds and reads the missing characters as nothing (a field with no
// characters at all becomes 0, a missing digit 0, a missing character code 0).

#include "device/DeviceConfig.h"
#include "device/DeviceParameterMap.h"

#include <QString>
#include <array>

// Sets every field the parameter map marks as decoded from the block (including
// TotalMultiplierCode and DisplayPointCode) from the 160-character reply of the
// 0x50-byte read at 0x0100: the field at address A starts at character
// 2 x (A - 0x0100) + 1, counting from 1.
void DecodeConfigBlock(const QString &blockText, DeviceConfig &config);

// The integer value of a single read of one parameter (the reply's first
// 2 x bytes characters).
qint32 DecodeSingleRead(Param id, const QString &reply);

// The 8-byte read at 0x0174 as TotalText: eight digits, most significant first
// (05 04 03 02 00 00 00 00 gives 00002345).
QString DecodeTotalDigits(const QString &reply);

// The 6-byte read at 0x01E5: UserEUString (three characters, the third normally code
// 0), LogInterval, TimeOut and OutputFlags.
void DecodeUserUnitBlock(const QString &reply, DeviceConfig &config);

// The five display digits, d1 (most significant) first, from the 10-byte read at
// 0x012A: bytes 9, 8, 5, 1 and 0 of the buffer carry d1 to d5.
std::array<qint16, 5> DecodeDisplayDigits(const QString &reply);
