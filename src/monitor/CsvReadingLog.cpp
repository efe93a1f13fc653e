#include "monitor/CsvReadingLog.h"

#include "common/OperatorDialogs.h"

#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {
const QString LineEnd = QStringLiteral("\r\n");
} // namespace

CsvReadingLog::CsvReadingLog(OperatorDialogs &dialogs, QObject *parent) : QObject(parent), dialogs_(dialogs) {}

QString CsvReadingLog::Header()
{
    return QStringLiteral("time,reading,unit,total,total unit,status,reason");
}

QString CsvReadingLog::StatusWord(PollRecord::Status status)
{
    switch (status) {
    case PollRecord::Status::Ok: return QStringLiteral("ok");
    case PollRecord::Status::NoReply: return QStringLiteral("no reply");
    case PollRecord::Status::Refused: return QStringLiteral("refused");
    }
    return {};
}

QString CsvReadingLog::Number(const QString &shown)
{
    // The meter's own digits are kept as the panel shows them (leading zeros, its
    // decimals): the row says what the operator saw. Blanks or any other text are no
    // number.
    const QString text = shown.trimmed();
    bool ok = false;
    text.toDouble(&ok);
    return ok ? text : QString();
}

QString CsvReadingLog::TimeText(const QDateTime &time)
{
    // Always with its offset, "+00:00" too: a reader never has to guess the zone.
    const int offset = time.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + (offset < 0 ? u'-' : u'+')
           + QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QChar(u'0')).arg(minutes % 60, 2, 10, QChar(u'0'));
}

QStringList CsvReadingLog::Fields(const PollRecord &record)
{
    return {
        TimeText(record.time),
        Number(record.reading),
        record.unit.simplified(),
        Number(record.total),
        record.totalUnit.simplified(),
        StatusWord(record.status),
        record.status == PollRecord::Status::Refused ? record.reason : QString(),
    };
}

QString CsvReadingLog::Quoted(const QString &field)
{
    static const QString MustQuote = QStringLiteral(",\"\r\n");
    const bool quote = std::any_of(field.begin(), field.end(), [](QChar c) { return MustQuote.contains(c); });
    if (!quote) return field;
    QString doubled = field;
    doubled.replace(u'"', QStringLiteral("\"\""));
    return u'"' + doubled + u'"';
}

QString CsvReadingLog::Row(const PollRecord &record)
{
    QStringList quoted;
    for (const QString &field : Fields(record)) quoted.append(Quoted(field));
    return quoted.join(u',');
}

void CsvReadingLog::OpenCsvLog()
{
    std::unique_ptr<LogFile> chosen =
        LogFile::ChooseAndOpen(dialogs_, QStringLiteral("Open CSV Reading Log"), QStringLiteral("CSV Files (*.csv)"),
                               QStringLiteral("readings.csv"), LogFile::Durability::Written);
    if (!chosen) return;
    const QString path = chosen->Path();
    chosen.reset();
    Open(path);
}

bool CsvReadingLog::Open(const QString &path)
{
    Close();
    auto file = std::make_unique<LogFile>(LogFile::Durability::Written);
    if (!file->Open(path)) {
        dialogs_.ReportError(file->ErrorText());
        return false;
    }
    file_ = std::move(file);
    // Rows appended to an earlier log stay under its one header.
    if (QFileInfo(path).size() == 0 && !writeLine(Header())) return false;
    emit StateChanged();
    return true;
}

void CsvReadingLog::Close()
{
    if (!file_) return;
    file_.reset();
    emit StateChanged();
}

void CsvReadingLog::Write(const PollRecord &record)
{
    if (file_) writeLine(Row(record));
}

bool CsvReadingLog::writeLine(const QString &line)
{
    // An open file whose folder was removed still takes writes that nobody will ever
    // read: the log stops as it would on a full disk.
    if (!QFileInfo::exists(file_->Path())) {
        fail(QString::fromLocal8Bit(std::strerror(ENOENT)) + QStringLiteral(": ") + file_->Path());
        return false;
    }
    if (!file_->WriteRecord((line + LineEnd).toUtf8())) {
        fail(file_->ErrorText());
        return false;
    }
    return true;
}

void CsvReadingLog::fail(const QString &why)
{
    const QString path = file_->Path();
    file_.reset();
    dialogs_.ReportError(QStringLiteral("The CSV reading log ") + path + QStringLiteral(" is closed: ") + why);
    emit StateChanged();
}
