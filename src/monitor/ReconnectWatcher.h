#pragma once
// Reconnect after a replug: the one visible, switchable exception to "nothing reopens
// the port on its own". When the device is lost, it looks at most once a look interval
// whether the same device is back: its path has been made again and, where the system gave
// a serial number for it, the device at that path has the same one. Once it is, and
// no routine runs and no box waits for the operator, it runs its own routine through
// the conversation: reopen, synchronise, and compare the configuration parameters
// with those read before the loss. The same meter: Update comes back if it ran (and
// the recorder with it, which stays on across a loss). A different meter or a failed
// synchronisation: the differing parameters are named and nothing comes back.
//
// It watches for as long as the window is open; the operator opening or closing the
// port, switching it off, or the window's close ends the watch.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <optional>

#include "device/DeviceConfig.h"

struct AppState;
class Conversation;
class DeviceSync;
class LinkTransport;
class LiveUpdate;
class SerialComponent;
class SettingsStore;

class ReconnectWatcher : public QObject
{
    Q_OBJECT
public:
    // The switch is read from and kept in the store.
    ReconnectWatcher(AppState &state, SerialComponent &port, LinkTransport &link, Conversation &conversation,
                     DeviceSync &sync, LiveUpdate &live, SettingsStore &store, QObject *parent = nullptr);

    // Tells whether a window of the program's own waits for the operator (a modal
    // dialog that runs no routine, such as the flow log download or the import): the
    // reconnect waits until it has closed. Boxes of the dialog seam and dialogs
    // inside a routine hold the conversation anyway.
    void SetDialogOpen(std::function<bool()> dialogOpen) { dialogOpen_ = std::move(dialogOpen); }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // A lost device is being watched for.
    bool Watching() const { return look_.isActive(); }

    // The configuration parameters of the map that differ between two copies, by
    // their field names (the display, the totalizer and the data log's moving pointer
    // are not configuration).
    static QStringList DifferingParameters(const DeviceConfig &before, const DeviceConfig &after);

signals:
    // What the reconnect has to say about the loss; empty when nothing.
    void NoteChanged(const QString &note);

private:
    void portSwitched(bool open);
    void deviceLost();
    void lookOnce();
    bool deviceBack();
    void reconnect();
    void stopWatching(const QString &note);
    void setNote(const QString &note);

    AppState &state_;
    SerialComponent &port_;
    LinkTransport &link_;
    Conversation &conversation_;
    DeviceSync &sync_;
    LiveUpdate &live_;
    SettingsStore &store_;
    std::function<bool()> dialogOpen_ = [] { return false; };
    bool enabled_ = true;
    QTimer look_; // the interval between two looks for the lost device
    // The device as it was at its last opening.
    QString path_;
    QString serialNumber_;
    // A path is back only once it has been made again: a link (such as the
    // /dev/serial/by-id/ name) made anew since the opening, a device node after it was
    // seen gone. A link left behind whose target the system hands to another device
    // meanwhile is not the device coming back.
    QString linkStamp_; // empty: the path is not a link
    bool seenGone_ = false;
    // The configuration last known to be the meter's, and whether Update ran when
    // the port went.
    std::optional<DeviceConfig> known_;
    bool updateRan_ = false;
    bool reconnecting_ = false;
    QString note_;
};
