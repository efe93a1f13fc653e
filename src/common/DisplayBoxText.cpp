/*
 * Adds a line to a display box's text within a bound; the trim comes first, so 16001 characters
 * shrink to 11905 before the line is added.
 */
#include "common/DisplayBoxText.h"

QString DisplayBoxText::Appended(const QString &box, const QString &line)
{
    QString text = box;
    Append(text, line);
    return text;
}

void DisplayBoxText::Append(QString &box, const QString &line)
{
    if (box.size() > KeptCharacters) box.remove(0, DroppedCharacters);
    QString added = line;
    added.replace(QLatin1Char('\r'), QStringLiteral("\r\n"));
    box += added;
}
