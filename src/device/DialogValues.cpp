/*
 * Produces the names and value texts under which parameters are shown to the operator. Names come
 * from the captions and frames in DeviceParameterMap, so they follow the dialog's wording. Shown
 * fetches a value from the configuration and passes it to Text, which chooses the format by
 * parameter. The caller of Name and Text supplies the tenths mode, while Shown takes it from the
 * same configuration as the value.
 */
#include "device/DialogValues.h"

#include "common/NumberText.h"
#include "device/DeviceEncoding.h"
#include "device/Units.h"

#include <QStringList>

namespace {

QString ListText(Param id, qint32 value)
{
    const QStringList texts = id == Param::EngUnitCode ? Units::EngUnitListTexts() : Units::TimeBaseListTexts();
    // A code outside the list leaves the list without a selection: the code is all
    // there is to show.
    return value >= 0 && value < texts.size() ? texts.at(value) : QString::number(value);
}

} // namespace

QString DialogValues::AsName(QLatin1String caption)
{
    // The final trim is needed for captions with a space before the colon: "High Frequensy Cutoff
    // : " still ends in a space once the colon is gone.
    QString name = QString(caption).remove(u'&').simplified();
    if (name.endsWith(u':')) name.chop(1);
    return name.trimmed();
}

QString DialogValues::PageName(DialogPage page)
{
    QString name = QString(DeviceParameterMap::PageCaption(page));
    while (name.endsWith(u'.')) name.chop(1);
    return name;
}

QString DialogValues::Name(Param id, bool tenths)
{
    const ParameterInfo &info = DeviceParameterMap::Info(id);
    // The recursion ends after one step, because no original is itself a copy; LogIntervalCopy
    // becomes "Data Log Interval (copy)".
    if (info.copyOf) return Name(*info.copyOf, tenths) + QStringLiteral(" (copy)");
    if (const DialogField *field = DeviceParameterMap::Dialog(id, tenths))
        return AsName(field->caption.isEmpty() ? field->frame : field->caption);
    switch (id) {
    case Param::OutputFlags: {
        QStringList frames;
        for (const OutputFlagOption &group : DeviceParameterMap::OutputFlagOptions()) frames.append(QString(group.frame));
        return frames.join(QStringLiteral(", "));
    }
    case Param::TotalizerRegister: return QString(DeviceParameterMap::TotalizerFrame().caption);
    case Param::TotalMultiplierCode:
        return QString(DeviceParameterMap::TotalizerFrame().caption) + QStringLiteral(" (multiplier)");
    default: return QString(info.fieldName);
    }
}

QString DialogValues::Text(Param id, qint32 value, bool tenths)
{
    switch (id) {
    // In tenths mode a stored 1234 is formatted as 123.4.
    case Param::MaxFlow: return tenths ? Units::FormatFlowValue(value / 10.0) : QString::number(value);
    // Two bytes on the meter: shown as the address they hold.
    case Param::DataLogPointer: return NumberText::HexAddress(value & 0xFFFF);
    case Param::EngUnitCode:
    case Param::EUTimeBase: return ListText(id, value);
    // The totalizer frame shows the count in all its digits.
    case Param::TotalizerRegister:
        // The width is the byte count of TotalDigits, so 1234 becomes 00001234.
        return QStringLiteral("%1").arg(value, DeviceParameterMap::Info(Param::TotalDigits).bytes, 10, QLatin1Char('0'));
    case Param::OutputFlags: {
        QStringList options;
        for (const OutputFlagOption &group : DeviceParameterMap::OutputFlagOptions())
            options.append(QString(group.frame) + QStringLiteral(": ") + OptionText(group, value));
        return options.join(QStringLiteral(", "));
    }
    default: return QString::number(value);
    }
}

QString DialogValues::UserUnitText(const QString &characters)
{
    return DeviceEncoding::TextBeforeZero(characters);
}

QString DialogValues::Shown(const DeviceConfig &config, Param id)
{
    // This text has no integer field, so Value would give 0 for it.
    if (id == Param::UserEUString) return UserUnitText(config.UserEUString);
    return Text(id, DeviceParameterMap::Value(config, id), TenthsMode(config));
}

QString DialogValues::OptionText(const OutputFlagOption &group, qint32 flags)
{
    // Only the group's own bit counts: flags of 3 and bit 2 give setText.
    return QString(flags & group.bit ? group.setText : group.clearedText);
}
