#pragma once
// Every name the program keeps in its per-user settings store, in one place. The
// store is one ini file of the application "Kavrin Terminal"; its sections hold the
// program's own values, the Com number bindings and the service access code.

#include <QString>

namespace SettingsKeys {

inline QString Application() { return QStringLiteral("Kavrin Terminal"); }

// Section "Properties": the program's own values, written exactly as stored.
inline QString Properties() { return QStringLiteral("Properties"); }
inline QString Settings() { return QStringLiteral("Settings"); }
inline QString CommPort() { return QStringLiteral("CommPort"); }
inline QString Handshaking() { return QStringLiteral("Handshaking"); }
inline QString Echo() { return QStringLiteral("Echo"); }
inline QString Interface() { return QStringLiteral("Interface"); }
inline QString TimeSs() { return QStringLiteral("Time_ss"); }
inline QString TimeSr() { return QStringLiteral("Time_sr"); }
inline QString TotUnit() { return QStringLiteral("Tot_unit"); }
inline QString ComMonitor() { return QStringLiteral("Com_monitor"); }
inline QString DevInfo() { return QStringLiteral("Dev_info"); }
inline QString CurUnit() { return QStringLiteral("Cur_unit"); }

// Section "Ports": "Com1" .. "Com16", each the device path that Com number stands for.
inline QString Ports() { return QStringLiteral("Ports"); }
inline QString ComBinding(int port) { return QStringLiteral("Com%1").arg(port); }

// Section "Service": the service access code, as its salted hash only.
inline QString Service() { return QStringLiteral("Service"); }
inline QString AccessCode() { return QStringLiteral("AccessCode"); }

// Section "Window": the main window's size and position at its last close.
inline QString Window() { return QStringLiteral("Window"); }
inline QString WindowGeometry() { return QStringLiteral("Geometry"); }
// Section "Options": conveniences beside the program's own values. "Reconnect": "0"
// when the operator switched off reconnecting after a replug (on when absent).
inline QString Options() { return QStringLiteral("Options"); }
inline QString Reconnect() { return QStringLiteral("Reconnect"); }

// Section "Folders": per kind of file (its suffix, "epr", "mlg", ...), the folder
// its chooser was last used in.
inline QString Folders() { return QStringLiteral("Folders"); }
// Section "Report": the commissioning report's job fields as last saved, offered
// again for the next report.
inline QString Report() { return QStringLiteral("Report"); }
inline QString Customer() { return QStringLiteral("Customer"); }
inline QString Site() { return QStringLiteral("Site"); }
inline QString MeterTag() { return QStringLiteral("MeterTag"); }
inline QString Technician() { return QStringLiteral("Technician"); }

} // namespace SettingsKeys
