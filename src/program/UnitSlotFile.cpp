/*
 * Writes the slot file through QSaveFile, so a failed write leaves the earlier file whole.
 */
#include "program/UnitSlotFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>

namespace UnitSlotFile {

QString DefaultPath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("setup.dat"));
}

bool Write(const QString &path, int unitCount)
{
    QByteArray content;
    // A count of 6 gives four lines, 0 an empty file.
    for (int slot = 1; slot <= qMin(unitCount, 4); ++slot)
        content += '"' + QByteArray::number(slot) + "\",\"\",0,0,0,1\r\n";
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(content);
    // Also false when the write above failed, so its result needs no check there.
    return file.commit();
}

} // namespace UnitSlotFile
