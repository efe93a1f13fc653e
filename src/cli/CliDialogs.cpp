#include "cli/CliDialogs.h"

#include "link/Conversation.h"

#include <utility>

CliDialogs::CliDialogs(std::FILE *out, const QString &program, QObject *parent)
    : QObject(parent), out_(out), prefix_(program + QStringLiteral(": "))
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
    return text.simplified();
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
    const QStringList notes = std::exchange(notes_, {});
    if (gathered_.isEmpty()) return;
    for (const QString &note : notes)
        if (!gathered_.contains(note)) gathered_.append(note);
    const QString line = prefix_ + gathered_.join(QStringLiteral("; ")) + u'\n';
    gathered_.clear();
    if (onceInARow_ && line == lastLine_) return;
    lastLine_ = line;
    EndProgress();
    std::fputs(line.toLocal8Bit().constData(), out_);
    std::fflush(out_);
}

void CliDialogs::ShowProgress(const QString &text)
{
    std::fputs((u'\r' + prefix_ + text).toLocal8Bit().constData(), out_);
    std::fflush(out_);
    progressShown_ = true;
}

void CliDialogs::EndProgress()
{
    if (!std::exchange(progressShown_, false)) return;
    std::fputc('\n', out_);
    std::fflush(out_);
}
