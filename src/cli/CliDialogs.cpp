/*
 * Turns the dialogs of a meter routine into lines on one stream. Follow ties the gathering to a
 * Conversation's signals: while a routine runs, Ask and Note fill two lists, and its end has flush
 * join them into one line; outside a routine, Ask flushes at once. ShowProgress shares the stream,
 * so flush ends an open progress line before writing.
 */
#include "cli/CliDialogs.h"

#include "link/Conversation.h"

#include <QRegularExpression>

#include <unistd.h>
#include <utility>

CliDialogs::CliDialogs(std::FILE *out, const QString &program, QObject *parent)
    : CliDialogs(out, ::isatty(::fileno(out)) == 1, program, parent)
{
}

CliDialogs::CliDialogs(std::FILE *out, bool terminal, const QString &program, QObject *parent)
    : QObject(parent), out_(out), prefix_(program + QStringLiteral(": ")), terminal_(terminal)
{
}

void CliDialogs::Follow(Conversation &conversation)
{
    connect(&conversation, &Conversation::RoutineStarted, this, [this] { inRoutine_ = true; });
    connect(&conversation, &Conversation::RoutineEnded, this, [this] {
        inRoutine_ = false;
        flush();
    });
}

QString CliDialogs::OneLine(const QString &text)
{
    // A shell has no OK to click: the sentence ends before the advice.
    static const QRegularExpression clickOk(QStringLiteral("\\s*Click OK\\.?"));
    return QString(text).remove(clickOk).simplified();
}

OperatorDialogs::Answer CliDialogs::Ask(const Message &message)
{
    ++shown_;
    const QString line = OneLine(message.text);
    if (!gathered_.contains(line)) gathered_.append(line);
    if (!inRoutine_) flush();
    return message.defaultAnswer;
}

void CliDialogs::Note(const QString &text)
{
    const QString line = OneLine(text);
    if (inRoutine_ && !line.isEmpty() && !notes_.contains(line)) notes_.append(line);
}

void CliDialogs::flush()
{
    // The notes are emptied even when no message was gathered, so a reason from a routine that
    // showed nothing can't reach a later routine's line.
    const QStringList notes = std::exchange(notes_, {});
    if (gathered_.isEmpty()) return;
    for (const QString &note : notes)
        if (!gathered_.contains(note)) gathered_.append(note);
    const QString line = prefix_ + gathered_.join(QStringLiteral("; ")) + u'\n';
    gathered_.clear();
    // Returning before EndProgress leaves a progress line on the terminal undisturbed by a repeat.
    if (onceInARow_ && line == lastLine_) return;
    lastLine_ = line;
    EndProgress();
    std::fputs(line.toLocal8Bit().constData(), out_);
    std::fflush(out_);
}

void CliDialogs::ShowProgress(int done, int total, const QString &units)
{
    const QString text = (prefix_ + QStringLiteral("%1 of %2 %3")).arg(done).arg(total).arg(units);
    if (!terminal_) {
        // Integer division: 25 of 240 gives 1 and is told, 47 gives 1 again and is not, 48 gives
        // 2. A total of zero counts as complete.
        const int tenths = total > 0 ? done * 10 / total : 10;
        if (tenths <= progressTenths_) return;
        progressTenths_ = tenths;
        std::fputs((text + u'\n').toLocal8Bit().constData(), out_);
        std::fflush(out_);
        return;
    }
    std::fputs((u'\r' + text).toLocal8Bit().constData(), out_);
    std::fflush(out_);
    progressShown_ = true;
}

void CliDialogs::EndProgress()
{
    progressTenths_ = 0;
    if (!std::exchange(progressShown_, false)) return;
    std::fputc('\n', out_);
    std::fflush(out_);
}
