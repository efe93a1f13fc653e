#pragma once
// "setup.dat" beside the executable: one line per unit slot, written at Exit only.

#include <QString>

namespace UnitSlotFile {
// The file's path: the program's folder joined with "setup.dat".
QString DefaultPath();
// Line i (from 1): "i","",0,0,0,1 with CR LF; one line per slot up to unitCount, at
// most four. An existing file is replaced. False when the file cannot be written.
bool Write(const QString &path, int unitCount);
} // namespace UnitSlotFile
