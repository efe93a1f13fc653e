#include "cli/ConfigReport.h"

#include "device/DeviceParameterMap.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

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
    const DialogField *field = DeviceParameterMap::Dialog(param, tenthsMode);
    const QString caption = field ? QString(field->rightCaption).trimmed() : QString();
    if (caption.startsWith(u'[') || caption.startsWith(u'(') || caption.endsWith(QStringLiteral(" only"))) return {};
    return caption;
}

QString Shown(const QString &value, const QString &data)
{
    return value + QStringLiteral(" (") + data + u')';
}

} // namespace

QList<ConfigReport::Row> ConfigReport::Rows(const QList<ConfigTableRecord> &records, bool tenthsMode)
{
    QList<Row> rows;
    for (int k = 0; k < records.size() && k < ConfigTable::RecordCount; ++k) {
        const ConfigTableRecord &record = records[k];
        rows.append({Name(k), record.value, UnitOf(ConfigTable::LayoutParam(k), tenthsMode), record.address, record.count,
                     record.data});
    }
    return rows;
}

QString ConfigReport::TableText(const QList<Row> &rows)
{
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
    QJsonObject object;
    for (const Row &row : rows) {
        object.insert(row.name, QJsonObject{{QStringLiteral("value"), row.value},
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
        const ConfigTableRecord fileRecord = k < file.size() ? file[k] : ConfigTableRecord{};
        if (fileRecord.data == meter[k].data) continue;
        differences.append(
            {Name(k), meter[k].value, meter[k].data, fileRecord.value, fileRecord.data, k < ConfigTable::UploadCount});
    }
    return differences;
}

QString ConfigReport::DifferenceLine(const Difference &difference)
{
    return difference.name + QStringLiteral(": meter ") + Shown(difference.meterValue, difference.meterData)
        + QStringLiteral(", file ") + Shown(difference.fileValue, difference.fileData)
        + (difference.imported ? QString() : QStringLiteral(" (never written by import)"));
}
