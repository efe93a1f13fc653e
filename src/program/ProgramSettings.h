#pragma once
// Reading the stored settings into the program at start, and the saves at close.
// Each step reads its keys in the order the main window's load names.

#include <QString>

struct AppState;
class OperatorDialogs;
class SerialComponent;
class SettingsStore;

class ProgramSettings
{
public:
    ProgramSettings(SettingsStore &store, AppState &state) : store_(store), state_(state) {}

    // A settings file that could not be read: says so, and where its copy is kept
    // (SettingsStore has set it aside). Nothing when the file was read.
    void ReportUnreadableStore(OperatorDialogs &dialogs) const;
    // "Settings": given to the port when stored. A value the port refuses is named,
    // with the file, in a message; the port keeps its own line settings and the load
    // goes on (the stored value stays, for the operator to mend).
    void ApplyPortSettings(SerialComponent &port, OperatorDialogs &dialogs);
    // "CommPort" (a refusal is ignored) and "Handshaking" (a refusal as above).
    void ApplyPortNumberAndHandshaking(SerialComponent &port, OperatorDialogs &dialogs);
    void ReadEcho();
    void ReadCountsAndIntervals(); // "Tot_unit", "Time_ss", "Time_sr"
    // "Interface": true for RS-232 (also when absent or unreadable).
    bool ReadInterface() const;
    void ReadMonitor();            // "Com_monitor"
    void ReadDevInfo();

    // Writes "Cur_unit", "Com_monitor" and "Dev_info", in that order.
    void SaveAtClose();

    // A stored flag: "True" or a non-zero number is true; "False", "0", empty or any
    // other text is false.
    static bool ReadFlag(const QString &text, bool whenEmpty = false);
    static QString FlagText(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

private:
    void reportRefused(OperatorDialogs &dialogs, const QString &key, const QString &value, const QString &reason,
                       const QString &inEffect) const;
    QString readNumberOr(const QString &key, const QString &fallback) const;

    SettingsStore &store_;
    AppState &state_;
};
