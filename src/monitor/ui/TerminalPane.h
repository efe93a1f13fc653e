#pragma once
// The terminal pane: received text as the meter sent it, with its line ends and
// backspaces applied (TerminalText's rule).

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

private:
    QPlainTextEdit *pane_;
    QString text_;
};
