/*
 * Turns the program's state into the ReportContent value that a renderer prints, and supplies the
 * texts, paper size and save step around it. Build is the entry point: it collects the meter's
 * fields, the configuration pages and the journal rows, and copies the reading and chart as given.
 * Written data goes through ParameterAt, which finds the parameter, and DataText, which words it
 * like the dialog, so values before and after can be compared as text. The password is withheld in
 * two separate places, the configuration row and the journal row, and both must stay.
 */
#include "report/ReportContent.h"

#include "program/AppState.h"
#include "common/FileSave.h"
#include "common/NumberText.h"
#include "device/DeviceEncoding.h"
#include "device/DeviceParameterMap.h"
#include "device/DialogValues.h"
#include "device/Units.h"
#include "link/PortIdentity.h"
#include "link/SerialComponent.h"
#include "link/WriteJournal.h"

#include <QDir>
#include <QStringList>

#include <algorithm>

#ifdef __GLIBC__
#include <clocale>
#include <cstdint>
#include <cstring>
#include <langinfo.h>
#endif

namespace {

// The parameter whose field starts at `address` and is `count` bytes long.
const ParameterInfo *ParameterAt(const QString &count, const QString &address)
{
    // Address and count are compared as text and both must match, so a write covering part of a
    // field, or several fields at once, yields null.
    for (const ParameterInfo &info : DeviceParameterMap::All()) {
        if (info.AddressText() == address && info.CountText() == count) return &info;
    }
    return nullptr;
}

// A write of any length that covers a byte of the meter's password carries it.
bool TouchesPassword(const QString &count, const QString &address)
{
    const ParameterInfo &password = DeviceParameterMap::Info(Param::DevicePassword);
    const qint64 start = NumberText::HexValue(address);
    const qint64 end = start + NumberText::HexValue(count);
    // Both ranges exclude their end. With a password at 10 to 13, a write of 2 bytes at 8 ends at
    // 10 and misses it, while 3 bytes at 8 touch it.
    return start < password.address + password.bytes && password.address < end;
}

// A field's data as the dialog shows the value it carries; a copy shows as what it
// copies.
QString DataText(const ParameterInfo &written, const QString &data, bool tenths)
{
    switch (written.encoding) {
    case Encoding::Character: return DialogValues::UserUnitText(DeviceEncoding::DecodeCharacters(data, written.bytes));
    case Encoding::Digit: return data;
    case Encoding::UnsignedInteger:
    case Encoding::BitField: break;
    }
    // The copied parameter decides the wording, but the length to decode is that of the field
    // actually written.
    return DialogValues::Text(written.copyOf.value_or(written.id), DeviceEncoding::DecodeInteger(data, written.bytes), tenths);
}

QString Unknown()
{
    return QStringLiteral("unknown");
}

// The unit beside a parameter's box in Device Properties. Some boxes carry a range
// or a hint there instead ("[0-10]", "(two characters)", "Three digits only"):
// those are no unit.
QString UnitOf(const DialogField &field)
{
    const QString caption = QString(field.rightCaption).trimmed();
    if (caption.startsWith(u'[') || caption.startsWith(u'(') || caption.contains(QStringLiteral("only"))) return {};
    return caption;
}

// The first confirmed write of this run to the parameter: what it held before then.
const VerifiedWrite *FirstChange(const QList<VerifiedWrite> &writes, Param id)
{
    // The search takes the earliest entry, as the list must run from oldest to newest: a later
    // write's old value may itself come from this run. Unconfirmed writes are passed over. A write
    // to a copy carries the copy's own id and does not count for the original.
    for (const VerifiedWrite &write : writes) {
        if (!write.confirmed) continue;
        const ParameterInfo *info = ParameterAt(write.count, write.address);
        if (info && info->id == id) return &write;
    }
    return nullptr;
}

// The parameter's value before this run changed it, when it did.
std::optional<QString> Before(const QList<VerifiedWrite> &writes, Param id, const QString &now,
                              const std::function<QString(const QString &data)> &text)
{
    // No value means that nothing is reported as changed. A parameter taken from 5 to 7 and back
    // to 5 has "5" as both texts and so shows no earlier value. This holds only while the caller
    // words `now` the same way as `text` does.
    const VerifiedWrite *first = FirstChange(writes, id);
    if (!first) return std::nullopt;
    if (first->before.isEmpty()) return Unknown();
    const QString before = text(first->before);
    if (before == now) return std::nullopt; // written back to what it was
    return before;
}

QList<ReportContent::Page> Configuration(const DeviceConfig &device, const QString &engUnitName,
                                         const QList<VerifiedWrite> &writes)
{
    // The mode in force now is applied to names, units and earlier values alike, so data written
    // under the other mode is also worded by the present one.
    const bool tenths = TenthsMode(device);
    const auto row = [&](Param id) {
        const ParameterInfo &info = DeviceParameterMap::Info(id);
        ReportContent::Parameter parameter{DialogValues::Name(id, tenths), DialogValues::Shown(device, id), {}, {}};
        if (const DialogField *field = DeviceParameterMap::Dialog(id, tenths)) parameter.unit = UnitOf(*field);
        // Returning here also skips the lookup of the earlier value, which would otherwise bring
        // an old password from the journal into the row.
        if (id == Param::DevicePassword) {
            parameter.value = CommissioningReport::Withheld();
            return parameter;
        }
        parameter.before = Before(writes, id, parameter.value, [&](const QString &data) { return DataText(info, data, tenths); });
        return parameter;
    };

    QList<ReportContent::Page> pages;
    for (DialogPage page : DeviceParameterMap::DialogPages()) {
        ReportContent::Page shown{DialogValues::PageName(page), {}};
        // Rows follow a fixed order on each page: boxes, lists, the totalizer, then option groups.
        // An id listed for boxes or lists must have a dialog field in the current mode, since its
        // page is read directly from that field.
        for (Param id : DeviceParameterMap::DialogBoxes())
            if (DeviceParameterMap::Dialog(id, tenths)->page == page) shown.parameters.append(row(id));
        for (Param id : DeviceParameterMap::DialogLists())
            if (DeviceParameterMap::Dialog(id, tenths)->page == page) shown.parameters.append(row(id));
        if (DeviceParameterMap::TotalizerFrame().page == page) {
            // The dialog's designed caption stays for a multiplier it does not know.
            const QString caption = Units::TotalizerCaption(device.TotalMultiplierCode, engUnitName).value_or(QStringLiteral("%FS"));
            const ParameterInfo &count = DeviceParameterMap::Info(Param::TotalizerRegister);
            shown.parameters.append({QString(DeviceParameterMap::TotalizerFrame().caption), device.TotalText, caption.simplified(),
                                     Before(writes, Param::TotalizerRegister, device.TotalText,
                                            [&](const QString &data) { return DataText(count, data, tenths); })});
        }
        for (const OutputFlagOption &group : DeviceParameterMap::OutputFlagOptions()) {
            if (group.page != page) continue;
            const QString now = DialogValues::OptionText(group, device.OutputFlags);
            const ParameterInfo &flags = DeviceParameterMap::Info(Param::OutputFlags);
            // The groups share one parameter, so a single write of OutputFlags is found for each
            // of them. Comparing the wording per group marks just those whose own option differs
            // from before; if the old data is missing, each group shows "unknown".
            shown.parameters.append({QString(group.frame), now, {}, Before(writes, Param::OutputFlags, now, [&](const QString &data) {
                                         return DialogValues::OptionText(group, DeviceEncoding::DecodeInteger(data, flags.bytes));
                                     })});
        }
        pages.append(shown);
    }
    return pages;
}

ReportContent::Write JournalRow(const VerifiedWrite &write, bool tenths)
{
    // The row starts with an unknown earlier value and the raw data as the new one; a write that
    // matches no parameter keeps both.
    ReportContent::Write row{write.time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
                             CommissioningReport::WrittenParameter(write.count, write.address, tenths), Unknown(),
                             write.data, write.confirmed};
    // This test must precede the parameter lookup. A longer or partial write over the password
    // matches no parameter and would otherwise be returned with its raw data.
    if (TouchesPassword(write.count, write.address)) {
        row.before = row.after = CommissioningReport::Withheld();
        return row;
    }
    const ParameterInfo *info = ParameterAt(write.count, write.address);
    if (!info) return row;
    if (!write.before.isEmpty()) row.before = DataText(*info, write.before, tenths);
    row.after = DataText(*info, write.data, tenths);
    return row;
}

QList<ReportContent::Field> MeterFields(const SerialComponent &port, const QString &deviceName, bool rs232)
{
    const PortIdentity identity = PortIdentity::At(port.DevicePath());
    QList<ReportContent::Field> fields{{QStringLiteral("Device"), deviceName},
                                       {QStringLiteral("Port"), QStringLiteral("Com") + QString::number(port.CommPort())}};
    // An empty path is taken as a closed port. The device name is added in brackets only when it
    // differs from the path, so the same name is not printed twice.
    QString path = identity.path.isEmpty() ? QStringLiteral("none (the port is not open)") : identity.path;
    if (!identity.device.isEmpty() && identity.device != identity.path) path += QStringLiteral(" (") + identity.device + u')';
    fields.append({QStringLiteral("Device path"), path});
    fields.append({QStringLiteral("Adapter serial number"),
                   identity.serialNumber.isEmpty() ? QStringLiteral("not reported by the system") : identity.serialNumber});
    QStringList adapter;
    // Empty parts are dropped, and a description equal to the manufacturer is printed once.
    for (const QString &part : {identity.manufacturer, identity.description})
        if (!part.isEmpty() && !adapter.contains(part)) adapter.append(part);
    if (!adapter.isEmpty()) fields.append({QStringLiteral("Adapter"), adapter.join(QStringLiteral(", "))});
    // Both numbers are needed for the pair. Each is padded to four hexadecimal digits, so 18 and
    // 52 print as "0012:0034".
    if (identity.vendorId && identity.productId)
        fields.append({QStringLiteral("USB vendor and product"), QStringLiteral("%1:%2")
                                                                     .arg(*identity.vendorId, 4, 16, QLatin1Char('0'))
                                                                     .arg(*identity.productId, 4, 16, QLatin1Char('0'))});
    fields.append({QStringLiteral("Line settings"), port.Settings()});
    fields.append({QStringLiteral("Interface"), rs232 ? QStringLiteral("RS232") : QStringLiteral("RS485")});
    return fields;
}

} // namespace

