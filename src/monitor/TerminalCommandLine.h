#pragma once
// The terminal's command line: a whole line typed beside the pane and sent at once,
// with the terminator the meter expects (0x1A unless another is chosen), a history
// of the lines sent (Up and Down walk it; it is remembered in the settings), and
// hexadecimal input, either as \xHH escapes in the text or, in hex mode, as the whole
// line of hexadecimal digit pairs.
//
// It only turns text into bytes and keeps the history: the bytes go out through the
// terminal session, as typed keys do, and so only while no read awaits its reply.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

class SettingsStore;

class TerminalCommandLine
{
public:
    enum class Terminator { CtrlZ, CR, LF, CRLF, None };
    static QString Caption(Terminator terminator);
    static QByteArray Bytes(Terminator terminator);

    // The bytes a line stands for, terminator included; nothing for a line that is
    // not valid in its mode (an odd or non-hexadecimal digit, a broken escape, a
    // character beyond Latin-1). "\\" stands for one backslash.
    static std::optional<QByteArray> Encode(const QString &line, bool hexMode, Terminator terminator);

    // Most lines kept.
    static constexpr int HistoryLength = 50;

    // The history starts as the store remembers it (null: nothing is remembered).
    explicit TerminalCommandLine(SettingsStore *store = nullptr);

    // A line sent: last in the history (an equal line before it moves there).
    void Sent(const QString &line);
    // Up: the line before the one shown (the oldest stays); Down: the one after, and
    // past the newest an empty line. `current` is what the field holds, kept as the
    // line being typed when Up first leaves it.
    QString Older(const QString &current);
    QString Newer();
    const QStringList &History() const { return history_; }

private:
    SettingsStore *store_;
    QStringList history_;
    qsizetype at_ = 0; // where Up/Down stand: history_.size() is the line being typed
    QString typing_;
};
