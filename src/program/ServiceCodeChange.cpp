/*
 * Reads a new service code from a stream, checks it and stores its hash. Run collects one or two
 * entries while EchoOff keeps the terminal quiet, then hands them to Apply, whose result becomes
 * the message and the exit status.
 */
#include "program/ServiceCodeChange.h"

#include "program/ServiceAccessCode.h"
#include "program/SettingsStore.h"

#include <termios.h>
#include <unistd.h>

namespace ServiceCodeChange {

namespace {

// The terminal's echo off for as long as it lives, and back as it was after.
class EchoOff
{
public:
    explicit EchoOff(int fd) : fd_(fd)
    {
        // On a pipe, or when the attributes cannot be read, active_ stays false and the destructor
        // changes nothing.
        if (!::isatty(fd_) || ::tcgetattr(fd_, &saved_) != 0) return;
        termios quiet = saved_;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        // TCSAFLUSH also discards terminal input that was received but not yet read.
        active_ = ::tcsetattr(fd_, TCSAFLUSH, &quiet) == 0;
    }
    ~EchoOff()
    {
        if (active_) ::tcsetattr(fd_, TCSAFLUSH, &saved_);
    }
    EchoOff(const EchoOff &) = delete;
    EchoOff &operator=(const EchoOff &) = delete;

private:
    int fd_;
    termios saved_{};
    bool active_ = false;
};

// One line without its line end; nothing at the end of the input.
std::optional<QString> ReadLine(std::FILE *input)
{
    QByteArray line;
    // The int type keeps EOF distinct from a byte of value 255.
    for (int c = std::fgetc(input); c != EOF; c = std::fgetc(input)) {
        if (c == '\n') return QString::fromLocal8Bit(line);
        line.append(static_cast<char>(c));
    }
    // A last line without a line end still counts; an empty line gives an empty string, not
    // nothing.
    if (line.isEmpty()) return std::nullopt;
    return QString::fromLocal8Bit(line);
}

bool HasControlCharacter(const QString &code)
{
    return std::any_of(code.begin(), code.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

} // namespace

Result Apply(SettingsStore &store, const QString &code, const std::optional<QString> &repeated)
{
    // Four characters and a carriage return have length five, but the control character check
    // refuses them.
    if (code.size() != Length || HasControlCharacter(code))
        return {false, QStringLiteral("The service access code must be exactly %1 characters; nothing was changed.")
                           .arg(Length)};
    if (repeated && *repeated != code)
        return {false, QStringLiteral("The two entries differ; nothing was changed.")};
    ServiceAccessCode::Store(store, code);
    // The sync forces the write now, so that the status below reflects it.
    store.Settings().sync();
    if (store.Settings().status() != QSettings::NoError)
        return {false, QStringLiteral("The settings file %1 could not be written.").arg(store.FileName())};
    return {true, QStringLiteral("The service access code is changed.")};
}

int Run(SettingsStore &store, std::FILE *input, std::FILE *report)
{
    const int fd = ::fileno(input);
    const bool terminal = ::isatty(fd);
    std::optional<QString> code;
    std::optional<QString> repeated;
    {
        // Echo goes off before the prompt appears and returns at the end of this block, before the
        // result is reported.
        EchoOff quiet(fd);
        if (terminal) std::fputs("New service access code: ", report);
        std::fflush(report);
        code = ReadLine(input);
        if (terminal && code) {
            std::fputs("\nType it again: ", report);
            std::fflush(report);
            repeated = ReadLine(input);
            // Input ending at the second prompt counts as an empty entry; left unset, it would
            // make Apply skip the comparison.
            if (!repeated) repeated = QString();
        }
        // The operator's Enter was not echoed, so the line is ended here.
        if (terminal) std::fputs("\n", report);
    }
    const Result result = code ? Apply(store, *code, repeated)
                               : Result{false, QStringLiteral("No code was given; nothing was changed.")};
    std::fputs((result.message + u'\n').toLocal8Bit().constData(), report);
    return result.stored ? 0 : 1;
}

} // namespace ServiceCodeChange
