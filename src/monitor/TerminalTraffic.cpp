/*
 * Keeps a bounded queue of traffic entries and plays it back through a display; the character
 * count moves with each entry added or dropped.
 */
#include "monitor/TerminalTraffic.h"

void TerminalTraffic::Add(Kind kind, const QString &text, const QTime &time)
{
    if (text.isEmpty()) return;
    entries_.push_back({kind, text, time});
    characters_ += text.size();
    // Whole entries go, and the newest stays even when it alone is over the limit.
    while (characters_ > MaxCharacters && entries_.size() > 1) {
        characters_ -= entries_.front().text.size();
        entries_.pop_front();
    }
}

void TerminalTraffic::Clear()
{
    entries_.clear();
    characters_ = 0;
}

QList<TerminalDisplay::Piece> TerminalTraffic::Replay(TerminalDisplay &display) const
{
    QList<TerminalDisplay::Piece> pieces;
    // Order matters, as the display carries its line state from one entry to the next.
    for (const Entry &entry : entries_) {
        switch (entry.kind) {
        case Kind::Received: pieces += display.Received(entry.text, entry.time); break;
        case Kind::SentCommand: pieces += display.SentCommand(entry.text, entry.time); break;
        case Kind::Typed: pieces += display.Typed(entry.text, entry.time); break;
        }
    }
    return pieces;
}
