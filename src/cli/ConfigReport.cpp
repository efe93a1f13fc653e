/*
 * Turns configuration records into the reports that kavrin-cli prints: the meter's table, its
 * differences from a file, and the writes an import would make. Records are matched by position,
 * so the index alone decides a record's name, its unit and whether its value counts as a number.
 * Each report is first built as a list and then rendered from that list as text or JSON. The
 * functions keep no state and work only on the records they are given.
 */
#include "cli/ConfigReport.h"

#include "device/DeviceParameterMap.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Looks the name up by position in the table layout, so the index must be one the layout has; the
// callers bound it before they ask.
QString Name(int k)
{
    return QString(DeviceParameterMap::Info(ConfigTable::LayoutParam(k)).fieldName);
}

// The caption right of a dialog box: a unit ("Liters/sec", "x 20 ms"), or a hint
// about what the box takes ("[0-10]", "(two characters)", "Three digits only"),
// which is no unit.
QString UnitOf(Param param, bool tenthsMode)
{
    // The table keeps the meter's count, which in TenthsMode is tenths.
    if (param == Param::MaxFlow && tenthsMode) return QStringLiteral("x 0.1 Liters/sec");
    // A parameter without a dialog box has no field here and gets an empty unit.
    const DialogField *field = DeviceParameterMap::Dialog(param, tenthsMode);
    const QString caption = field ? QString(field->rightCaption).trimmed() : QString();
    if (caption.startsWith(u'[') || caption.startsWith(u'(') || caption.endsWith(QStringLiteral(" only"))) return {};
    return caption;
}

// Shows the data beside the value because differences are found by data: two records could show
// the same value and still differ. A value of 50 with data 0032 reads "50 (0032)".
QString Shown(const QString &value, const QString &data)
{
    return value + QStringLiteral(" (") + data + u')';
}

} // namespace

QList<ConfigReport::Row> ConfigReport::Rows(const QList<ConfigTableRecord> &records, bool tenthsMode)
{
    QList<Row> rows;
    // A short list gives fewer rows, and records beyond the layout are ignored, since they would
    // have no parameter.
    for (int k = 0; k < records.size() && k < ConfigTable::RecordCount; ++k) {
        const ConfigTableRecord &record = records[k];
        rows.append({Name(k), record.value, UnitOf(ConfigTable::LayoutParam(k), tenthsMode), record.address, record.count,
                     record.data, NumericValue(k)});
    }
    return rows;
}

// The data log pointer and the output flags are integers too but stay text. As a JSON number, a
// value written 0200 would come out as 200.
bool ConfigReport::NumericValue(int record)
{
    const Param param = ConfigTable::LayoutParam(record);
    return DeviceParameterMap::Info(param).IsInteger() && param != Param::DataLogPointer && param != Param::OutputFlags;
}

// Gives a number only if the caller allows it and the trimmed text parses as a whole. Otherwise
// the text is returned untrimmed, so an empty value stays an empty string and not 0.
QJsonValue ConfigReport::ValueJson(const QString &value, bool numeric)
{
    bool isNumber = false;
    const double number = value.trimmed().toDouble(&isNumber);
    if (numeric && isNumber) return number;
    return value;
}

QString ConfigReport::TableText(const QList<Row> &rows)
{
    // The widths start at the lengths of the headings Parameter, Value and Unit, so short rows
    // cannot push the headings out of line. The address comes last and is not padded.
    qsizetype nameWidth = 9, valueWidth = 5, unitWidth = 4;
    for (const Row &row : rows) {
        nameWidth = std::max(nameWidth, row.name.size());
        valueWidth = std::max(valueWidth, row.value.size());
        unitWidth = std::max(unitWidth, row.unit.size());
    }
    const auto line = [&](const QString &name, const QString &value, const QString &unit, const QString &address) {
        return name.leftJustified(nameWidth) + QStringLiteral("  ") + value.leftJustified(valueWidth) + QStringLiteral("  ")
            + unit.leftJustified(unitWidth) + QStringLiteral("  ") + address + u'\n';
    };
    QString text = line(QStringLiteral("Parameter"), QStringLiteral("Value"), QStringLiteral("Unit"), QStringLiteral("Address"));
    for (const Row &row : rows) text += line(row.name, row.value, row.unit, row.address);
    return text;
}

