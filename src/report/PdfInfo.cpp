/*
 * Inserts an author entry into finished PDF bytes without parsing the whole document. WithAuthor
 * goes from the last startxref to the cross-reference table and its trailer, finds the information
 * dictionary through them and puts the new text just behind its opening brackets. PDF objects are
 * located by byte offset, so the inserted length is then added to the offsets behind that point
 * and to startxref.
 */
#include "report/PdfInfo.h"

#include <QRegularExpression>

namespace {

// A text string of PDF as UTF-16 with its byte order mark, in hexadecimal: any
// character is safe in it.
QByteArray TextString(const QString &text)
{
    QByteArray bytes("\xFE\xFF", 2);
    for (const QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() >> 8));
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
    }
    return '<' + bytes.toHex().toUpper() + '>';
}

} // namespace

QByteArray PdfInfo::WithAuthor(const QByteArray &pdf, const QString &author)
{
    // The trailer: the last cross-reference table, the information dictionary's object.
    const qsizetype startxref = pdf.lastIndexOf("startxref");
    if (startxref < 0) return pdf;
    static const QRegularExpression number(QStringLiteral("^startxref\\s+(\\d+)"));
    const QRegularExpressionMatch xrefAt = number.match(QString::fromLatin1(pdf.mid(startxref, 40)));
    if (!xrefAt.hasMatch()) return pdf;
    const qsizetype xref = xrefAt.captured(1).toLongLong();
    if (xref <= 0 || xref >= startxref || !pdf.mid(xref).startsWith("xref")) return pdf;
    const qsizetype trailer = pdf.indexOf("trailer", xref);
    if (trailer < 0 || trailer > startxref) return pdf;
    static const QRegularExpression infoRef(QStringLiteral("/Info\\s+(\\d+)\\s+0\\s+R"));
    const QRegularExpressionMatch info = infoRef.match(QString::fromLatin1(pdf.mid(trailer, startxref - trailer)));
    if (!info.hasMatch()) return pdf;
    const int infoObject = info.captured(1).toInt();

    // The table: subsections of "first count" and entries of twenty bytes each.
    QList<QByteArray> lines = pdf.mid(xref, trailer - xref).split('\n');
    qsizetype infoOffset = -1;
    struct Entry
    {
        int line;
        qsizetype offset;
    };
    QList<Entry> inUse;
    int object = 0;
    for (int l = 1; l < lines.size(); ++l) {
        const QList<QByteArray> fields = lines[l].trimmed().split(' ');
        if (fields.size() == 2) {
            object = fields[0].toInt();
        } else if (fields.size() == 3) {
            if (fields[2] == "n") {
                inUse.append({l, fields[0].toLongLong()});
                if (object == infoObject) infoOffset = fields[0].toLongLong();
            }
            ++object;
        }
    }
    if (infoOffset < 0) return pdf;
    const qsizetype dictionary = pdf.indexOf("<<", infoOffset);
    // The dictionary must lie ahead of the table, because the table's own offset is moved by the
    // full shift below.
    if (dictionary < 0 || dictionary > xref) return pdf;
    const qsizetype insertAt = dictionary + 2;
    const QByteArray entry = "\n/Author " + TextString(author);
    const qsizetype shift = entry.size();

    // For the author "AB" the entry is 9 bytes of key and 14 of string, so offset 0000001200
    // becomes 0000001223. Ten digits replace ten, which keeps the table's length.
    for (const Entry &e : inUse) {
        if (e.offset < insertAt) continue;
        QByteArray &line = lines[e.line];
        line.replace(0, 10, QByteArray::number(e.offset + shift).rightJustified(10, '0'));
    }
    QByteArray result = pdf.left(insertAt) + entry + pdf.mid(insertAt, xref - insertAt) + lines.join('\n')
                      + pdf.mid(trailer, startxref - trailer);
    result += "startxref\n" + QByteArray::number(xref + shift) + "\n%%EOF\n";
    return result;
}
