/*
 * Builds the CSV text of one reading: Row trims the meter's texts, adds the time and the status
 * word, and passes each field through Field before joining them with commas.
 */
#include "cli/ReadingRow.h"

#include <QStringList>

#include <cstdlib>

namespace {

QString Field(const QString &text)
{
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r')) return text;
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

} // namespace

QString ReadingRow::StatusWord(Status status)
{
    switch (status) {
    case Status::Ok: return QStringLiteral("ok");
    case Status::NoReply: return QStringLiteral("no reply");
    case Status::Refused: return QStringLiteral("refused");
    }
    return {};
}

QString ReadingRow::TimeText(const QDateTime &time)
{
    // The sign is written apart from the digits, so the division works on the absolute value: an
    // offset of -12600 seconds gives 210 minutes, printed as -03:30.
    const int offset = time.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + (offset < 0 ? u'-' : u'+')
        + QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QChar(u'0')).arg(minutes % 60, 2, 10, QChar(u'0'));
}

QString ReadingRow::Heading()
{
    return QStringLiteral("time,reading,flow unit,totalizer,totalizer unit,status\n");
}

QString ReadingRow::Row(const Reading &reading)
{
    // The order must match the columns Heading names.
    const QStringList fields = {TimeText(reading.time), reading.reading.trimmed(), reading.flowUnit.trimmed(),
                                reading.total.trimmed(), reading.totalUnit.trimmed(), StatusWord(reading.status)};
    QStringList out;
    for (const QString &field : fields) out.append(Field(field));
    return out.join(u',') + u'\n';
}