QByteArray ConfigReport::Json(const QList<Row> &rows)
{
    // A JSON object in Qt keeps its keys sorted, so the entries come out by name and not in record
    // order. Names must be unique, as a second entry of the same name replaces the first.
    QJsonObject object;
    for (const Row &row : rows) {
        object.insert(row.name, QJsonObject{{QStringLiteral("value"), ValueJson(row.value, row.numeric)},
                                            {QStringLiteral("unit"), row.unit},
                                            {QStringLiteral("address"), row.address},
                                            {QStringLiteral("count"), row.count},
                                            {QStringLiteral("data"), row.data}});
    }
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

QList<ConfigReport::Difference> ConfigReport::Differences(const QList<ConfigTableRecord> &meter,
                                                          const QList<ConfigTableRecord> &file)
{
    QList<Difference> differences;
    for (int k = 0; k < meter.size() && k < ConfigTable::RecordCount; ++k) {
        // A file with too few records is compared as if the missing ones were empty, so each of
        // them is reported unless the meter's data is empty as well.
        const ConfigTableRecord fileRecord = k < file.size() ? file[k] : ConfigTableRecord{};
        // Only the data decides. Values written differently for the same data are no difference.
        if (fileRecord.data == meter[k].data) continue;
        differences.append({Name(k), meter[k].value, meter[k].data, fileRecord.value, fileRecord.data,
                            k < ConfigTable::UploadCount, NumericValue(k)});
    }
    return differences;
}

QString ConfigReport::DifferenceLine(const Difference &difference)
{
    return difference.name + QStringLiteral(": meter ") + Shown(difference.meterValue, difference.meterData)
        + QStringLiteral(", file ") + Shown(difference.fileValue, difference.fileData)
        + (difference.imported ? QString() : QStringLiteral(" (never written by import)"));
}

QByteArray ConfigReport::Json(const QList<Difference> &differences)
{
    QJsonObject object;
    for (const Difference &difference : differences) {
        object.insert(difference.name, QJsonObject{{QStringLiteral("meterValue"), ValueJson(difference.meterValue, difference.numeric)},
                                                   {QStringLiteral("meterData"), difference.meterData},
                                                   {QStringLiteral("fileValue"), ValueJson(difference.fileValue, difference.numeric)},
                                                   {QStringLiteral("fileData"), difference.fileData}});
    }
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

// Lists what an upload would go through, in record order, including records the meter already
// holds; differs marks those that would change something.
QList<ConfigReport::PlannedWrite> ConfigReport::Plan(const QList<ConfigTableRecord> &file,
                                                     const QList<ConfigTableRecord> &meter, bool tenthsMode,
                                                     int uploadCount)
{
    QList<PlannedWrite> plan;
    for (int k = 0; k < uploadCount && k < file.size(); ++k) {
        const ConfigTableRecord &record = file[k];
        const bool kept = k == ConfigTable::AFCorrectionRecord && tenthsMode;
        // A kept record is not marked as differing even when the file has other data, because it
        // would not be written. A record the meter's list lacks does count as differing.
        const bool differs = !kept && (k >= meter.size() || meter[k].data != record.data);
        plan.append({k, Name(k), record.address, record.count, record.data, kept, differs});
    }
    return plan;
}

// The meter list must be the one given to Plan, because the record number is used as an index into
// it. A kept record is shown without its data, since the file's data is not sent.
QString ConfigReport::PlanLine(const PlannedWrite &write, const QList<ConfigTableRecord> &meter)
{
    if (write.kept)
        return QStringLiteral("keep  %1 %2 %3  (the meter keeps its AF correction)").arg(write.address, write.count, write.name);
    QString line = QStringLiteral("write %1 %2 %3 %4").arg(write.address, write.count, write.data, write.name);
    if (write.differs)
        line += QStringLiteral("  (the meter holds %1)")
                    .arg(write.record < meter.size() ? meter[write.record].data : QStringLiteral("nothing"));
    return line;
}

QByteArray ConfigReport::Json(const QList<PlannedWrite> &plan)
{
    // An array, unlike the objects of the other reports, keeps the order of the writes.
    QJsonArray array;
    for (const PlannedWrite &write : plan) {
        array.append(QJsonObject{{QStringLiteral("record"), write.record},
                                 {QStringLiteral("name"), write.name},
                                 {QStringLiteral("address"), write.address},
                                 {QStringLiteral("count"), write.count},
                                 {QStringLiteral("data"), write.data},
                                 {QStringLiteral("action"), write.kept ? QStringLiteral("keep") : QStringLiteral("write")},
                                 {QStringLiteral("differs"), write.differs}});
    }
    return QJsonDocument(array).toJson(QJsonDocument::Indented);
}
