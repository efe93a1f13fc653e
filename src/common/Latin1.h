#pragma once
// Bytes from the line and in files map one to one to characters (Latin-1), so a
// round trip through text loses nothing.

#include <QByteArray>
#include <QString>

namespace Latin1 {
inline QString ToText(const QByteArray &bytes) { return QString::fromLatin1(bytes); }
inline QByteArray ToBytes(const QString &text) { return text.toLatin1(); }
inline QByteArray ToBytes(QChar c) { return QByteArray(1, static_cast<char>(c.unicode() & 0xFF)); }
} // namespace Latin1
