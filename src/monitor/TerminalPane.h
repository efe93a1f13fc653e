#pragma once
// The terminal pane: received text as the meter sent it, with its line ends and
// backspaces applied.

#include <QString>

class QPlainTextEdit;

class TerminalPane
{
public:
    explicit TerminalPane(QPlainTextEdit *pane) : pane_(pane) {}

    // Shows one received chunk and keeps the caret at the end.
    void ShowReceivedText(const QString &chunk);
    void Clear();
    // The pane's text with its line ends as received (carriage return, line feed).
    const QString &Text() const { return text_; }

    // The pane's text after one received chunk: the first 4096 characters are cut once
    // the text holds more than 16000; a backspace removes the character before it (a
    // leading one removes the pane's last character, however many lead the chunk);
    // line feeds are dropped and every carriage return is followed by a line feed.
    static QString Received(const QString &pane, const QString &chunk);

private:
    QPlainTextEdit *pane_;
    QString text_;
};
