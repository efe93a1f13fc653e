#include "common/DisplayBoxText.h"

QString DisplayBoxText::Appended(const QString &box, const QString &line)
{
    QString text = box.size() > KeptCharacters ? box.mid(DroppedCharacters) : box;
    QString added = line;
    added.replace(QLatin1Char('\r'), QStringLiteral("\r\n"));
    return text + added;
}
