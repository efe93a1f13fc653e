#pragma once
// The terminal pane's text rule, without the widget: how received characters change
// what the pane holds.

#include <QString>

namespace TerminalText {

// The pane's text after one received chunk: the first 4096 characters are cut once
// the text holds more than 16000; a backspace removes the character before it (a
// leading one removes the pane's last character, however many lead the chunk);
// line feeds are dropped and every carriage return is followed by a line feed.
QString Received(const QString &pane, const QString &chunk);

} // namespace TerminalText
