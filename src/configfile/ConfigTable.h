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
inline constexpr int MaxRecords = 99;   // most records an import keeps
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
// records 0 to 24 are all fit to write: every address four hexadecimal characters
// and the layout's, every count the layout's, every data field hexadecimal of
// exactly twice the count; at least 25 records and at most 99.
std::optional<QString> UploadRefusal(const QList<ConfigTableRecord> &records);

} // namespace ConfigTable
