#pragma once
// The read-only display boxes of the table and flow log dialogs keep a bounded text:
// a line added to a box holding more than 16000 characters first drops the box's
// first 4096, and every carriage return of the line becomes a carriage return and a
// line feed. The views only show the text this returns.

#include <QString>

namespace DisplayBoxText {

inline constexpr qsizetype KeptCharacters = 16000;
inline constexpr qsizetype DroppedCharacters = 4096;

// The box's text after `line` has been added at its end.
QString Appended(const QString &box, const QString &line);
// The same rule on the box's text in place: a dialog that adds thousands of lines
// (the flow log download) does not copy the whole box for each of them.
void Append(QString &box, const QString &line);

} // namespace DisplayBoxText
