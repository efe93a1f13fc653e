/*
 * Logs each request, then replies from the front of a queue, falling back once that queue is
 * empty.
 */
#include "ScriptedDialogs.h"

#include <QEventLoop>
#include <QTimer>

OperatorDialogs::Answer ScriptedDialogs::Ask(const Message &message)
{
    messages.append(message);
    // An Ask made from onAsk or the event loop below nests, so two overlapping boxes raise
    // mostOpen to 2.
    mostOpen = qMax(mostOpen, ++open);
    if (onAsk) onAsk(message);
    if (holdMs > 0) {
        // A modal box: the event loop runs while the operator reads it.
        QEventLoop loop;
        QTimer::singleShot(holdMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    --open;
    // Taken after the wait: a nested Ask gets the earlier answer, and onAsk can still queue one.
    if (!answers.isEmpty()) return answers.takeFirst();
    return message.defaultAnswer;
}

QString ScriptedDialogs::ChooseFileToOpen(const FileRequest &request)
{
    fileRequests.append(request);
    return openPaths.isEmpty() ? QString() : openPaths.takeFirst();
}

QString ScriptedDialogs::ChooseFileToSave(const FileRequest &request)
{
    fileRequests.append(request);
    return savePaths.isEmpty() ? QString() : savePaths.takeFirst();
}

QStringList ScriptedDialogs::Texts() const
{
    QStringList texts;
    for (const Message &m : messages) texts.append(m.text);
    return texts;
}
