#include "common/FileSave.h"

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

namespace {

// The save file opened on its temporary file beside `path`; false with the reason.
bool OpenBeside(QSaveFile &file, const QString &path, QString *error)
{
    // A pipe, a device or a socket is never saved over: the rename would put a plain
    // file in its place (run with the rights to, over /dev/null itself).
    const QFileInfo target(path);
    if (target.exists() && !target.isFile()) {
        if (error) *error = path + QStringLiteral(" is not a plain file: nothing was written.");
        return false;
    }
    // Always through a temporary file beside the old one: where none can be made (a
    // folder closed to new files) the save fails and says so, rather than writing
    // over the old file in place.
    // Unbuffered, so every write is seen to land: the commit does not report a write
    // that failed while it flushed a buffer, and would put a file cut short by a full
    // disk in place of the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (error) *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace

bool FileSave::CanWrite(const QString &path, QString *error)
{
    QSaveFile file(path);
    if (!OpenBeside(file, path, error)) return false;
    file.cancelWriting();
    return true;
}

bool FileSave::WriteWhole(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    if (!OpenBeside(file, path, error)) return false;
    // A short write is followed by one for the rest, which fails with the system's
    // reason.
    bool written = true;
    for (qint64 done = 0; written && done < bytes.size();) {
        const qint64 step = file.write(bytes.constData() + done, bytes.size() - done);
        written = step > 0;
        done += step;
    }
    if (!written || !file.commit()) {
        if (error) *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

QString FileSave::Save(OperatorDialogs &dialogs, const OperatorDialogs::FileRequest &request,
                       const std::function<QByteArray()> &bytes, const QString &savedMessage)
{
    const QString path = ChoosePath(dialogs, request);
    if (path.isEmpty()) return {};
    QString error;
    if (!WriteWhole(path, bytes(), &error)) {
        dialogs.ReportError(error);
        return {};
    }
    dialogs.ShowSaved(path);
    dialogs.Inform(savedMessage);
    return path;
}
