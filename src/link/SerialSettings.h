#pragma once
// The serial component's settings text, flow-control code and port number, checked
// and formatted in one place for the real port and the in-process fake alike.

#include "link/SerialComponent.h"

#include <QString>

struct LineSettings
{
    enum class StopBits { One, OneAndHalf, Two };

    int baudRate = 9600;
    char parity = 'n';       // one of n e o m s
    int dataBits = 8;        // 4 to 8
    StopBits stopBits = StopBits::One;

    bool operator==(const LineSettings &) const = default;
};

namespace SerialSettings {

// Reads "9600,N,8,1": speed (a positive whole number), parity letter in any case
// (N E O M S), data bits 4 to 8, stop bits 1, 1.5 or 2. Blanks around an item are
// allowed. On success *settings is replaced; on failure it is left as it was.
SerialResult Parse(const QString &text, LineSettings *settings);

// "9600,n,8,1": the parity as one lower-case letter.
QString Format(const LineSettings &settings);

// Flow control: 0 none, 1 Xon/Xoff, 2 RTS, 3 Xon/RTS.
SerialResult CheckHandshaking(int code);

// Port numbers 1 to 16.
SerialResult CheckPort(int port);
inline constexpr int FirstPort = 1;
inline constexpr int LastPort = 16;

// Descriptions of the component's refusals.
QString InvalidPropertyValue();  // "Invalid property value"
QString InvalidPortNumber();     // "Invalid port number"
QString PortAlreadyOpen();       // "Port already open"

} // namespace SerialSettings
