#pragma once
// The operator played by a script: every message is recorded, and each question is
// answered from a queue of answers (the default answer when the queue is empty). A
// box can be kept open for a while with events running, as a real box does.

#include "common/OperatorDialogs.h"

#include <QList>
#include <QStringList>
#include <functional>

class ScriptedDialogs : public OperatorDialogs
{
public:
    Answer Ask(const Message &message) override;
    QString ChooseFileToOpen(const FileRequest &request) override;
    QString ChooseFileToSave(const FileRequest &request) override;
    void Beep() override { ++beeps; }
    bool PrintWindow(QWidget *) override { ++prints; return true; }

    // Texts of the messages shown so far, in order.
    QStringList Texts() const;
    int Count(const QString &text) const { return static_cast<int>(Texts().count(text)); }

    QList<Message> messages;
    QList<Answer> answers;          // taken first to last
    // Runs for every message as it is shown (a test's hook into the moment).
    std::function<void(const Message &)> onAsk;
    // How long each box stays open, processing events, before it is answered.
    int holdMs = 0;
    QStringList openPaths;          // answers of ChooseFileToOpen ("" cancels)
    QStringList savePaths;          // answers of ChooseFileToSave
    QList<FileRequest> fileRequests;
    int beeps = 0;
    int prints = 0;
    int open = 0;                   // boxes open now
    int mostOpen = 0;               // most boxes ever open at once
};
