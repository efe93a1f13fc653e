/*
 * Passes dialog calls on to an inner implementation while counting the boxes open. Ask, the
 * choosers and PrintWindow run inside shown(), which keeps the count and, when it is back at zero,
 * either schedules showPostponed or emits BoxesClosed. Messages asked for meanwhile queue in
 * postponed_ and come out one at a time. After End(), new calls return without reaching the inner
 * dialogs.
 */
#include "common/GuardedDialogs.h"

#include <QTimer>

GuardedDialogs::GuardedDialogs(OperatorDialogs &inner, QObject *parent) : QObject(parent), inner_(inner) {}

template <typename Run>
auto GuardedDialogs::shown(Run run)
{
    // A count, not a flag: a chooser or print started while a box is open is not postponed, so
    // calls can nest.
    ++open_;
    auto result = run();
    --open_;
    if (open_ == 0) {
        // Postponed messages come from the event loop, not from inside the caller
        // whose box just closed, so that caller goes on first.
        if (!postponed_.isEmpty() && !ended_) QTimer::singleShot(0, this, &GuardedDialogs::showPostponed);
        else if (postponed_.isEmpty()) emit BoxesClosed();
    }
    return result;
}

OperatorDialogs::Answer GuardedDialogs::Ask(const Message &message)
{
    if (ended_) return message.defaultAnswer;
    if (open_ > 0) {
        postponed_.append(message);
        return message.defaultAnswer;
    }
    return shown([&] { return inner_.Ask(message); });
}

void GuardedDialogs::showPostponed()
{
    // Another box may have opened since the timer was set; its closing schedules this again.
    if (open_ > 0 || postponed_.isEmpty() || ended_) return;
    // Taken off before it is shown, so shown() finds the queue empty after the last message and
    // emits BoxesClosed.
    const Message next = postponed_.takeFirst();
    // Its caller has gone on with the default answer: only the text matters now.
    Message shownOnly = next;
    shownOnly.buttons = Buttons::Ok;
    shownOnly.defaultAnswer = Answer::Ok;
    shown([&] { return inner_.Ask(shownOnly); });
}

template <typename Choose>
QString GuardedDialogs::choose(const FileRequest &request, Choose choose)
{
    if (ended_) return {};
    const FileRequest placed = folders_ ? folders_->Placed(request) : request;
    const QString path = shown([&] { return choose(placed); });
    if (folders_) folders_->Remember(request, path);
    return path;
}

QString GuardedDialogs::ChooseFileToOpen(const FileRequest &request)
{
    return choose(request, [this](const FileRequest &placed) { return inner_.ChooseFileToOpen(placed); });
}

QString GuardedDialogs::ChooseFileToSave(const FileRequest &request)
{
    return choose(request, [this](const FileRequest &placed) { return inner_.ChooseFileToSave(placed); });
}

void GuardedDialogs::ShowSaved(const QString &path)
{
    if (ended_) return;
    emit FileSaved(path);
    inner_.ShowSaved(path);
}

void GuardedDialogs::Beep()
{
    if (!ended_) inner_.Beep();
}

bool GuardedDialogs::PrintWindow(QWidget *window)
{
    if (ended_) return false;
    return shown([&] { return inner_.PrintWindow(window); });
}

void GuardedDialogs::End()
{
    ended_ = true;
    postponed_.clear();
}
