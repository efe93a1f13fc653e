#include "ScriptedDialogs.h"

OperatorDialogs::Answer ScriptedDialogs::Ask(const Message &message)
{
    messages.append(message);
    if (onAsk) onAsk(message);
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
