#pragma once
// The author entry of a PDF's document information, which the program's PDF writer
// does not set itself: added to the information dictionary the trailer names, with
// every cross-reference offset behind it moved along.

#include <QByteArray>
#include <QString>

namespace PdfInfo {

// The document with /Author set; the bytes unchanged when they are not a PDF with a
// classic cross-reference table and an information dictionary.
QByteArray WithAuthor(const QByteArray &pdf, const QString &author);

} // namespace PdfInfo
