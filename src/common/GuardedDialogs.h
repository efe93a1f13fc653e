#pragma once
// The operator's dialogs as the program's routines use them. Two rules sit here,
// in one place, for every message the program shows:
// - one box at a time: a message asked for while another box is open (a line error
//   arriving while a routine's message waits for the operator) is shown once that
//   box has closed; its caller goes on at once with the message's default answer;
// - once the program is ending, nothing is shown any more and every question takes
//   its default answer.
// The conversation with the meter watches BoxOpen(): the program's own routines do
// not start while the operator has a box in front of them.
// Once given a settings store, every file chooser starts in the folder last used for
// its kind of file (FileFolders), and that folder is remembered after each choice.

#include "common/FileFolders.h"
#include "common/OperatorDialogs.h"

#include <QList>
#include <QObject>
#include <memory>

class QSettings;

class GuardedDialogs : public QObject, public OperatorDialogs
{
    Q_OBJECT
public:
    explicit GuardedDialogs(OperatorDialogs &inner, QObject *parent = nullptr);

    Answer Ask(const Message &message) override;
    QString ChooseFileToOpen(const FileRequest &request) override;
    QString ChooseFileToSave(const FileRequest &request) override;
    void ShowSaved(const QString &path) override;
    void Beep() override;
    bool PrintWindow(QWidget *window) override;

    // The choosers' folders are kept in `store` from now on.
    void KeepFoldersIn(QSettings &store) { folders_ = std::make_unique<FileFolders>(store); }

    // A box (message, file chooser, or a print under way) is in front of the operator, or
    // a postponed message is still to be shown.
    bool BoxOpen() const { return open_ > 0 || !postponed_.isEmpty(); }
    // A box is in front of the operator right now.
    bool BoxShown() const { return open_ > 0; }

    // The program is ending: postponed messages are dropped, nothing more is shown.
    void End();
    bool Ended() const { return ended_; }

signals:
    // The last open box has closed and no message waits to be shown.
    void BoxesClosed();
    // A file the operator chose has been saved (ShowSaved).
    void FileSaved(const QString &path);

private:
    template <typename Run> auto shown(Run run);
    template <typename Choose> QString choose(const FileRequest &request, Choose choose);
    void showPostponed();

    OperatorDialogs &inner_;
    int open_ = 0;
    QList<Message> postponed_;
    bool ended_ = false;
    std::unique_ptr<FileFolders> folders_;
};
