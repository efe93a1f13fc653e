#pragma once
// The configuration table: the portable snapshot of a meter's settings, one record per
// configuration parameter in a fixed order (the layout). Export builds it from what
// the last synchronisation read; import checks a table read from a file before a
// single byte of it goes to the meter.

#include "device/DeviceParameterMap.h"

#include <QList>
#include <QString>
#include <optional>

struct MeterCopy;

// Five texts, as shown and as stored in the file.
struct ConfigTableRecord
{
    QString number;  // the record's index, left-aligned in three characters ("0  ", "25 ")
    QString address; // four uppercase hexadecimal characters
    QString count;   // "01" to "04"
    QString data;    // two hexadecimal characters per byte; empty when its read failed
    QString value;   // the value as the program understands it (shown only)

    bool operator==(const ConfigTableRecord &) const = default;
};

namespace ConfigTable {

inline constexpr int RecordCount = 26;  // records of the layout
inline constexpr int UploadCount = 25;  // records 0 to 24 are written; the last is shown only
// The record a meter in TenthsMode keeps: its AF correction.
inline constexpr int AFCorrectionRecord = 24;

// The parameter of layout row k (0 to 25).
Param LayoutParam(int k);

// Record k's number field.
QString NumberField(int k);

// The 26 records from the synchronisation's raw texts and the configuration copy.
// A data field whose source text is empty or too short is empty.
QList<ConfigTableRecord> Build(const MeterCopy &meter);

// The value record k's data stands for, read as the program reads the meter's
// memory: what the value column of a table built from such a meter shows. Empty
// for empty data.
QString DataValue(int k, const QString &data);

// One line of a display box: the five fields joined by `gap`, then a carriage return.
QString DisplayLine(const ConfigTableRecord &record, const QString &gap);

// Why the table cannot be uploaded, naming the first record at fault; nothing when
// the table is whole: records 0 to 25, each once and in its place (record 25 too,
// although it is never written: a table whose last record is damaged may be damaged
// anywhere), and each well-formed: the address four hexadecimal characters and the
// layout's, the count the layout's, the data hexadecimal of exactly twice the count,
// the value the number the data stands for where the value column holds a number,
// and the number field the record's. `lastCutShort`: the file ended inside its last
// record.
std::optional<QString> UploadRefusal(const QList<ConfigTableRecord> &records, bool lastCutShort = false);

} // namespace ConfigTable