std::optional<ReportContent::Chart::Statistics> ReportContent::Chart::Stats() const
{
    if (points.isEmpty()) return std::nullopt;
    // The bounds start from the first point rather than zero; otherwise a series of purely
    // positive values would report a minimum of 0. Values 2, 4 and 9 give minimum 2, maximum 9 and
    // mean 5.
    Statistics stats{points.first().x(), points.first().x(), points.first().y(), points.first().y(), 0};
    double sum = 0;
    for (const QPointF &point : points) {
        stats.firstSample = std::min(stats.firstSample, point.x());
        stats.lastSample = std::max(stats.lastSample, point.x());
        stats.minimum = std::min(stats.minimum, point.y());
        stats.maximum = std::max(stats.maximum, point.y());
        sum += point.y();
    }
    stats.mean = sum / points.size();
    return stats;
}

QString ReportContent::Title() const
{
    QString title = QStringLiteral("Commissioning Report ") + deviceName;
    if (!job.meterTag.isEmpty()) title += u' ' + job.meterTag;
    return title;
}

QString ReportContent::Author() const
{
    // Without a technician the program's name stands in as author.
    return job.technician.isEmpty() ? program : job.technician;
}

QString ReportContent::Footer() const
{
    QString meter = deviceName;
    if (!job.meterTag.isEmpty()) meter += QStringLiteral(", tag ") + job.meterTag;
    return meter + QStringLiteral(", ") + created.toString(QStringLiteral("yyyy-MM-dd"));
}

