#include "common/FileSave.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

QString FileSave::ProposedFolder()
{
    const QString program = QCoreApplication::applicationDirPath();
    if (!program.isEmpty() && QFileInfo(program).isWritable()) return program;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
    return QDir::homePath();
}

QString FileSave::ChoosePath(OperatorDialogs &dialogs, const OperatorDialogs::FileRequest &request)
{
    for (;;) {
        const QString path = dialogs.ChooseFileToSave(request);
        if (path.isEmpty()) return {};
        struct stat info;
        if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
            if (errno == ENOENT) return path;
            dialogs.ReportError(QString::fromLocal8Bit(std::strerror(errno)));
            return {};
        }
        const OperatorDialogs::Answer answer =
            dialogs.Ask({QStringLiteral("Replace existing file - ") + path + u'?', OperatorDialogs::ApplicationTitle(),
                         OperatorDialogs::Icon::None, OperatorDialogs::Buttons::OkCancel, OperatorDialogs::Answer::Ok});
        if (answer == OperatorDialogs::Answer::Ok) return path;
    }
}

bool FileSave::WriteWhole(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    // A device or a pipe cannot be replaced by renaming; it is written directly.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error) *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}
