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

    static QString DefaultPath(int port);
    // A binding names a device: a path under /dev/, or an existing character
    // device (a symbolic link to one included).
    static SerialResult CheckDevicePath(const QString &path);

private:
    static QString key(int port);
    QSettings &store_;
};
