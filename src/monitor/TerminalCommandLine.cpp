/*
 * Turns a typed line into the bytes to send and keeps a history of sent lines to walk through.
 * Encode picks one of two parsers, each of which refuses a malformed line as a whole, and then
 * adds the terminator. Sent stores a line and puts the position past the newest entry; Older and
 * Newer move that position and share the unsent text held in typing_.
 */
#include "monitor/TerminalCommandLine.h"

#include "common/NumberText.h"
#include "common/SettingsKeys.h"
#include "program/SettingsStore.h"

namespace {

std::optional<QByteArray> HexLine(const QString &line)
{
    // Spaces may stand anywhere, even inside a pair: "1 A2 B" gives the bytes 1A 2B. An empty line
    // is valid and gives no bytes, so Encode then returns the terminator alone.
    QString digits = line;
    digits.remove(u' ');
    if (digits.size() % 2 != 0) return std::nullopt;
    QByteArray bytes;
    for (qsizetype i = 0; i < digits.size(); i += 2) {
        const int high = NumberText::HexDigitValue(digits[i]), low = NumberText::HexDigitValue(digits[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes.append(static_cast<char>(high * 16 + low));
    }
    return bytes;
}

std::optional<QByteArray> EscapedLine(const QString &line)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == u'\\') {
            if (i + 1 < line.size() && line[i + 1] == u'\\') {
                bytes.append('\\');
                ++i;
                continue;
            }
            // Both digits must lie inside the line: for "\x4", i + 3 is 3 and equals the size, so
            // it is refused before line[i + 3] is read.
            if (i + 3 >= line.size() || (line[i + 1] != u'x' && line[i + 1] != u'X')) return std::nullopt;
            const int high = NumberText::HexDigitValue(line[i + 2]), low = NumberText::HexDigitValue(line[i + 3]);
            if (high < 0 || low < 0) return std::nullopt;
            bytes.append(static_cast<char>(high * 16 + low));
            // Together with the loop's own step this passes all four characters of the escape.
            i += 3;
            continue;
        }
        if (c.unicode() > 0xFF) return std::nullopt;
        bytes.append(static_cast<char>(c.unicode()));
    }
    return bytes;
}

} // namespace

QString TerminalCommandLine::Caption(Terminator terminator)
{
    switch (terminator) {
    case Terminator::CtrlZ: return QStringLiteral("0x1A");
    case Terminator::CR: return QStringLiteral("CR");
    case Terminator::LF: return QStringLiteral("LF");
    case Terminator::CRLF: return QStringLiteral("CR LF");
    case Terminator::None: return QStringLiteral("none");
    }
    return {};
}

QByteArray TerminalCommandLine::Bytes(Terminator terminator)
{
    switch (terminator) {
    case Terminator::CtrlZ: return QByteArray(1, '\x1A');
    case Terminator::CR: return QByteArray("\r");
    case Terminator::LF: return QByteArray("\n");
    case Terminator::CRLF: return QByteArray("\r\n");
    case Terminator::None: return {};
    }
    return {};
}

std::optional<QByteArray> TerminalCommandLine::Encode(const QString &line, bool hexMode, Terminator terminator)
{
    std::optional<QByteArray> bytes = hexMode ? HexLine(line) : EscapedLine(line);
    if (bytes) bytes->append(Bytes(terminator));
    return bytes;
}

TerminalCommandLine::TerminalCommandLine(SettingsStore *store) : store_(store)
{
    if (store_) {
        const QString kept = store_->ReadIn(SettingsKeys::Options(), SettingsKeys::TerminalHistory());
        // Splitting an empty text would give one empty entry, which Up would then show.
        if (!kept.isEmpty()) history_ = kept.split(u'\n');
    }
    at_ = history_.size();
}

void TerminalCommandLine::Sent(const QString &line)
{
    if (!line.isEmpty()) {
        history_.removeAll(line);
        history_.append(line);
        while (history_.size() > HistoryLength) history_.removeFirst();
        if (store_) store_->WriteIn(SettingsKeys::Options(), SettingsKeys::TerminalHistory(), history_.join(u'\n'));
    }
    at_ = history_.size();
    typing_.clear();
}

QString TerminalCommandLine::Older(const QString &current)
{
    if (history_.isEmpty()) return current;
    // Only the Up that leaves the typed line saves it; saving on later ones would overwrite it
    // with a history line.
    if (at_ == history_.size()) typing_ = current;
    if (at_ > 0) --at_;
    return history_[at_];
}

QString TerminalCommandLine::Newer()
{
    if (at_ < history_.size()) ++at_;
    // With three lines kept, Down from 1 goes to 2 and then 3, where the typed text comes back;
    // further Downs stay there.
    return at_ == history_.size() ? typing_ : history_[at_];
}
