/*
 * Turns the command line, an optional configuration file and the environment into one
 * GatewayChoice: text to print, a refusal with its reason, or settings to run with. Parse()
 * collects key and value pairs, the file's first and the command line's after them, and hands them
 * in that order to Apply(), so a later value replaces an earlier one. Whatever depends on several
 * settings (TLS, port, topics, state folder, password) is worked out only once all the pairs are
 * in. The first problem found ends the parsing.
 */
#include "gateway/GatewaySettings.h"

#include <QCommandLineParser>
#include <QFile>
#include <QMap>

namespace {

struct Key
{
    const char *name;
    const char *valueName; // empty for a switch without a value on the command line
    const char *description;
};

// Every key of the file is also an option of the command line.
const QList<Key> &Keys()
{
    // Each name needs its branch in Apply(): one listed only here would be accepted as an option
    // and then refused as "no such setting". Keys from the file are not looked up here; Apply()
    // alone judges them.
    static const QList<Key> keys = {
        {"device", "PATH", "The meter's serial device."},
        {"com", "N", "Com N (1 to 16) through the stored bindings, when no device is given (default 1)."},
        {"settings", "9600,n,8,1", "Speed, parity, data bits and stop bits of the line."},
        {"rs485", "yes|no", "The meter answers in the RS-485 form."},
        {"timeout-ms", "N", "The reply time-out (default 3000)."},
        {"interval-ms", "N", "The poll interval; polls fall on whole multiples of it (default 1000)."},
        {"host", "HOST", "The broker (default localhost)."},
        {"port", "N", "The broker's port (default 1883, 8883 with TLS)."},
        {"prefix", "TOPIC", "The topics' prefix (default kavrin/NAME)."},
        {"client-id", "ID", "The MQTT client id (default kavrin-gateway-NAME)."},
        {"keepalive", "SECONDS", "The MQTT keep-alive (default 30)."},
        {"tls", "auto|on|off", "TLS: auto is on unless the broker is on this machine (default auto)."},
        {"cafile", "FILE", "The authority that signed the broker's certificate (default: the system's)."},
        {"certfile", "FILE", "The gateway's own certificate, when the broker asks for one."},
        {"keyfile", "FILE", "The key of that certificate."},
        {"username", "NAME", "The user name at the broker."},
        {"password-file", "FILE", "The file whose first line is the password (or KAVRIN_GATEWAY_PASSWORD)."},
        {"state-dir", "FOLDER", "Where the queue and the sequence number live."},
        {"queue-size", "BYTES", "The queue's bound (k and M allowed; default 16M)."},
        {"discovery", "yes|no", "Publish Home Assistant discovery messages (default no)."},
        {"discovery-prefix", "TOPIC", "Their prefix (default homeassistant)."},
    };
    return keys;
}

// Case and surrounding blanks do not matter. An empty result means the text is neither yes nor no,
// which callers must tell apart from a plain no.
std::optional<bool> Boolean(const QString &text)
{
    const QString t = text.trimmed().toLower();
    if (t == u"yes" || t == u"on" || t == u"true" || t == u"1") return true;
    if (t == u"no" || t == u"off" || t == u"false" || t == u"0") return false;
    return std::nullopt;
}

std::optional<qint64> Bytes(QString text)
{
    text = text.trimmed();
    qint64 factor = 1;
    // k is taken in either case, M only as a capital: "16M" is 16 * 1048576 = 16777216 bytes,
    // while "16m" keeps its letter and fails as a number.
    if (text.endsWith(u'k', Qt::CaseInsensitive)) factor = 1024;
    if (text.endsWith(u'M')) factor = 1024 * 1024;
    if (factor > 1) text.chop(1);
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    // Zero and negative sizes are refused along with text that is no number.
    if (!ok || value <= 0) return std::nullopt;
    return value * factor;
}

bool Loopback(const QString &host)
{
    // Compares the text only and looks nothing up, so another name for this machine counts as
    // remote: it gets TLS in auto mode, and a password without TLS is refused for it.
    return host == u"localhost" || host == u"::1" || host.startsWith(QStringLiteral("127."));
}

// Sets one key; the reason when its value is not one it takes.
std::optional<QString> Apply(GatewaySettings &s, QString &tlsMode, QString &passwordFile, std::optional<int> &port,
                             const QString &key, const QString &value)
{
    // Both bounds are allowed values, and the whole text must be the number: "10s" is refused, not
    // read as 10.
    const auto number = [&](int low, int high) -> std::optional<int> {
        bool ok = false;
        const int n = value.trimmed().toInt(&ok);
        if (!ok || n < low || n > high) return std::nullopt;
        return n;
    };
    const auto wrong = [&] { return QStringLiteral("%1: \"%2\" is not a value it takes").arg(key, value); };
    if (key == u"device") s.device = value;
    else if (key == u"com") {
        const auto n = number(1, 16);
        if (!n) return wrong();
        s.com = *n;
    } else if (key == u"settings") s.lineSettings = value;
    else if (key == u"rs485" || key == u"discovery") {
        const auto b = Boolean(value);
        if (!b) return wrong();
        (key == u"rs485" ? s.rs485 : s.discovery) = *b;
    } else if (key == u"timeout-ms") {
        const auto n = number(1, 600000);
        if (!n) return wrong();
        s.timeoutMs = *n;
    } else if (key == u"interval-ms") {
        // From a tenth of a second up to one day (86400000 ms).
        const auto n = number(100, 86400000);
        if (!n) return wrong();
        s.intervalMs = *n;
    } else if (key == u"host") s.broker.host = value;
    else if (key == u"port") {
        // Kept apart from the settings because the default port depends on TLS, which is not known
        // until every pair has been applied.
        port = number(1, 65535);
        if (!port) return wrong();
    } else if (key == u"prefix") {
        // '#' and '+' are MQTT wildcards and may not stand in a topic that is published to. A
        // closing slash would leave an empty level, as in "kavrin//state".
        if (value.isEmpty() || value.contains(u'#') || value.contains(u'+') || value.endsWith(u'/')) return wrong();
        s.prefix = value;
    } else if (key == u"client-id") s.broker.clientId = value;
    else if (key == u"keepalive") {
        // libmosquitto refuses a keep-alive of 1 to 4 seconds, so the lower bound must not drop
        // below 5.
        const auto n = number(5, 3600);
        if (!n) return wrong();
        s.broker.keepAliveSeconds = *n;
    } else if (key == u"tls") {
        // Only texts that are "auto" or that Boolean() understands get through; Parse() relies on
        // this when it uses Boolean(tlsMode) without checking the result.
        if (value != u"auto" && !Boolean(value)) return wrong();
        tlsMode = value;
    } else if (key == u"cafile") s.broker.caFile = value;
    else if (key == u"certfile") s.broker.certFile = value;
    else if (key == u"keyfile") s.broker.keyFile = value;
    else if (key == u"username") s.broker.username = value;
    else if (key == u"password-file") passwordFile = value;
    else if (key == u"state-dir") s.stateFolder = value;
    else if (key == u"queue-size") {
        const auto b = Bytes(value);
        // The smallest queue is 4096 bytes, so "4k" just passes.
        if (!b || *b < 4096) return wrong();
        s.queueBytes = *b;
    } else if (key == u"discovery-prefix") s.discoveryPrefix = value;
    else return QStringLiteral("%1: no such setting").arg(key);
    // An empty result is the success here: no reason to refuse.
    return std::nullopt;
}

// The file's settings in order; the reason when a line cannot be read.
std::optional<QString> ReadFile(const QString &path, QList<QPair<QString, QString>> &settings)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return path + QStringLiteral(": ") + file.errorString();
    int number = 0;
    while (!file.atEnd()) {
        // Blank and comment lines count too, so the number in the message is the one an editor
        // shows.
        ++number;
        QString line = QString::fromUtf8(file.readLine());
        // A '#' begins a comment anywhere in the line, not just at its start, so no value in the
        // file can contain one.
        if (const qsizetype hash = line.indexOf(u'#'); hash >= 0) line.truncate(hash);
        line = line.trimmed();
        if (line.isEmpty()) continue;
        const qsizetype equals = line.indexOf(u'=');
        // Refuses a line without '=' (-1) and one with nothing before it (0); the line is already
        // trimmed, so " = x" also gives 0.
        if (equals <= 0) return QStringLiteral("%1:%2: not a \"key = value\" line").arg(path).arg(number);
        // Only the first '=' divides, so "username = a=b" gives the value "a=b". Quotes are kept
        // as part of the value, and repeated keys are all listed, the last one taking effect.
        settings.append({line.left(equals).trimmed(), line.mid(equals + 1).trimmed()});
    }
    return std::nullopt;
}

