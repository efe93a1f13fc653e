/*
 * Turns the comma-separated settings text into LineSettings and back, and checks the flow-control
 * code and port number before use. Refusals come back as a failed SerialResult with a fixed
 * description; nothing here touches a port.
 */
#include "link/SerialSettings.h"

#include <QStringList>

namespace SerialSettings {

QString InvalidPropertyValue() { return QStringLiteral("Invalid property value"); }
QString InvalidPortNumber() { return QStringLiteral("Invalid port number"); }
QString PortAlreadyOpen() { return QStringLiteral("Port already open"); }

namespace {

// A whole number of decimal digits only (no sign, no point).
bool wholeNumber(const QString &text, int *value)
{
    // The loop below would let empty text pass, as it has no character to reject.
    if (text.isEmpty()) return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9') return false;
    // Digits alone can still overflow: 3000000000 passes the loop, but toInt clears ok because it
    // does not fit an int.
    bool ok = false;
    *value = text.toInt(&ok);
    return ok;
}

} // namespace

SerialResult Parse(const QString &text, LineSettings *settings)
{
    const QStringList items = text.split(u',');
    if (items.size() != 4) return SerialResult::Failure(InvalidPropertyValue());

    // Filled item by item and copied out only at the end, so a refusal at a later item leaves the
    // caller's settings untouched.
    LineSettings parsed;
    if (!wholeNumber(items[0].trimmed(), &parsed.baudRate) || parsed.baudRate <= 0)
        return SerialResult::Failure(InvalidPropertyValue());

    const QString parity = items[1].trimmed().toLower();
    // The size test comes first, so parity[0] is never read from an empty item and two letters
    // such as "ne" are refused.
    if (parity.size() != 1 || !QStringLiteral("neoms").contains(parity[0]))
        return SerialResult::Failure(InvalidPropertyValue());
    parsed.parity = parity[0].toLatin1();

    if (!wholeNumber(items[2].trimmed(), &parsed.dataBits) || parsed.dataBits < 4
        || parsed.dataBits > 8)
        return SerialResult::Failure(InvalidPropertyValue());

    // Compared as text, not as a number: "1.5" is taken, "1.50" and "2.0" are refused.
    const QString stop = items[3].trimmed();
    if (stop == u"1") parsed.stopBits = LineSettings::StopBits::One;
    else if (stop == u"1.5") parsed.stopBits = LineSettings::StopBits::OneAndHalf;
    else if (stop == u"2") parsed.stopBits = LineSettings::StopBits::Two;
    else return SerialResult::Failure(InvalidPropertyValue());

    *settings = parsed;
    return SerialResult::Success();
}

// Gives text that Parse accepts again: 9600, n, 8 and OneAndHalf become "9600,n,8,1.5".
QString Format(const LineSettings &settings)
{
    QString stop;
    switch (settings.stopBits) {
    case LineSettings::StopBits::One: stop = QStringLiteral("1"); break;
    case LineSettings::StopBits::OneAndHalf: stop = QStringLiteral("1.5"); break;
    case LineSettings::StopBits::Two: stop = QStringLiteral("2"); break;
    }
    return QStringLiteral("%1,%2,%3,%4")
        .arg(settings.baudRate)
        .arg(QChar::fromLatin1(settings.parity))
        .arg(settings.dataBits)
        .arg(stop);
}

SerialResult CheckHandshaking(int code)
{
    if (code < 0 || code > 3) return SerialResult::Failure(InvalidPropertyValue());
    return SerialResult::Success();
}

SerialResult CheckPort(int port)
{
    if (port < FirstPort || port > LastPort) return SerialResult::Failure(InvalidPortNumber());
    return SerialResult::Success();
}

} // namespace SerialSettings
