#include "report/ReportContent.h"

#include "program/AppState.h"
#include "common/FileSave.h"
#include "common/NumberText.h"
#include "device/DeviceEncoding.h"
#include "device/DeviceParameterMap.h"
#include "device/Units.h"
#include "link/SerialComponent.h"
#include "link/WriteJournal.h"

#include <QDir>

namespace {

// The parameter whose field starts at `address` and is `count` bytes long.
const ParameterInfo *ParameterAt(const QString &count, const QString &address)
{
    for (const ParameterInfo &info : DeviceParameterMap::All()) {
        if (info.AddressText() == address && info.CountText() == count) return &info;
    }
    return nullptr;
}

// A parameter's value as the operator knows it: codes with their names, the
// pointer and the flags in hexadecimal, the maximum flow in litres per second.
QString IntegerText(Param id, qint32 value, bool tenths)
{
    switch (id) {
    case Param::EngUnitCode: return QString::number(value) + QStringLiteral(" (") + Units::EngUnitName(value).trimmed() + u')';
    case Param::EUTimeBase: return QString::number(value) + QStringLiteral(" (") + Units::TimeBaseName(value).trimmed() + u')';
    case Param::DataLogPointer: return NumberText::HexAddress(value & 0xFFFF);
    case Param::OutputFlags: return NumberText::HexCount(value & 0xFF);
    case Param::MaxFlow:
        if (tenths) return QString::number(value / 10.0, 'f', 1);
        return QString::number(value);
    default: return QString::number(value);
    }
}

// A write-only copy holds what its parameter holds.
QString ValueInCopy(const DeviceConfig &device, const ParameterInfo &written)
{
    const ParameterInfo &info = written.copyOf ? DeviceParameterMap::Info(*written.copyOf) : written;
    if (info.storage == Storage::Text) return DeviceEncoding::TextBeforeZero(device.UserEUString);
    if (!info.IsInteger()) return {};
    return IntegerText(info.id, DeviceParameterMap::Value(device, info.id), TenthsMode(device));
}

QString ValueOfData(const DeviceConfig &device, const ParameterInfo &info, const QString &data)
{
    switch (info.encoding) {
    case Encoding::Character: return DeviceEncoding::TextBeforeZero(DeviceEncoding::DecodeCharacters(data, info.bytes));
    case Encoding::Digit: return data;
    case Encoding::UnsignedInteger:
    case Encoding::BitField: break;
    }
    return IntegerText(info.copyOf.value_or(info.id), DeviceEncoding::DecodeInteger(data, info.bytes), TenthsMode(device));
}

// The unit beside a parameter's box in Device Properties. Some boxes carry a range
// or a hint there instead ("[0-10]", "(two characters)", "Three digits only"):
// those are no unit.
QString UnitOf(const ParameterInfo &info, bool tenths)
{
    const DialogField *field = DeviceParameterMap::Dialog(info.id, tenths);
    if (!field) return {};
    const QString caption = QString(field->rightCaption).trimmed();
    if (caption.startsWith(u'[') || caption.startsWith(u'(') || caption.contains(QStringLiteral("only"))) return {};
    return caption;
}

} // namespace

ReportContent CommissioningReport::Build(const Sources &sources)
{
    const DeviceConfig &device = sources.state.Device;
    const bool tenths = TenthsMode(device);
    ReportContent content;
    content.created = sources.now;
    content.version = QStringLiteral(KAVRIN_VERSION);
    content.port = QStringLiteral("Com") + QString::number(sources.port.CommPort());
    content.settings = sources.port.Settings();
    content.interface = sources.interfaceRS232 ? QStringLiteral("RS232") : QStringLiteral("RS485");
    content.configurationRead = sources.configurationRead;
    if (sources.configurationRead) {
        for (const ParameterInfo &info : DeviceParameterMap::All()) {
            if (info.storage != Storage::Int16 && info.storage != Storage::Int32 && info.storage != Storage::Text) continue;
            content.configuration.append({QString(info.fieldName), ValueInCopy(device, info), UnitOf(info, tenths)});
        }
    }
    for (const VerifiedWrite &write : sources.writes) {
        const ParameterInfo *info = ParameterAt(write.count, write.address);
        content.writes.append({write.time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
                               WrittenParameter(write.count, write.address), write.before,
                               info ? ValueOfData(device, *info, write.data) : write.data, write.confirmed});
    }
    content.reading = sources.reading;
    content.total = sources.total;
    content.chart = sources.chart;
    return content;
}

QString CommissioningReport::WrittenParameter(const QString &count, const QString &address)
{
    if (const ParameterInfo *info = ParameterAt(count, address)) return QString(info->fieldName);
    return QStringLiteral("Memory ") + address + QStringLiteral(" (") + QString::number(NumberText::HexValue(count))
        + QStringLiteral(" bytes)");
}

QString CommissioningReport::KnownValue(const DeviceConfig &device, const QString &count, const QString &address)
{
    const ParameterInfo *info = ParameterAt(count, address);
    return info ? ValueInCopy(device, *info) : QString();
}

OperatorDialogs::FileRequest CommissioningReport::SaveRequest(const QDate &date)
{
    return {QStringLiteral("Save Commissioning Report"), QStringLiteral("PDF Files (*.PDF)|*.pdf|All Files (*.*)|*.*"),
            QDir(FileSave::ProposedFolder())
                .filePath(QStringLiteral("commissioning-") + date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".pdf"))};
}

bool CommissioningReport::Save(const ReportContent &content, const Renderer &render, OperatorDialogs &dialogs)
{
    const QString path = FileSave::ChoosePath(dialogs, SaveRequest(content.created.date()));
    if (path.isEmpty()) return false;
    QString error;
    if (!FileSave::WriteWhole(path, render(content), &error)) {
        dialogs.ReportError(error);
        return false;
    }
    dialogs.Inform(QStringLiteral("Commissioning Report has been Saved. Click OK."));
    return true;
}
