#pragma once
// What the system tells of the device behind a serial port's path: the adapter's
// serial number, maker and description and its USB identifiers, where it reports
// them. A link such as /dev/serial/by-id/... is followed to its device; a
// pseudo-terminal or a plain serial port reports nothing of these.

#include <QString>
#include <QtGlobal>
#include <optional>

struct PortIdentity
{
    QString path;         // as the port was opened
    QString device;       // the device the path leads to; empty when there is none
    QString serialNumber;
    QString manufacturer;
    QString description;
    std::optional<quint16> vendorId;
    std::optional<quint16> productId;

    static PortIdentity At(const QString &path);
};
