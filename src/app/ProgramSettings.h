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

    // "Settings": given to the port when stored. False when the port rejects it (the
    // rejection has been shown): the rest of the load is skipped.
    bool ApplyPortSettings(SerialComponent &port, OperatorDialogs &dialogs);
    // "CommPort" (a rejection is ignored) and "Handshaking" (a rejection stops the
    // load as above).
    bool ApplyPortNumberAndHandshaking(SerialComponent &port, OperatorDialogs &dialogs);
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
    QString readNumberOr(const QString &key, const QString &fallback) const;

    SettingsStore &store_;
    AppState &state_;
};
