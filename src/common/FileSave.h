#pragma once
// Saving a whole file the operator names: the chooser, the replace question, then the
// file written in one piece. The configuration table and the flow log are saved this
// way; the appended logs have their own procedure (monitor/LogFile).

#include "common/OperatorDialogs.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace FileSave {

// Where a file is proposed the first time: the documents folder, else the home
// folder. (The program's own folder is a system folder once installed.) After that,
// FileFolders keeps the folder last used for each kind of file.
QString ProposedFolder();

// Shows the chooser; for a file that exists asks "Replace existing file - <path>?"
// with OK and Cancel (Cancel shows the chooser again). The chosen path, or an empty
// text when the operator cancelled or the system could not tell whether the file
// exists (its description has been shown).
QString ChoosePath(OperatorDialogs &dialogs, const OperatorDialogs::FileRequest &request);

// Writes `bytes` as the whole file: to a temporary file beside it, then renamed over
// it, so an interrupted or failed save leaves the old file whole. False with the
// system's description in `error` when it failed; nothing half-written remains.
// A path that names anything but a plain file (a pipe, a device) is refused.
bool WriteWhole(const QString &path, const QByteArray &bytes, QString *error);

// Whether WriteWhole could write the path now (a temporary file beside it can be
// made, and the path is no pipe or device), for a job that names its file before
// the long work that fills it. False with the reason in `error`; nothing is left.
bool CanWrite(const QString &path, QString *error);

// The whole save: ChoosePath, then `bytes()` written as the chosen file. A failure
// is reported with the system's description; a save is named in the Status panel
// (OperatorDialogs::ShowSaved) and confirmed by `savedMessage`. The saved path, or an
// empty text when nothing was saved.
QString Save(OperatorDialogs &dialogs, const OperatorDialogs::FileRequest &request,
             const std::function<QByteArray()> &bytes, const QString &savedMessage);

} // namespace FileSave
