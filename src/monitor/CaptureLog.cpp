/*
 * Keeps an optional traffic log that exists only while log_ is set. Sent and Received differ only
 * in the direction mark; both go through write, which formats with Record and ends the capture
 * when a write fails. StateChanged tells listeners to ask Recording() again.
 */
#include "monitor/CaptureLog.h"

#include "common/Latin1.h"
#include "common/OperatorDialogs.h"

CaptureLog::CaptureLog(OperatorDialogs &dialogs, QObject *parent) : QObject(parent), dialogs_(dialogs) {}

void CaptureLog::Open()
{
    if (log_) return;
    log_ = LogFile::ChooseAndOpen(dialogs_, QStringLiteral("Open Capture Log File"),
                                  QStringLiteral("Capture Logs (*.txt)|*.txt|All Files (*.*)|*.*"),
                                  QStringLiteral("capture.txt"), LogFile::Durability::Written);
    emit StateChanged();
}

void CaptureLog::Close()
{
    const bool wasOpen = log_ != nullptr;
    log_.reset();
    if (wasOpen) emit StateChanged();
}

QByteArray CaptureLog::Record(char direction, const QString &text, const QTime &time)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        // Carriage return becomes <0D> and delete <7F>, so a line end inside the traffic cannot
        // split a record.
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            shown += QStringLiteral("<%1>").arg(c.unicode(), 2, 16, QChar(u'0')).toUpper();
        else
            shown += c;
    }
    return Latin1::ToBytes(time.toString(QStringLiteral("HH:mm:ss.zzz")) + u' ' + QChar::fromLatin1(direction)
                           + u' ' + shown + QStringLiteral("\r\n"));
}

void CaptureLog::Sent(const QString &text, const QTime &time)
{
    write('>', text, time);
}

void CaptureLog::Received(const QString &text, const QTime &time)
{
    write('<', text, time);
}

void CaptureLog::write(char direction, const QString &text, const QTime &time)
{
    if (!log_ || text.isEmpty()) return;
    const QByteArray record = Record(direction, text, time);
    // A short count is a failure too. The error text is fetched before Close destroys the log, and
    // Close runs before the box, so traffic arriving while it is shown finds no log and raises no
    // second box.
    if (log_->Write(record) == record.size()) return;
    const QString error = log_->ErrorText();
    Close();
    dialogs_.Inform(QStringLiteral("The capture log was closed: ") + error);
}