ReportContent CommissioningReport::Build(const Sources &sources, const JobDetails &job, ReportContent::Paper paper)
{
    const DeviceConfig &device = sources.state.Device;
    ReportContent content;
    content.program = OperatorDialogs::ApplicationTitle();
    content.version = QStringLiteral(KAVRIN_VERSION);
    content.created = sources.now;
    // The name must be set before the meter fields are built, as they take it from the content.
    content.deviceName = sources.state.DeviceName.trimmed();
    content.meter = MeterFields(sources.port, content.deviceName, sources.interfaceRS232);
    content.job = job;
    content.configurationRead = sources.configurationRead;
    // Without a read configuration the pages stay empty, but the journal's writes are still listed
    // below.
    if (sources.configurationRead) content.configuration = Configuration(device, sources.state.EngUnitName, sources.writes);
    for (const VerifiedWrite &write : sources.writes) content.writes.append(JournalRow(write, TenthsMode(device)));
    content.reading = sources.reading;
    content.chart = sources.chart;
    content.paper = paper;
    return content;
}

ReportContent::Reading CommissioningReport::LastReading(const QString &reading, const QString &unit, const QString &total,
                                                       const QString &totalUnit, const QDateTime &readAt, bool updating,
                                                       bool portLost)
{
    using State = ReportContent::Reading::State;
    // The order of the tests sets their priority: without a valid time there is no reading at all,
    // and a lost port outranks an Update still marked as running.
    const State state = !readAt.isValid() ? State::None : portLost ? State::PortLost : updating ? State::Live : State::UpdateOff;
    // The outer trim removes the joining space when the value or the unit is empty; with both
    // empty the text is empty too.
    return {(reading.trimmed() + u' ' + unit).trimmed(), (total.trimmed() + u' ' + totalUnit.simplified()).trimmed(), readAt, state};
}

