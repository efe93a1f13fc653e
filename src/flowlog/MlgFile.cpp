#include "flowlog/MlgFile.h"

#include "common/Latin1.h"

#include <QRegularExpression>

namespace MlgFile {

namespace {

const QByteArray LineEnd = "\r\n";

bool IsLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

// The fields of one line: split at commas outside double quotes; a quoted field is
// the text between its quotes, a bare one is trimmed of blanks.
QList<QString> Fields(QByteArrayView line)
{
    QList<QString> fields;
    qsizetype at = 0;
    for (;;) {
        while (at < line.size() && line[at] == ' ') ++at;
        QByteArrayView field;
        if (at < line.size() && line[at] == '"') {
            const qsizetype start = ++at;
            while (at < line.size() && line[at] != '"') ++at;
            field = line.sliced(start, at - start);
            while (at < line.size() && line[at] != ',') ++at; // after the closing quote
        } else {
            const qsizetype start = at;
            while (at < line.size() && line[at] != ',') ++at;
            field = line.sliced(start, at - start).trimmed();
        }
        fields.append(Latin1::ToText(field.toByteArray()));
        if (at >= line.size()) return fields;
        ++at; // the comma
    }
}

// A field that is a decimal number and nothing else.
bool IsNumber(const QString &field)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?$"));
    return number.match(field).hasMatch();
}

} // namespace

QByteArray Write(qint32 maxFlow, qint32 scaleFactor, qint32 fluidDensity, const QList<FlowLogTable::Row> &rows,
                 int count)
{
    QByteArray bytes;
    count = qBound(0, count, static_cast<int>(rows.size()));
    bytes.reserve(32 + count * 16);
    bytes += QByteArray::number(maxFlow) + ',' + QByteArray::number(scaleFactor) + ','
             + QByteArray::number(fluidDensity) + LineEnd;
    for (int r = 0; r < count; ++r)
        bytes += Latin1::ToBytes(rows[r].number) + ',' + Latin1::ToBytes(rows[r].value) + LineEnd;
    return bytes;
}

Contents Read(QByteArrayView bytes, int maxRecords)
{
    Contents contents;
    bool headerSeen = false;
    qsizetype at = 0;
    while (at < bytes.size()) {
        const qsizetype start = at;
        while (at < bytes.size() && !IsLineEnd(bytes[at])) ++at;
        const QByteArrayView line = bytes.sliced(start, at - start);
        while (at < bytes.size() && IsLineEnd(bytes[at])) ++at; // CR LF and empty lines
        if (line.isEmpty()) continue;

        if (!headerSeen) {
            headerSeen = true;
            const QList<QString> fields = Fields(line);
            if (fields.size() != 3 || !IsNumber(fields[0]) || !IsNumber(fields[1]) || !IsNumber(fields[2])) {
                contents.verdict = Contents::Verdict::NoHeader;
                return contents;
            }
            contents.header = {fields[0], fields[1], fields[2]};
            contents.verdict = Contents::Verdict::Read;
            continue;
        }
        // Records past the kept ones are only counted: a file of a million lines
        // costs no more memory than one of 16130.
        ++contents.recordCount;
        if (contents.records.size() >= maxRecords) continue;
        const QList<QString> fields = Fields(line);
        contents.records.append({fields.value(0), fields.value(1)});
    }
    return contents;
}

} // namespace MlgFile
