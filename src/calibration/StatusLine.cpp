#include "calibration/StatusLine.h"

#include "app/StatusPanels.h"

#include <QTimer>

void StatusLine::Show(const QString &text)
{
    panels_.SetText(StatusPanel::Status, QStringLiteral("Status: ") + text);
    clearTimer_.start();
}

QString StatusLine::WriteText(const QString &count, const QString &address, const QString &data, qint64 value)
{
    return count + u' ' + address + u' ' + data + QStringLiteral("   ") + QString::number(value);
}
