#include "monitor/ReconnectWatcher.h"

#include "program/AppState.h"
#include "program/SettingsStore.h"
#include "common/SettingsKeys.h"
#include "common/Timing.h"
#include "device/DeviceParameterMap.h"
#include "link/Conversation.h"
#include "link/DeviceSync.h"
#include "link/LinkTransport.h"
#include "link/PortIdentity.h"
#include "link/SerialComponent.h"
#include "monitor/LiveUpdate.h"

#include <QFile>
#include <QFileInfo>
#include <QTime>

#include <sys/stat.h>

namespace {

// The serial number the system gives for the device at this path; empty when it
// gives none (a pseudo-terminal, an adapter without one).
QString SerialNumberAt(const QString &path)
{
    return PortIdentity::At(path).serialNumber;
}

// When the path is a symbolic link: its inode and change time, which a link made
// anew does not share with the old one; empty otherwise.
QString LinkStamp(const QString &path)
{
    struct stat info{};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISLNK(info.st_mode)) return {};
    return QStringLiteral("%1:%2.%3").arg(info.st_ino).arg(info.st_ctim.tv_sec).arg(info.st_ctim.tv_nsec);
}

QString Clock()
{
    return QTime::currentTime().toString(QStringLiteral("hh:mm:ss"));
}

} // namespace

ReconnectWatcher::ReconnectWatcher(AppState &state, SerialComponent &port, LinkTransport &link,
                                   Conversation &conversation, DeviceSync &sync, LiveUpdate &live,
                                   SettingsStore &store, QObject *parent)
    : QObject(parent), state_(state), port_(port), link_(link), conversation_(conversation), sync_(sync),
      live_(live), store_(store)
{
    enabled_ = store_.ReadIn(SettingsKeys::Options(), SettingsKeys::Reconnect()) != QStringLiteral("0");
    look_.setInterval(Timing::ReconnectLookMs);
    connect(&look_, &QTimer::timeout, this, &ReconnectWatcher::lookOnce);
    connect(&link_, &LinkTransport::PortSwitched, this, &ReconnectWatcher::portSwitched);
    connect(&link_, &LinkTransport::PortLost, this, &ReconnectWatcher::deviceLost);
    connect(&link_, &LinkTransport::StateChanged, this, [this] {
        if (link_.CurrentState() == LinkTransport::State::Ended) look_.stop();
    });
    // The copy is the meter's once a synchronisation has read it; what routines
    // confirm afterwards (edits, rescale) is taken along at the end of each.
    connect(&conversation_, &Conversation::Free, this, [this] {
        if (link_.PortOpen() && sync_.ConfigKnown() && !reconnecting_) known_ = state_.Device;
    });
}

void ReconnectWatcher::SetEnabled(bool enabled)
{
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    store_.WriteIn(SettingsKeys::Options(), SettingsKeys::Reconnect(), enabled ? QStringLiteral("1") : QStringLiteral("0"));
    if (!enabled && Watching()) stopWatching(QStringLiteral("Reconnect switched off."));
}

QStringList ReconnectWatcher::DifferingParameters(const DeviceConfig &before, const DeviceConfig &after)
{
    QStringList names;
    for (const ParameterInfo &info : DeviceParameterMap::All()) {
        if (info.id == Param::DataLogPointer || info.read == ReadBy::Never) continue;
        const bool differs = info.storage == Storage::Text ? before.UserEUString != after.UserEUString
                             : info.IsInteger() ? DeviceParameterMap::Value(before, info.id)
                                                      != DeviceParameterMap::Value(after, info.id)
                                                : false;
        if (differs) names.append(QString(info.fieldName));
    }
    return names;
}

void ReconnectWatcher::portSwitched(bool open)
{
    if (reconnecting_) return;
    if (open) {
        path_ = port_.DevicePath();
        serialNumber_ = path_.isEmpty() ? QString() : SerialNumberAt(path_);
        linkStamp_ = path_.isEmpty() ? QString() : LinkStamp(path_);
        known_.reset();
    } else {
        updateRan_ = state_.UpdateActive; // Update stops only after the port has gone
    }
    // The operator's own Port Open or close ends a watch.
    if (Watching()) look_.stop();
    setNote({});
}

void ReconnectWatcher::deviceLost()
{
    if (link_.CurrentState() == LinkTransport::State::Ended) return;
    if (!enabled_) return setNote(QStringLiteral("Reconnect is off: open the port once the device is back."));
    if (path_.isEmpty()) return setNote({});
    // Lost again while reconnecting: one try per loss, no loop of reopenings.
    if (reconnecting_) return setNote(QStringLiteral("%1 was lost again while reconnecting; nothing resumed.").arg(path_));
    setNote(QStringLiteral("Waiting for %1 to come back...").arg(path_));
    seenGone_ = false;
    look_.start();
}

bool ReconnectWatcher::deviceBack()
{
    if (!QFileInfo::exists(path_)) {
        seenGone_ = true;
        return false;
    }
    if (!linkStamp_.isEmpty() ? LinkStamp(path_) == linkStamp_ : !seenGone_) return false;
    // The list of ports is asked only once the path is there again.
    return serialNumber_.isEmpty() || SerialNumberAt(path_) == serialNumber_;
}

void ReconnectWatcher::lookOnce()
{
    // Never while a routine runs or a box or dialog waits for the operator.
    if (conversation_.Busy() || dialogOpen_() || !deviceBack()) return;
    look_.stop();
    if (!conversation_.Run(Conversation::Origin::Program, [this] { reconnect(); })) {
        if (link_.CurrentState() != LinkTransport::State::Ended) look_.start();
    }
}

void ReconnectWatcher::reconnect()
{
    reconnecting_ = true;
    setNote(QStringLiteral("%1 is back: reconnecting...").arg(path_));
    if (!link_.Open()) {
        reconnecting_ = false;
        return setNote(QStringLiteral("%1 came back but did not open; nothing resumed.").arg(path_));
    }
    sync_.SynchronizeDevice();
    reconnecting_ = false;
    if (link_.CurrentState() == LinkTransport::State::Ended || !link_.PortOpen()) return;
    if (!sync_.ConfigKnown())
        return setNote(QStringLiteral("Reconnected at %1, but the synchronisation failed; nothing resumed.").arg(Clock()));
    if (!known_) {
        known_ = state_.Device;
        return setNote(QStringLiteral("Reconnected at %1; nothing was known of the meter before, nothing resumed.")
                           .arg(Clock()));
    }
    const QStringList differing = DifferingParameters(*known_, state_.Device);
    if (!differing.isEmpty()) {
        known_ = state_.Device;
        return setNote(QStringLiteral("Reconnected at %1 to a different meter (%2 differ); nothing resumed.")
                           .arg(Clock(), differing.join(QStringLiteral(", "))));
    }
    const bool resume = updateRan_ && !state_.UpdateActive;
    if (resume) live_.StartStopUpdate();
    setNote(QStringLiteral("Reconnected at %1 to the same meter%2.")
                .arg(Clock(), resume ? QStringLiteral("; Update resumed") : QString()));
}

void ReconnectWatcher::stopWatching(const QString &note)
{
    look_.stop();
    setNote(note);
}

void ReconnectWatcher::setNote(const QString &note)
{
    if (note_ == note) return;
    note_ = note;
    emit NoteChanged(note_);
}
