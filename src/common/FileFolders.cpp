/*
 * Keeps one start folder per kind of file in the settings store: Remember writes it after a
 * choice, and Placed reads it through StartFolder before the next chooser opens.
 */
#include "common/FileFolders.h"

#include "common/FileSave.h"
#include "common/SettingsKeys.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

QString Key(const QString &kind)
{
    return SettingsKeys::Folders() + u'/' + (kind.isEmpty() ? QStringLiteral("other") : kind);
}

} // namespace

QString FileFolders::Kind(const OperatorDialogs::FileRequest &request)
{
    return QFileInfo(request.proposedPath).suffix().toLower();
}

QString FileFolders::StartFolder(const QString &kind) const
{
    const QString last = store_.value(Key(kind)).toString();
    // The remembered folder may have been deleted since, so it is checked at each use.
    if (!last.isEmpty() && QFileInfo(last).isDir()) return last;
    return FileSave::ProposedFolder();
}

OperatorDialogs::FileRequest FileFolders::Placed(const OperatorDialogs::FileRequest &request) const
{
    OperatorDialogs::FileRequest placed = request;
    const QString name = QFileInfo(request.proposedPath).fileName();
    placed.proposedPath = QDir(StartFolder(Kind(request))).filePath(name);
    return placed;
}

void FileFolders::Remember(const OperatorDialogs::FileRequest &request, const QString &path)
{
    if (path.isEmpty()) return;
    // Keyed by the proposed suffix: an .epr request saved as x.txt still updates the epr folder.
    store_.setValue(Key(Kind(request)), QFileInfo(path).absolutePath());
    store_.sync();
}
