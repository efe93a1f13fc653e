#pragma once
// The two ways out of the program. Exit (the File menu) closes the open log files,
// stops live update, lets a reply still on its way arrive, closes the port and saves
// the close-time settings and "setup.dat". The window's close lets the transmit
// buffer drain (asking the operator at each deadline), then ends the conversation for
// good: nothing more goes on the wire, no box is shown, every wait ends; the port
// closes, the log files close and the close-time settings are saved.

#include <QString>
#include <functional>

struct AppState;
class GuardedDialogs;
class LinkTransport;
class SerialComponent;
class SettingsStore;

class Shutdown
{
public:
    // closeFiles closes whichever log files are open (communications and data log);
    // stopUpdate has live update end Update for the exit.
    Shutdown(AppState &state, SettingsStore &store, SerialComponent &port, LinkTransport &link,
             GuardedDialogs &dialogs, std::function<void()> closeFiles, std::function<void()> stopUpdate);

    // Where Exit writes "setup.dat" (the program's folder unless changed).
    void SetUnitSlotPath(const QString &path) { unitSlotPath_ = path; }

    // Exit. True when the window is to close now; false when the port stays open
    // (its refusal was shown) or the program is ending already.
    bool Exit();
    // The window's close. True when it is accepted; false when the operator chose
    // Abort while characters still waited to be sent.
    bool Close();
    // The window has closed for good: the program ends.
    bool Ended() const { return ended_; }
    // The program ends without the close (the window is destroyed): waits unwind
    // without touching anything.
    void Abandon();

private:
    AppState &state_;
    SettingsStore &store_;
    SerialComponent &port_;
    LinkTransport &link_;
    GuardedDialogs &dialogs_;
    std::function<void()> closeFiles_;
    std::function<void()> stopUpdate_;
    QString unitSlotPath_;
    bool ended_ = false;
};
