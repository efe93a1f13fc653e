/*
 * Passes status texts to the link for display and builds the line for a confirmed write.
 */
#include "calibration/StatusLine.h"

#include "link/LinkTransport.h"

void StatusLine::Show(const QString &text)
{
    link_.ShowStatus(text);
}

QString StatusLine::WriteText(const QString &count, const QString &address, const QString &data, qint64 value)
{
    return count + u' ' + address + u' ' + data + QStringLiteral("   ") + QString::number(value);
}
