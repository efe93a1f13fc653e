#include "program/PortProperties.h"

#include "program/AppState.h"
#include "program/ProgramSettings.h"
#include "program/SettingsStore.h"
#include "common/OperatorDialogs.h"
#include "common/SettingsKeys.h"
#include "link/LinkTransport.h"
#include "link/PortBindings.h"
#include "link/SerialSettings.h"

#include <QFileInfo>

namespace {

int EntryAt(const QList<int> &list, int index)
{
    if (list.isEmpty()) return 0;
    return list.at(qBound(0, index, int(list.size()) - 1));
}

// Two paths that name the same device (a link and its target) count as one.
bool SameDevice(const QString &a, const QString &b)
{
    if (a == b) return true;
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

} // namespace

PortProperties::PortProperties(AppState &state, SerialComponent &port, LinkTransport &link, SettingsStore &store,
                               OperatorDialogs &dialogs, Intervals intervals,
                               QObject *parent)
    : QObject(parent), state_(state), port_(port), link_(link), store_(store), dialogs_(dialogs),
      intervals_(std::move(intervals))
{
}

QString PortProperties::DeviceFor(int port) const
{
    if (DeviceInEffect) return DeviceInEffect(port);
    return PortBindings(store_.Settings()).DevicePath(port);
}

bool PortProperties::IsBound(int port) const
{
    return PortBindings(store_.Settings()).IsBound(port);
}

PortSettings PortProperties::Load() const
{
    PortSettings values;
    values.interfaceRS232 = link_.InterfaceRS232();
    (void)values.ReadSettingsText(port_.Settings());
    values.port = port_.CommPort();
    values.device = DeviceFor(values.port);
    values.flowControl = port_.Handshaking();
    values.echo = state_.EchoEnabled;
    values.updateRateIndex = qBound(0, int(state_.UpdateRateIndex), int(intervals_.updateRates.size()) - 1);
    values.logIntervalIndex = qBound(0, int(state_.LogIntervalIndex), int(intervals_.logIntervals.size()) - 1);
    return values;
}

void PortProperties::ChooseInterface(bool rs232)
{
    link_.SetInterfaceRS232(rs232);
    // The panel says what the link now does, OK or not.
    emit PanelText(StatusPanel::Interface,
                   QStringLiteral("Interface: ") + (rs232 ? QStringLiteral("RS232") : QStringLiteral("RS485")));
}

void PortProperties::ChooseUpdateRate(int index)
{
    state_.UpdateRateIndex = static_cast<qint16>(index);
    const int interval = EntryAt(intervals_.updateRates, index);
    emit UpdateRateChosen(interval);
    emit PanelText(StatusPanel::UpdateRate, QStringLiteral("Update Rate: ") + QString::number(interval) + QStringLiteral(" ms"));
}

void PortProperties::ChooseLogInterval(int index)
{
    state_.LogIntervalIndex = static_cast<qint16>(index);
    emit LogIntervalChosen(EntryAt(intervals_.logIntervals, index));
}

bool PortProperties::applyPortAndDevice(const PortSettings &chosen)
{
    PortBindings bindings(store_.Settings());
    const int oldPort = port_.CommPort();
    const QString device = chosen.device.trimmed();
    const bool portChanged = chosen.port != oldPort;
    const bool deviceChanged = !device.isEmpty() && device != DeviceFor(chosen.port);
    if (!portChanged && !deviceChanged) return true;

    const bool wasOpen = port_.PortOpen();
    const QString newDevice = deviceChanged ? device : DeviceFor(chosen.port);
    // The device is tried before the working port is touched: a typed path that is
    // wrong leaves everything as it was. The open port's own device needs no trial
    // (it is in use by this very port). A closed port only changing its number is
    // not tried: the device may be plugged in later.
    const bool inUseHere = wasOpen && SameDevice(newDevice, DeviceFor(oldPort));
    if ((deviceChanged || wasOpen) && !inUseHere) {
        if (const SerialResult tried = TryDevice(chosen.port, newDevice); !tried) {
            dialogs_.ReportError(tried.description);
            return false;
        }
    }

    if (wasOpen) {
        link_.Close(); // closes, and the window shows it closed
        if (port_.PortOpen()) return false; // the port refused to close; its reason was shown
    }
    if (const SerialResult renumbered = port_.SetCommPort(chosen.port); !renumbered) {
        dialogs_.ReportError(renumbered.description);
        (void)port_.SetCommPort(oldPort);
        return false;
    }
    const bool wasBound = bindings.IsBound(chosen.port);
    const QString oldBinding = bindings.DevicePath(chosen.port);
    if (deviceChanged) {
        if (const SerialResult bound = bindings.Bind(chosen.port, device); !bound) {
            dialogs_.ReportError(bound.description);
            (void)port_.SetCommPort(oldPort);
            return false;
        }
    }
    if (wasOpen) {
        link_.Open(); // opens: check mark, indicator, "Settings" panel, clock
        if (!port_.PortOpen()) {
            // Its refusal has been shown. The old number and device come back; the
            // port stays closed, and the window shows it so.
            if (deviceChanged) {
                if (wasBound) (void)bindings.Bind(chosen.port, oldBinding);
                else bindings.Unbind(chosen.port);
            }
            (void)port_.SetCommPort(oldPort);
            return false;
        }
    }
    return true;
}

bool PortProperties::Apply(const PortSettings &chosen)
{
    state_.EchoEnabled = chosen.echo;
    // The line settings are checked before the port and its binding change: a
    // refusal stores nothing, a new Com binding included.
    LineSettings line;
    for (const SerialResult &valid :
         {SerialSettings::Parse(chosen.SettingsText(), &line), SerialSettings::CheckHandshaking(chosen.flowControl)}) {
        if (!valid) {
            dialogs_.ReportError(valid.description);
            return false;
        }
    }
    if (!applyPortAndDevice(chosen)) return false;

    if (const SerialResult set = port_.SetSettings(chosen.SettingsText()); !set) {
        dialogs_.ReportError(set.description);
        return false;
    }
    if (const SerialResult set = port_.SetHandshaking(chosen.flowControl); !set) {
        dialogs_.ReportError(set.description);
        return false;
    }
    // An open port runs at the new settings now; its panel says so.
    if (port_.PortOpen()) emit PanelText(StatusPanel::Settings, QStringLiteral("Settings: ") + port_.Settings());

    link_.SetInterfaceRS232(chosen.interfaceRS232);
    emit PanelText(StatusPanel::Interface, QStringLiteral("Interface: ")
                                               + (chosen.interfaceRS232 ? QStringLiteral("RS232") : QStringLiteral("RS485")));
    emit PanelText(StatusPanel::Comport, QStringLiteral("COM Port: ") + PortSettings::Ports().value(chosen.port - 1));

    for (const auto &[key, value] : StoredValues(chosen)) store_.Write(key, value);
    return true;
}

QList<QPair<QString, QString>> PortProperties::StoredValues(const PortSettings &chosen) const
{
    return {
        {SettingsKeys::Settings(), port_.Settings()},
        {SettingsKeys::CommPort(), QString::number(port_.CommPort())},
        {SettingsKeys::Handshaking(), QString::number(port_.Handshaking())},
        {SettingsKeys::Echo(), ProgramSettings::FlagText(state_.EchoEnabled)},
        {SettingsKeys::Interface(), ProgramSettings::FlagText(chosen.interfaceRS232)},
        {SettingsKeys::TimeSs(), QString::number(state_.UpdateRateIndex)},
        {SettingsKeys::TimeSr(), QString::number(state_.LogIntervalIndex)},
    };
}
