#pragma once
// The terminal pane: received text as the meter sent it, with its line ends and
// backspaces applied (TerminalText's rule).
//
// Received text comes a frame at a time (TerminalSession paces it): the pane's
// text (Text(), line ends as carriage return and line feed) takes every chunk of
// the frame, then the widget is brought up to date once, so a fast stream costs
// one redraw a frame rather than one a chunk. A hidden widget catches up when it is
// shown. What the operator types or edits in the widget (echo, closed port) becomes
// part of the pane's text.

#include "monitor/TerminalText.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class QPlainTextEdit;

class TerminalPane : public QObject
{
    Q_OBJECT
public:
    explicit TerminalPane(QPlainTextEdit *pane, QObject *parent = nullptr);

    // Shows one received chunk and keeps the caret at the end.
    void ShowReceivedText(const QString &chunk);
    // Shows a frame of filtered chunks, in order.
    void Show(const QList<TerminalText::Filtered> &chunks);
    // Brings the widget up to date with the pane's text.
    void Flush();
    void Clear();
    // The pane's text with its line ends as received (carriage return, line feed).
    const QString &Text() const { return text_; }

    // Called for every typed character (as the line would carry it: Enter gives a
    // carriage return, Backspace 8); true swallows the key. Paste hands it the
    // clipboard's text character by character; Copy with a selection copies.
    using KeyHandler = std::function<bool(char)>;
    void SetKeyHandler(KeyHandler handler) { keyHandler_ = std::move(handler); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void take(const TerminalText::Filtered &filtered);
    void takeLocalEdits();
    bool pasteAsKeys();
    void toEnd();

    QPlainTextEdit *pane_;
    QString text_;
    KeyHandler keyHandler_;
    // The widget as last brought up to date, and what has changed since: characters
    // to cut at its front and to remove at its end, then text to add (as the widget
    // counts: a line break is one character, carriage returns are not shown).
    qsizetype shownLength_ = 0;
    qsizetype cutShown_ = 0;
    qsizetype removeShown_ = 0;
    QString append_;
    bool pending_ = false;
    bool syncing_ = false;
    bool localEdit_ = false; // the operator has edited the widget (echo, closed port)
};
