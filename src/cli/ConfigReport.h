#pragma once
// What kavrin-cli prints of a configuration: the configuration table's records by
// parameter name (info, as a table or a JSON object) and the records in which a
// meter and a table file differ (diff). Pure functions over records.

#include "configfile/ConfigTable.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace ConfigReport {

struct Row
{
    QString name;    // the parameter's name in the parameter map
    QString value;   // as the configuration table shows it
    QString unit;    // the Device Properties dialog's unit caption; empty when it has none
    QString address; // four hexadecimal digits
    QString count;   // bytes, two hexadecimal digits
    QString data;    // the meter's bytes as hexadecimal text
};

// One row per record of the table, in the table's order. `tenthsMode` chooses the
// unit caption of the maximum flow.
QList<Row> Rows(const QList<ConfigTableRecord> &records, bool tenthsMode);

// Columns name, value, unit and address, aligned, with a heading line.
QString TableText(const QList<Row> &rows);
// {"MaxFlow": {"value": "...", "unit": "...", "address": "0105", "count": "04", "data": "..."}, ...}
QByteArray Json(const QList<Row> &rows);

struct Difference
{
    QString name;
    QString meterValue;
    QString meterData;
    QString fileValue;
    QString fileData;
    // Import writes the record (records 0 to 24); record 25 is only shown, so a
    // difference there stays whatever is imported.
    bool imported = true;
};

// The records whose data differ, by position in the table; a record the file lacks
// differs.
QList<Difference> Differences(const QList<ConfigTableRecord> &meter, const QList<ConfigTableRecord> &file);
// "MaxFlow: meter 2500 (000009C4), file 3000 (00000BB8)", and for record 25
// "... (never written by import)"
QString DifferenceLine(const Difference &difference);

} // namespace ConfigReport
