#include "link/ReplyAssembler.h"

#include "common/NumberText.h"

#include <algorithm>

namespace {
// Characters the RS-485 form puts before the data (the meter's unit and command echo).
constexpr int Rs485Leading = 4;
// A line that grows this long without a line end is no reply of this meter's (the
// longest read is 255 bytes); dropping it keeps a stream without line ends bounded.
constexpr qsizetype MaxLine = 2 * 255 + Rs485Leading + 64;

// The meter's replies are read in either case.
bool IsHexText(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return NumberText::HexDigitValue(c) >= 0; });
}
} // namespace

void ReplyAssembler::Restart()
{
    kept_.clear();
    colonSeen_ = false;
}

QList<QString> ReplyAssembler::Feed(const QString &chunk)
{
    QList<QString> lines;
    for (QChar c : chunk) {
        if (c == u'\r' || c == u'\n') {
            if (colonSeen_) lines.append(kept_);
            Restart();
        } else if (c == u':') {
            colonSeen_ = true;
        } else if (c == u'>' && rs232_) {
            // the RS-232 prompt
        } else {
            kept_.append(c);
            if (kept_.size() > MaxLine) Restart();
        }
    }
    return lines;
}

ReplyAssembler::Verdict ReplyAssembler::Judge(const QString &line, int bytes, bool rs232)
{
    const int leading = rs232 ? 0 : Rs485Leading;
    const qsizetype want = 2 * qsizetype(bytes);
    if (line.size() == want + leading && IsHexText(line.mid(leading))) return {true, line.mid(leading), {}};
    // The other interface's form: four more characters, or four fewer.
    const qsizetype otherLength = rs232 ? want + Rs485Leading : want;
    if (line.size() == otherLength && IsHexText(line.right(want))) {
        return {false, {}, rs232 ? QStringLiteral("The meter seems to be set for RS-485")
                                 : QStringLiteral("The meter seems to be set for RS-232")};
    }
    if (line.size() == want + leading) return {false, {}, QStringLiteral("Reply is not hexadecimal")};
    return {false, {},
            QStringLiteral("Reply of %1 characters, %2 expected").arg(line.size()).arg(want + leading)};
}

bool ReplyAssembler::FitsCount(const QString &line, int bytes)
{
    const qsizetype want = 2 * qsizetype(bytes);
    return line.size() == want || line.size() == want + Rs485Leading;
}
