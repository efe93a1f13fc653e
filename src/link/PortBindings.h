#pragma once
// Which serial device each port number names. The operator's Com numbers 1 to 16
// are bound per user to device paths; an unbound Com N is /dev/ttyS(N-1).
// Bindings live in the program's per-user settings store, group "Ports", keys
// "Com1" to "Com16", apart from the program's own settings in "Properties".

#include "link/SerialComponent.h"

#include <QSettings>
#include <QString>
#include <memory>

class PortBindings
{
public:
    explicit PortBindings(QSettings &store);

    // The bound device path, or the default one when the number is unbound.
    // An invalid number gives an empty text.
    QString DevicePath(int port) const;
    bool IsBound(int port) const;

    // Binds a port number to a device path (checked by CheckDevicePath).
    SerialResult Bind(int port, const QString &path);
    // Back to the default device.
    void Unbind(int port);

    // The per-user store the program uses:
    // QSettings(IniFormat, UserScope, "Kavrin Terminal", "Kavrin Terminal").
    static std::unique_ptr<QSettings> OpenUserStore();

    // The store's file is there but is no settings file: QSettings found it broken,
    // or it holds bytes no settings text does (control characters other than tab,
    // carriage return and line feed, as in binary garbage). Read as it is, it would
    // lose its bindings and the next write would replace it.
    static bool Unreadable(const QString &iniPath);

    static QString DefaultPath(int port);
    // A binding names a device: an absolute path that is a character device (a
    // symbolic link to one included) or that is not there now (an adapter still to
    // be plugged in). Anything else that is there is refused.
    static SerialResult CheckDevicePath(const QString &path);
    // The path is there now (followed through links).
    static bool Present(const QString &path);
    // What to tell the operator of an accepted path that is not there now; empty
    // when it is there.
    static QString NotThereNow(const QString &path);

private:
    static QString key(int port);
    QSettings &store_;
};
