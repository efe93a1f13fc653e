/*
 * Carries stored texts from the settings store into the program's state and the serial port at
 * start, and writes three state values back at close. Numbers go through NumberText and flags
 * through ReadFlag. Where the port refuses stored line settings or flow control, the operator is
 * told and the stored text is left alone. An absent key gives a default, which is kept apart from
 * a key stored with empty text.
 */
#include "program/ProgramSettings.h"

#include "program/AppState.h"
#include "program/SettingsStore.h"
#include "common/NumberText.h"
#include "common/SettingsKeys.h"
#include "common/OperatorDialogs.h"
#include "link/SerialComponent.h"

// The caller passes the value in effect after asking the port for it following the refusal, so the
// message names what the port really runs with.
void ProgramSettings::reportRefused(OperatorDialogs &dialogs, const QString &key, const QString &value,
                                    const QString &reason, const QString &inEffect) const
{
    dialogs.ReportError(QStringLiteral("The stored value %1=%2 in %3 was refused: %4.\r"
                                       "The port uses %5 until the port settings dialog stores another.")
                            .arg(key, value, store_.FileName(), reason, inEffect));
}

void ProgramSettings::ReportUnreadableStore(OperatorDialogs &dialogs) const
{
    // A copy that was made is reported first; the second message is for a store that is kept
    // unwritten without one. When neither holds, nothing is shown.
    if (!store_.UnreadableCopy().isEmpty()) {
        dialogs.ReportError(QStringLiteral("The settings file %1 could not be read.\r"
                                           "A copy of it is kept as %2. The program starts with its default "
                                           "settings and Com bindings.")
                                .arg(store_.FileName(), store_.UnreadableCopy()));
    } else if (store_.KeptUnwritten()) {
        dialogs.ReportError(QStringLiteral("The settings file %1 could not be read, and no copy of it could be "
                                           "made beside it.\rThe program starts with its default settings and "
                                           "leaves the file as it is.")
                                .arg(store_.FileName()));
    }
}

void ProgramSettings::ApplyPortSettings(SerialComponent &port, OperatorDialogs &dialogs)
{
    const QString settings = store_.Read(SettingsKeys::Settings());
    // With nothing stored, the port keeps the settings it already has.
    if (settings.isEmpty()) return;
    if (const SerialResult result = port.SetSettings(settings); !result)
        reportRefused(dialogs, SettingsKeys::Settings(), settings, result.description,
                      QStringLiteral("the line settings ") + port.Settings());
}

void ProgramSettings::ApplyPortNumberAndHandshaking(SerialComponent &port, OperatorDialogs &dialogs)
{
    const QString commPort = store_.Read(SettingsKeys::CommPort());
    // The result is dropped on purpose of going on: a refused number does not keep the flow
    // control below from being read.
    if (!commPort.isEmpty()) (void)port.SetCommPort(NumberText::ToInt16(commPort));
    const QString handshaking = store_.Read(SettingsKeys::Handshaking());
    if (handshaking.isEmpty()) return;
    if (const SerialResult result = port.SetHandshaking(NumberText::ToInt16(handshaking)); !result)
        reportRefused(dialogs, SettingsKeys::Handshaking(), handshaking, result.description,
                      QStringLiteral("the flow control ") + QString::number(port.Handshaking()));
}

// The words are tried before the number, in any letter case and without surrounding blanks. So "
// true " and "-1" are true, "0.0" and "yes" are false, and whenEmpty decides for blank text alone.
bool ProgramSettings::ReadFlag(const QString &text, bool whenEmpty)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return whenEmpty;
    if (trimmed.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0) return true;
    if (trimmed.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0) return false;
    bool numeric = false;
    const double value = trimmed.toDouble(&numeric);
    return numeric && value != 0.0;
}

QString ProgramSettings::readNumberOr(const QString &key, const QString &fallback) const
{
    // The fallback is for an absent key only; a key stored with empty text returns that empty
    // text.
    return store_.Contains(key) ? store_.Read(key) : fallback;
}

void ProgramSettings::ReadEcho()
{
    state_.EchoEnabled = ReadFlag(store_.Read(SettingsKeys::Echo()));
}

void ProgramSettings::ReadCountsAndIntervals()
{
    // The two index fallbacks, 1 and 4, equal the defaults in PortSettings. No range is checked
    // here; PortProperties bounds the indexes to its interval lists when the dialog loads.
    state_.UnitCount = NumberText::ToInt16(readNumberOr(SettingsKeys::TotUnit(), QStringLiteral("1")));
    state_.UpdateRateIndex = NumberText::ToInt16(readNumberOr(SettingsKeys::TimeSs(), QStringLiteral("1")));
    state_.LogIntervalIndex = NumberText::ToInt16(readNumberOr(SettingsKeys::TimeSr(), QStringLiteral("4")));
}

bool ProgramSettings::ReadInterface() const
{
    // Absent, or a text that is neither a flag nor a number: RS-232, the default.
    const QString text = readNumberOr(SettingsKeys::Interface(), QStringLiteral("True")).trimmed();
    bool numeric = false;
    (void)text.toDouble(&numeric);
    // ReadFlag alone would turn unreadable text into false, which means RS485. Checking the form
    // first lets "abc" or a blank value give RS232, while "0" still gives RS485.
    const bool known = numeric || text.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0
                       || text.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0;
    return known ? ReadFlag(text) : true;
}

void ProgramSettings::ReadMonitor()
{
    state_.ComMonitorSetting = NumberText::ToInt16(readNumberOr(SettingsKeys::ComMonitor(), QStringLiteral("0")));
    // Only the value 1 shows the monitor; another number is kept as it is and written back at
    // close.
    state_.MonitorVisible = state_.ComMonitorSetting == 1;
}

void ProgramSettings::ReadDevInfo()
{
    state_.DevInfoFlag = NumberText::ToInt16(readNumberOr(SettingsKeys::DevInfo(), QStringLiteral("0")));
}

void ProgramSettings::SaveAtClose()
{
    // The interval indexes are not saved here, because PortProperties stores them when the dialog
    // is accepted.
    store_.Write(SettingsKeys::CurUnit(), QString::number(state_.CurrentUnit));
    store_.Write(SettingsKeys::ComMonitor(), QString::number(state_.ComMonitorSetting));
    store_.Write(SettingsKeys::DevInfo(), QString::number(state_.DevInfoFlag));
}