QString Usage()
{
    return QStringLiteral("Usage: kavrin-gateway [--name NAME] [--config FILE] [options]\n"
                          "Try 'kavrin-gateway --help' for more.\n");
}

} // namespace

QString GatewayCommandLine::DefaultConfigFile(const QString &name)
{
    return QStringLiteral("/etc/kavrin/gateway-%1.conf").arg(name);
}

GatewayChoice GatewayCommandLine::Parse(const QStringList &arguments,
                                        const std::function<QString(const char *)> &environment)
{
    GatewayChoice choice;
    // Fills in the choice and returns it, so each check below can leave Parse() in one statement.
    const auto refuse = [&choice](const QString &reason) {
        choice.action = GatewayChoice::Action::Refuse;
        choice.text = QStringLiteral("kavrin-gateway: ") + reason + u'\n' + Usage();
        return choice;
    };

    QCommandLineParser parser;
    // Lets "-com 3" mean the option com; by default Qt would read it as the short options c, o and
    // m.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral(
        "Polls one meter on its serial line and publishes each reading, its state and its configuration to an "
        "MQTT broker, keeping what the broker cannot take in a queue on disk."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
    const QCommandLineOption name(QStringLiteral("name"), QStringLiteral("The gateway's name (default meter)."),
                                  QStringLiteral("NAME"));
    const QCommandLineOption config(QStringLiteral("config"),
                                    QStringLiteral("The configuration file (default /etc/kavrin/gateway-NAME.conf "
                                                   "when it exists)."),
                                    QStringLiteral("FILE"));
    // Taken only to refuse it with the reason: a password on the command line is seen by every user.
    QCommandLineOption password(QStringLiteral("password"), QString(), QStringLiteral("PASSWORD"));
    password.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(name);
    parser.addOption(config);
    parser.addOption(password);
    for (const Key &key : Keys())
        parser.addOption(QCommandLineOption(QString::fromLatin1(key.name), QString::fromLatin1(key.description),
                                            QString::fromLatin1(key.valueName)));
    // parse() reports a mistake back, where process() would print it and end the program itself.
    if (!parser.parse(arguments)) return refuse(parser.errorText());
    // Help and version are answered before any file is read, so they work even with a broken
    // configuration.
    if (parser.isSet(help)) {
        choice.action = GatewayChoice::Action::Print;
        // Qt puts this placeholder into the help text when no application object exists yet.
        choice.text = parser.helpText().replace(QStringLiteral("<executable_name>"), QStringLiteral("kavrin-gateway"))
                      + QStringLiteral("\nExit status: 0 ended by a signal, 2 usage, 3 state folder, 4 login refused, "
                                       "5 TLS certificate, 6 unknown host.\n");
        return choice;
    }
    if (parser.isSet(version)) {
        choice.action = GatewayChoice::Action::Print;
        choice.text = QStringLiteral("kavrin-gateway " KAVRIN_VERSION "\n");
        return choice;
    }
    if (parser.isSet(password))
        return refuse(QStringLiteral("the password is never taken from the command line: name a file with "
                                     "password-file, or set KAVRIN_GATEWAY_PASSWORD"));
    if (!parser.positionalArguments().isEmpty())
        return refuse(QStringLiteral("unexpected argument ") + parser.positionalArguments().first());

    GatewaySettings &s = choice.settings;
    // The name must be settled before the file is chosen, since the default file's path contains
    // it. It has no key of its own in the file.
    if (parser.isSet(name)) s.name = parser.value(name);
    // The name becomes part of a file name and of a folder, where a slash would point somewhere
    // else.
    if (s.name.isEmpty() || s.name.contains(u'/')) return refuse(QStringLiteral("--name: not a name"));

    QList<QPair<QString, QString>> values;
    const QString file = parser.isSet(config) ? parser.value(config) : DefaultConfigFile(s.name);
    // A missing default file is no mistake, but one named with --config must be readable:
    // ReadFile() then gives the reason.
    if (parser.isSet(config) || QFile::exists(file)) {
        if (const auto reason = ReadFile(file, values)) return refuse(*reason);
    }
    // Added behind the file's pairs so that the command line wins: with port = 1884 in the file
    // and --port 1885, Apply() sets 1884 and then 1885.
    for (const Key &key : Keys()) {
        const QString option = QString::fromLatin1(key.name);
        if (parser.isSet(option)) values.append({option, parser.value(option)});
    }
    QString tlsMode = QStringLiteral("auto");
    QString passwordFile;
    std::optional<int> port;
    for (const auto &[key, value] : values) {
        if (const auto reason = Apply(s, tlsMode, passwordFile, port, key, value)) return refuse(*reason);
    }

    // In auto mode "localhost" gives no TLS and port 1883, and a remote host gives TLS and port
    // 8883. A port that was set stays as it is in either case.
    s.broker.tls = tlsMode == u"auto" ? !Loopback(s.broker.host) : *Boolean(tlsMode);
    s.broker.port = port.value_or(s.broker.tls ? 8883 : 1883);
    // Refused rather than ignored, so nobody believes the connection is encrypted. In auto mode a
    // broker on this machine leads here too, and needs tls = on to use these files.
    if (!s.broker.tls && (!s.broker.caFile.isEmpty() || !s.broker.certFile.isEmpty()))
        return refuse(QStringLiteral("cafile and certfile need TLS (tls = off was asked)"));
    // Also catches a keyfile given alone, which the check above lets pass.
    if (s.broker.certFile.isEmpty() != s.broker.keyFile.isEmpty())
        return refuse(QStringLiteral("certfile and keyfile go together"));
    if (s.prefix.isEmpty()) s.prefix = QStringLiteral("kavrin/") + s.name;
    if (s.broker.clientId.isEmpty()) s.broker.clientId = QStringLiteral("kavrin-gateway-") + s.name;
    // Built only now because the prefix may just have received its default.
    s.broker.willTopic = s.prefix + QStringLiteral("/state");
    s.broker.willPayload = "offline";
    if (s.stateFolder.isEmpty()) {
        // systemd may list several folders separated by colons; the first is used as it stands.
        // The fallback under HOME ends in the gateway's name, so gateways with different names
        // keep separate queues there.
        const QString systemd = environment("STATE_DIRECTORY");
        s.stateFolder = !systemd.isEmpty() ? systemd.split(u':').first()
                                           : environment("HOME") + QStringLiteral("/.local/state/kavrin-gateway/") + s.name;
    }

    // The file takes precedence: when one is named, the environment variable is not looked at.
    if (!passwordFile.isEmpty()) {
        QFile secret(passwordFile);
        if (!secret.open(QIODevice::ReadOnly)) return refuse(passwordFile + QStringLiteral(": ") + secret.errorString());
        // Only the line's ending is cut off, for both Unix and Windows files; blanks at either end
        // stay part of the password.
        s.broker.password = secret.readLine();
        while (s.broker.password.endsWith('\n') || s.broker.password.endsWith('\r')) s.broker.password.chop(1);
    } else if (const QString secret = environment("KAVRIN_GATEWAY_PASSWORD"); !secret.isNull()) {
        s.broker.password = secret.toUtf8();
    }
    // BrokerLink passes a password on only together with a user name, so a lone one would
    // otherwise be dropped without a word.
    if (!s.broker.password.isNull() && s.broker.username.isEmpty())
        return refuse(QStringLiteral("a password was given but no username"));
    // Without TLS a password is accepted only for a broker on this machine, where it does not
    // leave the host.
    if (!s.broker.password.isNull() && !s.broker.tls && !Loopback(s.broker.host))
        return refuse(QStringLiteral("the password would cross the network in clear text: use TLS"));
    // Set last, so Run means that every check above has passed.
    choice.action = GatewayChoice::Action::Run;
    return choice;
}
