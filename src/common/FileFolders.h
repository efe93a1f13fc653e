#pragma once
// Where a file chooser starts. Each kind of file (named by its suffix: the
// configuration tables ".epr", the flow logs ".mlg", the logs, the reports) has the
// folder it was last chosen in; the first time, the user's documents folder. Never
// the program's own folder, which is a system folder once the program is installed.
// The folders are kept in the settings store, so the next run starts there too.

#include "common/OperatorDialogs.h"

#include <QString>

class QSettings;

class FileFolders
{
public:
    explicit FileFolders(QSettings &store) : store_(store) {}

    // The kind of file a request is for: the suffix of its proposed name, in lower
    // case ("epr" for ".../kvn000001.epr" and for ".../*.EPR").
    static QString Kind(const OperatorDialogs::FileRequest &request);

    // The folder the chooser for `kind` starts in: the one last used while it still
    // exists, else the documents folder (FileSave::ProposedFolder).
    QString StartFolder(const QString &kind) const;
    // `request` with its proposed name moved into the start folder of its kind.
    OperatorDialogs::FileRequest Placed(const OperatorDialogs::FileRequest &request) const;
    // The operator chose `path` in a chooser for `request`: the next one for that kind
    // of file starts in the path's folder.
    void Remember(const OperatorDialogs::FileRequest &request, const QString &path);

private:
    QSettings &store_;
};
