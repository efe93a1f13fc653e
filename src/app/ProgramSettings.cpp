/*
 * Moves stored text values into the serial port and the shared AppState at start, and writes three
 * numbers back at close. The two Apply steps hand their text to the port and return false, after
 * reporting the reason, when it refuses; the Read steps only convert text and set fields of the
 * state. Counts and indexes take a fallback when their key is absent.
 */
#include "app/ProgramSettings.h"

#include "app/AppState.h"
#include "app/SettingsStore.h"
#include "common/NumberText.h"
#include "common/OperatorDialogs.h"
#include "link/SerialComponent.h"

bool ProgramSettings::ApplyPortSettings(SerialComponent &port, OperatorDialogs &dialogs)
{
    const QString settings = store_.Read(QStringLiteral("Settings"));
    // Nothing stored counts as success: the port keeps the settings it has.
    if (settings.isEmpty()) return true;
    const SerialResult result = port.SetSettings(settings);
    if (!result) dialogs.ReportError(result.description);
    return result.ok;
}

bool ProgramSettings::ApplyPortNumberAndHandshaking(SerialComponent &port, OperatorDialogs &dialogs)
{
    const QString commPort = store_.Read(QStringLiteral("CommPort"));
    if (!commPort.isEmpty()) (void)port.SetCommPort(NumberText::ToInt16(commPort));
    const QString handshaking = store_.Read(QStringLiteral("Handshaking"));
    if (handshaking.isEmpty()) return true;
    const SerialResult result = port.SetHandshaking(NumberText::ToInt16(handshaking));
    if (!result) dialogs.ReportError(result.description);
    return result.ok;
}

bool ProgramSettings::ReadFlag(const QString &text, bool whenEmpty)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return whenEmpty;
    if (trimmed.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0) return true;
    if (trimmed.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0) return false;
    // A number counts by its value: "-1" and "0.5" are true, "0" and "0.0" false. A word such as
    // "yes" does not parse and is false, whatever whenEmpty says.
    bool numeric = false;
    const double value = trimmed.toDouble(&numeric);
    return numeric && value != 0.0;
}

QString ProgramSettings::readNumberOr(const QString &key, const QString &fallback) const
{
    // The fallback stands in for an absent key only; a key stored with an empty text gives that
    // empty text.
    return store_.Contains(key) ? store_.Read(key) : fallback;
}

void ProgramSettings::ReadEcho()
{
    state_.EchoEnabled = ReadFlag(store_.Read(QStringLiteral("Echo")));
}

void ProgramSettings::ReadCountsAndIntervals()
{
    state_.UnitCount = NumberText::ToInt16(readNumberOr(QStringLiteral("Tot_unit"), QStringLiteral("1")));
    state_.UpdateRateIndex = NumberText::ToInt16(readNumberOr(QStringLiteral("Time_ss"), QStringLiteral("1")));
    state_.LogIntervalIndex = NumberText::ToInt16(readNumberOr(QStringLiteral("Time_sr"), QStringLiteral("4")));
}

void ProgramSettings::ReadInterface()
{
    // Absent, or a text that is neither a flag nor a number: RS-232, the default.
    const QString text = readNumberOr(QStringLiteral("Interface"), QStringLiteral("True")).trimmed();
    bool numeric = false;
    (void)text.toDouble(&numeric);
    const bool known = numeric || text.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0
                       || text.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0;
    state_.InterfaceRS232 = known ? ReadFlag(text) : true;
}

void ProgramSettings::ReadMonitor()
{
    state_.ComMonitorSetting = NumberText::ToInt16(readNumberOr(QStringLiteral("Com_monitor"), QStringLiteral("0")));
    // Only 1 shows the monitor. The number itself is kept as well, since SaveAtClose() writes it
    // back.
    state_.MonitorVisible = state_.ComMonitorSetting == 1;
}

void ProgramSettings::ReadDevInfo()
{
    state_.DevInfoFlag = NumberText::ToInt16(readNumberOr(QStringLiteral("Dev_info"), QStringLiteral("0")));
}

void ProgramSettings::SaveAtClose()
{
    // Each Write() syncs the store before it returns, so a close cut short keeps the values
    // written so far.
    store_.Write(QStringLiteral("Cur_unit"), QString::number(state_.CurrentUnit));
    store_.Write(QStringLiteral("Com_monitor"), QString::number(state_.ComMonitorSetting));
    store_.Write(QStringLiteral("Dev_info"), QString::number(state_.DevInfoFlag));
}