QString CommissioningReport::Stamp(const QDateTime &time)
{
    const int offset = time.offsetFromUtc();
    // The sign is dropped here and written separately, so that hours and minutes both come out
    // positive. An offset of -12600 seconds is 210 minutes and prints as "-03:30".
    const int minutes = std::abs(offset) / 60;
    return time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss ")) + (offset < 0 ? u'-' : u'+')
        + QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString CommissioningReport::Withheld()
{
    return QStringLiteral("not printed");
}

QString CommissioningReport::WrittenParameter(const QString &count, const QString &address, bool tenths)
{
    if (const ParameterInfo *info = ParameterAt(count, address)) return DialogValues::Name(info->id, tenths);
    // The count is hexadecimal text but is printed in decimal: "0A" becomes "10 bytes".
    return QStringLiteral("Memory ") + address + QStringLiteral(" (") + QString::number(NumberText::HexValue(count))
        + QStringLiteral(" bytes)");
}

QString CommissioningReport::KnownData(const DeviceConfig &device, const QString &count, const QString &address)
{
    const ParameterInfo *written = ParameterAt(count, address);
    if (!written) return {};
    // A copy's value is taken from its original, while the data below is encoded to the length of
    // the field written. An empty result, once stored as a write's earlier data, is reported as
    // "unknown".
    const ParameterInfo &kept = written->copyOf ? DeviceParameterMap::Info(*written->copyOf) : *written;
    // The totalizer's register holds the count the copy keeps as its digits.
    if (kept.id == Param::TotalizerRegister) {
        bool digits = false;
        const qint64 count = device.TotalText.toLongLong(&digits);
        // Text that is not a whole number, including an empty one, gives no data rather than a
        // false zero.
        return digits ? DeviceEncoding::EncodeInteger(count, written->bytes) : QString();
    }
    if (kept.storage == Storage::Text) return DeviceEncoding::EncodeCharacters(device.UserEUString, written->bytes);
    if (!kept.IsInteger()) return {};
    return DeviceEncoding::EncodeInteger(DeviceParameterMap::Value(device, kept.id), written->bytes);
}

ReportContent::Paper CommissioningReport::PaperFor(QLocale::Territory territory)
{
    // Letter is the custom in North America and a few countries of Latin America and
    // Asia; A4 everywhere else.
    static const QList<QLocale::Territory> letter = {
        QLocale::UnitedStates, QLocale::Canada,    QLocale::Mexico,    QLocale::Philippines,
        QLocale::Chile,        QLocale::Colombia,  QLocale::Venezuela, QLocale::CostaRica,
        QLocale::Guatemala,    QLocale::Panama,    QLocale::PuertoRico, QLocale::DominicanRepublic,
        QLocale::ElSalvador,   QLocale::Nicaragua,
    };
    return letter.contains(territory) ? ReportContent::Paper::Letter : ReportContent::Paper::A4;
}

ReportContent::Paper CommissioningReport::SystemPaper()
{
#ifdef __GLIBC__
    // The locale's own paper (LC_PAPER) where one is set: 279 mm high is Letter.
    const char *name = std::setlocale(LC_PAPER, nullptr);
    // The plain C and POSIX locales say nothing about the user's paper, so they fall through to
    // the territory.
    if (name && std::strcmp(name, "C") != 0 && std::strcmp(name, "POSIX") != 0) {
        // For this item glibc returns the number itself in place of a pointer; it must be
        // converted and never dereferenced.
        const auto height = static_cast<int>(reinterpret_cast<std::intptr_t>(nl_langinfo(_NL_PAPER_HEIGHT)));
        return height == 279 ? ReportContent::Paper::Letter : ReportContent::Paper::A4;
    }
#endif
    return PaperFor(QLocale::system().territory());
}

OperatorDialogs::FileRequest CommissioningReport::SaveRequest(const QDate &date)
{
    // The date is written year first, so the proposed files sort by day, for example
    // "commissioning-2026-12-18.pdf".
    return {QStringLiteral("Save Commissioning Report"), QStringLiteral("PDF Files (*.PDF)|*.pdf|All Files (*.*)|*.*"),
            QDir(FileSave::ProposedFolder())
                .filePath(QStringLiteral("commissioning-") + date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".pdf"))};
}

bool CommissioningReport::Save(const ReportContent &content, const Renderer &render, OperatorDialogs &dialogs)
{
    // Rendering is passed on as a callback rather than done beforehand. An empty result from
    // FileSave counts as not saved.
    return !FileSave::Save(dialogs, SaveRequest(content.created.date()), [&] { return render(content); },
                           QStringLiteral("Commissioning Report has been Saved. Click OK."))
                .isEmpty();
}
