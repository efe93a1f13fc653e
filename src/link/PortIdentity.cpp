/*
 * Resolves a path to its real device and copies what the system's port list reports for that
 * device; without a match only the two paths are filled in.
 */
#include "link/PortIdentity.h"

#include <QFileInfo>
#include <QSerialPortInfo>

PortIdentity PortIdentity::At(const QString &path)
{
    PortIdentity identity;
    identity.path = path;
    if (path.isEmpty()) return identity;
    identity.device = QFileInfo(path).canonicalFilePath();
    // The canonical path is empty for a missing file or a dangling link.
    if (identity.device.isEmpty()) return identity;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        if (info.systemLocation() != identity.device) continue;
        identity.serialNumber = info.serialNumber();
        identity.manufacturer = info.manufacturer();
        identity.description = info.description();
        // Without this check a missing identifier would be stored as 0 instead of staying unset.
        if (info.hasVendorIdentifier()) identity.vendorId = info.vendorIdentifier();
        if (info.hasProductIdentifier()) identity.productId = info.productIdentifier();
        break;
    }
    return identity;
}
