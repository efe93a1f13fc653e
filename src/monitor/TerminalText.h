#pragma once
// The terminal pane's text rule, without the widget: how received characters change
// what the pane holds. The chunk is filtered once (Filter); the pane takes the
// filtered text (Apply) and the communications log writes the same text, so the log
// holds exactly what the pane was given.

#include <QString>

namespace TerminalText {

// A chunk as the pane takes it: backspaces applied within the chunk, line feeds
// dropped and a line feed put after every carriage return.
struct Filtered
{
    // The chunk began with a backspace (after those inside it were applied): the
    // pane's last character is replaced by the text, however many backspaces led.
    bool replacesLast = false;
    QString text;
};

Filtered Filter(const QString &chunk);

// What Apply changed, for a view that mirrors the pane.
struct Change
{
    QString cut;          // characters cut from the front
    bool removedLast = false;
    QChar removed;        // the character removed at the end, when removedLast
};

// The pane's length limit and how much one cut takes.
inline constexpr qsizetype MaxPaneLength = 16000;
inline constexpr qsizetype CutLength = 4096;

// Adds one filtered chunk to the pane's text: first, while the text holds more than
// 16000 characters, its first 4096 are cut (once for any pane the stream keeps
// within bounds; again only after a chunk of more than 4096 characters); then a
// leading backspace removes the last character; then the text is added.
Change Apply(QString &pane, const Filtered &filtered);

// The pane's text after one received chunk (Filter, then Apply).
QString Received(const QString &pane, const QString &chunk);

} // namespace TerminalText
