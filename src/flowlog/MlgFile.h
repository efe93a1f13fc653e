#pragma once
// The flow memory log file (.mlg): a line with MaxFlow, ScaleFactor and FluidDensity,
// then one line "n,value" per sample; decimal numbers, single commas, CR LF, Latin-1.
// Writer and reader are pure: bytes in, values out.

#include "device/Units.h"
#include "flowlog/FlowLogTable.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

namespace MlgFile {

// Line 1 and the sample lines of the first `count` rows.
QByteArray Write(qint32 maxFlow, qint32 scaleFactor, qint32 fluidDensity, const QList<FlowLogTable::Row> &rows,
                 int count);

struct Record
{
    QString number; // the first field as written
    QString value;  // the second field as written (empty when the line has one field)
};

struct Contents
{
    enum class Verdict {
        Read,        // a header of three numbers; the records follow
        Empty,       // no line at all
        NoHeader,    // the first line does not hold exactly three numbers
    };
    Verdict verdict = Verdict::Empty;
    Units::FlowLogHeader header;
    QList<Record> records;  // the first maxRecords records
    qint64 recordCount = 0; // every record of the file, kept or not
};

// Reads the header line and the records after it. A line ends at CR, LF or CR LF;
// empty lines are skipped; fields are bare or in double quotes, separated by commas.
// Each line after the header is one record; its fields beyond the second are
// ignored. Never fails on any bytes: what does not read is reported in the verdict.
Contents Read(QByteArrayView bytes, int maxRecords = FlowLogTable::MaxRows);

} // namespace MlgFile
