#pragma once
// The main window's caption: the product's one name, alone or followed by the name of
// the log file being written. Every caption the window shows is made here, so that no
// state shows the program under another name.

#include <QFileInfo>
#include <QString>

namespace WindowCaption {

inline QString Plain() { return QStringLiteral("KAVRIN Terminal"); }

// "KAVRIN Terminal - run.log" for /home/tech/run.log: the name without its folder.
inline QString WithFile(const QString &path)
{
    return Plain() + QStringLiteral(" - ") + QFileInfo(path).fileName();
}

} // namespace WindowCaption
