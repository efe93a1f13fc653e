#pragma once
// What kavrin-cli prints of a configuration: the configuration table's records by
// parameter name (info, as a table or a JSON object) and the records in which a
// meter and a table file differ (diff), and what an import would write (import
// --dry-run). Pure functions over records; JSON values are numbers where the value
// is a number.

#include "configfile/ConfigTable.h"

#include <QByteArray>
#include <QJsonValue>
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
    bool numeric = false; // the value is a decimal number (not hexadecimal, not text)
};

// Whether the record's value, as the table shows it, is a decimal number: the
// integer parameters, but the data log pointer and the output flags, which the
// table shows in hexadecimal.
bool NumericValue(int record);
// The value as JSON: a number when `numeric` and it reads as one, else the text.
QJsonValue ValueJson(const QString &value, bool numeric);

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
    bool numeric = false;
};

// The records whose data differ, by position in the table; a record the file lacks
// differs.
QList<Difference> Differences(const QList<ConfigTableRecord> &meter, const QList<ConfigTableRecord> &file);
// "MaxFlow: meter 2500 (000009C4), file 3000 (00000BB8)", and for record 25
// "... (never written by import)"
QString DifferenceLine(const Difference &difference);
// {"MaxFlow": {"meterValue": 2500, "meterData": "000009C4", "fileValue": 3000, "fileData": "00000BB8"}, ...}
QByteArray Json(const QList<Difference> &differences);

// One record as import --dry-run shows it: written, or kept (the AF correction a
// meter in TenthsMode keeps), and whether the meter holds other data there now.
struct PlannedWrite
{
    int record = 0;
    QString name;
    QString address;
    QString count;
    QString data;
    bool kept = false;
    bool differs = false;
};
QList<PlannedWrite> Plan(const QList<ConfigTableRecord> &file, const QList<ConfigTableRecord> &meter, bool tenthsMode,
                         int uploadCount);
// "write 01E9 01 2D TimeOut  (the meter holds 05)", "write ... TimeOut" when the
// meter holds it already, "keep  0124 02 AFCorrection  (the meter keeps its AF correction)"
QString PlanLine(const PlannedWrite &write, const QList<ConfigTableRecord> &meter);
// [{"record": 9, "name": "TimeOut", "address": "01E9", "count": "01", "data": "2D",
//   "action": "write", "differs": true}, ...]
QByteArray Json(const QList<PlannedWrite> &plan);

} // namespace ConfigReport
