#include "monitor/LogFile.h"

#include "common/FileSave.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString SystemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

bool LogFile::Open(const QString &path, bool emptied)
{
    Close();
    error_.clear();
    file_.setFileName(path);
    // Unbuffered: each Write is one write to the system, nothing waits in the program.
    const QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Unbuffered
                                     | (emptied ? QIODevice::Truncate : QIODevice::Append);
    if (!file_.open(mode)) {
        error_ = file_.errorString();
        return false;
    }
    return true;
}

void LogFile::Close()
{
    if (file_.isOpen()) file_.close();
}

qint64 LogFile::Write(const QByteArray &bytes)
{
    if (!file_.isOpen()) return -1;
    error_.clear();
    if (bytes.isEmpty()) return 0;
    // Straight to the system (the file is unbuffered): a write that reaches the file
    // short says nothing of why, so the rest is written again until the system
    // either takes it or names the reason (a full disk on the second try).
    qint64 written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(file_.handle(), bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error_ = SystemText(n < 0 ? errno : EIO);
            return written;
        }
        written += n;
    }
    if (durability_ == Durability::OnDisk && ::fdatasync(file_.handle()) != 0 && errno != EINVAL) {
        // The bytes are with the system but not known to be on the disk: the write
        // is reported failed, so the operator hears of it. (EINVAL: a device or pipe
        // that has no disk to wait for.)
        error_ = SystemText(errno);
        return 0;
    }
    return written;
}

bool LogFile::WriteRecord(const QByteArray &bytes)
{
    if (!file_.isOpen()) return false;
    struct stat before;
    const bool plain = ::fstat(file_.handle(), &before) == 0 && S_ISREG(before.st_mode);
    const qint64 written = Write(bytes);
    if (written == bytes.size()) return true;
    // A device or a pipe cannot be cut back; what it took is gone already.
    if (written > 0 && plain && ::ftruncate(file_.handle(), before.st_size) != 0)
        error_ += QStringLiteral("; its last record stays cut short: ") + SystemText(errno);
    return false;
}

std::unique_ptr<LogFile> LogFile::ChooseAndOpen(OperatorDialogs &dialogs, const QString &title,
                                                const QString &filter, const QString &proposedName,
                                                Durability durability)
{
    const OperatorDialogs::FileRequest request{title, filter, QDir(FileSave::ProposedFolder()).filePath(proposedName)};
    QString path;
    OperatorDialogs::Answer answer = OperatorDialogs::Answer::Cancel;
    do {
        path = dialogs.ChooseFileToOpen(request);
        if (path.isEmpty()) return nullptr;
        struct stat info;
        if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
            if (errno != ENOENT) {
                dialogs.ReportError(SystemText(errno));
                return nullptr;
            }
            answer = OperatorDialogs::Answer::No; // a new file: nothing to replace
        } else {
            // Enter keeps what the file holds.
            answer = dialogs.Ask({QStringLiteral("Replace existing file - ") + path + u'?',
                                  OperatorDialogs::ApplicationTitle(), OperatorDialogs::Icon::Question,
                                  OperatorDialogs::Buttons::YesNoCancel, OperatorDialogs::Answer::No});
        }
    } while (answer == OperatorDialogs::Answer::Cancel);

    // Replacing deletes a plain file; what a link points to is emptied instead, and a
    // device or pipe chosen as the log is never removed.
    bool emptied = false;
    if (answer == OperatorDialogs::Answer::Yes) {
        const QFileInfo chosen(path);
        if (chosen.isFile() && !chosen.isSymLink()) {
            QFile existing(path);
            if (!existing.remove()) {
                dialogs.ReportError(existing.errorString());
                return nullptr;
            }
        } else {
            emptied = true;
        }
    }

    auto log = std::make_unique<LogFile>(durability);
    if (!log->Open(path, emptied)) {
        dialogs.ReportError(log->ErrorText());
        return nullptr;
    }
    return log;
}
