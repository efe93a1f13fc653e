#include "configfile/ConfigTableFile.h"

#include "common/Latin1.h"

#include <array>

namespace {

QString Quoted(QString field)
{
    field.remove(u'"');
    field.remove(u'\r');
    field.remove(u'\n');
    return u'"' + field + u'"';
}

bool IsLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

// Reads fields one after another from the bytes; every step checks the end first.
class FieldReader
{
public:
    explicit FieldReader(QByteArrayView bytes) : bytes_(bytes) {}

    bool AtEnd() const { return at_ >= bytes_.size(); }
    // A field began at the end of the bytes, or its closing quote never came.
    bool CutShort() const { return cutShort_; }

    // Passes over blanks and line ends (the room between two records).
    void SkipSpace()
    {
        while (!AtEnd() && (bytes_[at_] == ' ' || bytes_[at_] == '\t' || IsLineEnd(bytes_[at_]))) ++at_;
    }

    QString Next()
    {
        while (!AtEnd() && (bytes_[at_] == ' ' || bytes_[at_] == '\t')) ++at_;
        if (AtEnd()) cutShort_ = true;
        QString field;
        if (!AtEnd() && bytes_[at_] == '"') {
            const qsizetype start = ++at_;
            while (!AtEnd() && bytes_[at_] != '"') ++at_;
            field = Latin1::ToText(bytes_.sliced(start, at_ - start).toByteArray());
            if (AtEnd()) cutShort_ = true;
            else ++at_; // the closing quote
            while (!AtEnd() && bytes_[at_] != ',' && !IsLineEnd(bytes_[at_])) ++at_;
        } else {
            const qsizetype start = at_;
            while (!AtEnd() && bytes_[at_] != ',' && !IsLineEnd(bytes_[at_])) ++at_;
            field = Latin1::ToText(bytes_.sliced(start, at_ - start).toByteArray());
        }
        // The separator: a comma, or one line end (CR LF, CR or LF).
        if (!AtEnd()) {
            const char separator = bytes_[at_++];
            if (separator == '\r' && !AtEnd() && bytes_[at_] == '\n') ++at_;
        }
        return field;
    }

private:
    QByteArrayView bytes_;
    qsizetype at_ = 0;
    bool cutShort_ = false;
};

constexpr std::array<QString ConfigTableRecord::*, 5> Fields = {
    &ConfigTableRecord::number, &ConfigTableRecord::address, &ConfigTableRecord::count,
    &ConfigTableRecord::data, &ConfigTableRecord::value,
};

} // namespace

QByteArray ConfigTableFile::Write(const QList<ConfigTableRecord> &records)
{
    QString text;
    for (const ConfigTableRecord &record : records) {
        QStringList quoted;
        for (QString ConfigTableRecord::*field : Fields) quoted.append(Quoted(record.*field));
        text += quoted.join(u',') + QStringLiteral("\r\n");
    }
    return Latin1::ToBytes(text);
}

ConfigTableFile::Contents ConfigTableFile::Read(QByteArrayView bytes)
{
    Contents contents;
    FieldReader reader(bytes);
    for (;;) {
        reader.SkipSpace();
        if (reader.AtEnd() || contents.records.size() > ConfigTable::RecordCount) break;
        ConfigTableRecord record;
        for (QString ConfigTableRecord::*field : Fields) record.*field = reader.Next();
        contents.records.append(record);
    }
    contents.lastCutShort = reader.CutShort();
    return contents;
}
