#pragma once
// The gateway's settings: a configuration file of "key = value" lines
// (/etc/kavrin/gateway-<name>.conf for --name, or --config FILE) and the command
// line, whose options have the keys' names and override the file. The password is
// read from the file named by password-file or from KAVRIN_GATEWAY_PASSWORD, never
// from the command line, and is never shown.
//
// Secure by default: TLS is on unless the broker is on this machine (tls = auto),
// and a password is never sent in clear text to another machine.

#include "gateway/BrokerLink.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace GatewayStatus {
// The exit status of kavrin-gateway.
inline constexpr int Success = 0;        // ended by a signal, after publishing offline
inline constexpr int Usage = 2;          // an option or a line of the configuration file
inline constexpr int StateFailed = 3;    // the state folder cannot be used
inline constexpr int LoginRefused = 4;   // the broker refused the user name or password
inline constexpr int Certificate = 5;    // the TLS handshake failed (certificate, CA, key)
inline constexpr int UnknownHost = 6;    // the broker's host name resolves to nothing
} // namespace GatewayStatus

struct GatewaySettings
{
    QString name = QStringLiteral("meter");
    // The meter's line, as kavrin-cli takes it.
    QString device;
    int com = 1;
    QString lineSettings = QStringLiteral("9600,n,8,1");
    bool rs485 = false;
    std::optional<int> timeoutMs;
    int intervalMs = 1000;

    BrokerLink::Settings broker;
    QString prefix;           // default kavrin/<name>
    QString stateFolder;      // default $STATE_DIRECTORY, else ~/.local/state/kavrin-gateway/<name>
    qint64 queueBytes = 16 * 1024 * 1024;
    bool discovery = false;
    QString discoveryPrefix = QStringLiteral("homeassistant");
};

struct GatewayChoice
{
    enum class Action { Run, Print, Refuse };
    Action action = Action::Refuse;
    GatewaySettings settings;
    QString text; // help, or the reason and usage
};

namespace GatewayCommandLine {

// `arguments` as the program received them, the program first; `environment` is
// asked for STATE_DIRECTORY, HOME and KAVRIN_GATEWAY_PASSWORD.
GatewayChoice Parse(const QStringList &arguments, const std::function<QString(const char *)> &environment);

// The file read when --config is not given.
QString DefaultConfigFile(const QString &name);

} // namespace GatewayCommandLine
