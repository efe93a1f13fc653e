#pragma once
// The terminal pane: received text as the meter sent it, with its line ends and
// backspaces applied (TerminalText's rule).
//
// The pane's text (Text(), line ends as carriage return and line feed) changes with
// every chunk at once; the widget follows at most once a frame (FrameMs), so a fast
// stream costs a redraw per frame rather than one per chunk. Keys and clicks in the
// widget bring it up to date first, so what the operator edits is what is shown.

#include "monitor/TerminalText.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

class QPlainTextEdit;

class TerminalPane : public QObject
{
    Q_OBJECT
public:
    explicit TerminalPane(QPlainTextEdit *pane, QObject *parent = nullptr);

    // How long the widget may lag behind the pane's text.
    static constexpr int FrameMs = 40;

    // Shows one received chunk now and keeps the caret at the end.
    void ShowReceivedText(const QString &chunk);
    // Takes a filtered chunk; the widget shows it within a frame.
    void Show(const TerminalText::Filtered &filtered);
    // Brings the widget up to date with the pane's text now.
    void Flush();
    void Clear();
    // The pane's text with its line ends as received (carriage return, line feed).
    const QString &Text() const { return text_; }

    // Called for every typed character (as the line would carry it: Enter gives a
    // carriage return, Backspace 8); true swallows the key.
    using KeyHandler = std::function<bool(char)>;
    void SetKeyHandler(KeyHandler handler) { keyHandler_ = std::move(handler); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void takeLocalEdits();
    void toEnd();

    QPlainTextEdit *pane_;
    QString text_;
    KeyHandler keyHandler_;
    QTimer frame_;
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
