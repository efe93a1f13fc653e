#pragma once
// The operator of kavrin-cli is a script: messages go to standard error, each
// question takes its default answer (No for a confirmation before a change to the
// meter), and no file is chosen. A routine that fails shows several messages in a
// row (each failed read says "No connection!", then the routine its own): the
// messages shown inside one meter routine go out together as one line when it ends,
// each text once, so a failure reads as one line. A reply the link refused says why
// only in the window's "Status" panel: a failing routine's line ends with that reason.

#include "common/OperatorDialogs.h"

#include <QObject>
#include <QStringList>
#include <cstdio>

class Conversation;

class CliDialogs : public QObject, public OperatorDialogs
{
    Q_OBJECT
public:
    // Each line starts with the program's name: "kavrin-cli: ...".
    explicit CliDialogs(std::FILE *out = stderr, const QString &program = QStringLiteral("kavrin-cli"),
                        QObject *parent = nullptr);
    // `terminal`: whether `out` is a terminal, where progress is rewritten in place.
    CliDialogs(std::FILE *out, bool terminal, const QString &program, QObject *parent = nullptr);

    // Gathers the messages of the conversation's routines from now on.
    void Follow(Conversation &conversation);

    // A reason the link gave in the "Status" panel during the routine under way; told
    // only when the routine also shows a message.
    void Note(const QString &text);

    Answer Ask(const Message &message) override;
    QString ChooseFileToOpen(const FileRequest &) override { return {}; }
    QString ChooseFileToSave(const FileRequest &) override { return {}; }
    void Beep() override {}
    bool PrintWindow(QWidget *) override { return false; }

    // Progress of `done` of `total` `units` on the same stream. On a terminal one line
    // rewritten in place (a message that comes meanwhile ends it first, so it starts
    // on a line of its own); elsewhere (a log, a pipe) a line of its own at each
    // further tenth of the whole, with no carriage return.
    void ShowProgress(int done, int total, const QString &units);
    // Ends the progress line, when one is shown.
    void EndProgress();

    // A program that runs unattended (the gateway) tells a failure that repeats at
    // every poll once, until another line comes between.
    void TellRepeatsOnce() { onceInARow_ = true; }

    // Messages shown (or gathered) since the start.
    int Shown() const { return shown_; }

    // A message's text as one line: its line breaks and runs of blanks become one
    // blank, and the window's button advice ("Click OK.") is left out.
    static QString OneLine(const QString &text);

private:
    void flush();

    std::FILE *out_;
    QString prefix_;
    bool onceInARow_ = false;
    QString lastLine_;
    bool inRoutine_ = false;
    QStringList gathered_;
    QStringList notes_;
    int shown_ = 0;
    bool terminal_;
    bool progressShown_ = false;
    int progressTenths_ = 0; // tenths of the whole told off a terminal
};
