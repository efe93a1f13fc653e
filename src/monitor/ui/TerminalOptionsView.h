#pragma once
// The terminal pane as its display options show it (TerminalDisplay's rules): while
// any option is on, a read-only view lies over the pane and shows the line's traffic
// with time stamps, sent text in its own colour, or as hex. The pane underneath goes
// on as before (its text, the communications log); keys typed in the view go to the
// pane, so typing works as without options; switching an option shows again, the new
// way, the traffic already received.
//
// Received text is added a frame at a time, as the pane takes it: each chunk is
// turned into pieces as it comes (its time stamp is its own), and the frame's
// pieces go into the view at once (Flush, at the terminal's frame). Sent commands
// and typed keys show at once, after the received text before them.
//
// Colours come from the pane's palette, each with its background, so text stays
// readable on a dark desktop as on a light one.

#include "monitor/TerminalDisplay.h"
#include "monitor/TerminalTraffic.h"

#include <QObject>
#include <QTimer>

class QPlainTextEdit;

class TerminalOptionsView : public QObject
{
    Q_OBJECT
public:
    // The view's length: the oldest lines go beyond it.
    static constexpr int MaxLines = 5000;

    explicit TerminalOptionsView(QPlainTextEdit *pane, QObject *parent = nullptr);

    void SetOptions(const TerminalDisplay::Options &options);
    const TerminalDisplay::Options &Options() const { return display_.CurrentOptions(); }

    void Received(const QString &chunk);
    void SentCommand(const QString &command);
    void Typed(const QByteArray &keys);
    // Adds what has come since the last flush to the view.
    void Flush();

    QPlainTextEdit *View() const { return view_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void take(const QList<TerminalDisplay::Piece> &pieces);

    QPlainTextEdit *pane_;
    QPlainTextEdit *view_;
    TerminalDisplay display_;
    TerminalTraffic traffic_; // the traffic so far, shown anew when an option is switched
    QList<TerminalDisplay::Piece> pending_; // not yet in the view, in order
    // Text received after the pane's last frame shows at the latest one frame later:
    // started once per batch, never per chunk.
    QTimer frame_;
};
