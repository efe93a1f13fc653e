#pragma once
// The plain serial terminal: what the meter sends is shown in the terminal pane
// while live update is off, typed keys go out through the link, and the received
// text can be copied to a communications log (*.tlg). Also the Terminal Open and
// Close commands, which switch the window between its panels and the pane.
//
// Received chunks are delivered to the pane and the log together: at once when the
// line has been quiet for a frame, else at the end of the frame, all chunks of the
// frame in order. A frame is short (Timing::TerminalFrameMs), so echoed keys show
// at once; while a stream fills the pane it is long (Timing::TerminalStreamFrameMs):
// the pane is redrawn a few times a second rather than at every chunk, which is
// what keeps a stream cheap. Each chunk is filtered on its own
// (TerminalText::Filter), as the rule for backspaces at a chunk's start asks; the
// pane and the log take the same filtered text, so the log holds exactly what the
// pane was given, byte for byte (Latin-1), and is never behind what the operator
// has seen.
//
// The session is where the rule "the terminal shows the line's traffic only while
// live update is off" is decided: the pane, the log and the display options' view
// all take the traffic from it.
//
// Typed keys keep to the conversation rule: while one of the program's routines
// talks to the meter they wait, and go out in order as soon as it has ended.

#include "monitor/LogFile.h"
#include "monitor/TerminalText.h"

#include <QByteArray>
#include <QList>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>

struct AppState;
class Conversation;
class LinkTransport;
class OperatorDialogs;

class TerminalSession : public QObject
{
    Q_OBJECT
public:
    TerminalSession(AppState &state, LinkTransport &link, Conversation &talk, OperatorDialogs &dialogs,
                    QObject *parent = nullptr);

    // A key typed in the pane. True when the pane must swallow it: the port is open
    // and there is no local echo, so the pane shows only what comes back.
    bool KeyTyped(char character);

    void TerminalOpen();   // mnuStart
    // mnuStop: lets the transmit buffer drain (asking "Data cannot be sent" at each
    // deadline), closes the port and shows the panels again.
    void TerminalClose();
    bool TerminalShown() const { return shown_; }

    void OpenLogFile();    // mnuOpenLog, "OpenLogFile"
    void CloseLogFile();   // mnuCloseLog, "CloseLogFile"; Cancel of a failed write; Exit
    bool LogOpen() const { return log_ != nullptr; }
    QString LogPath() const { return log_ ? log_->Path() : QString(); }

    // A whole line from the command line: it goes out as typed keys do, once no read
    // awaits its reply. False while the port is closed (nothing is sent).
    bool SendLine(const QByteArray &bytes);

    // Typed characters still waiting for the line.
    qsizetype KeysWaiting() const { return heldKeys_.size(); }

    // Delivers the chunks received so far now (the frame's end).
    void Deliver();
    // Chunks received and not yet delivered.
    qsizetype ChunksWaiting() const { return pending_.size(); }

signals:
    // A frame of received text for the pane, each chunk filtered, in order.
    void Show(const QList<TerminalText::Filtered> &chunks);
    // The terminal view (pane) or the panel view is shown; the pane takes the focus.
    void ViewChanged(bool terminalShown);
    void MonitorFrameShown(bool shown);
    // Terminal Close closed the port (the buttons it sets follow).
    void PortClosed();
    // The communications log was opened or closed.
    void LogStateChanged();
    void CaptionChanged(const QString &caption);
    // Typed characters have gone out on the line, in order.
    void KeysSent(const QByteArray &keys);
    // The line's traffic as the terminal shows it, each piece as it comes (not paced
    // by frames): a received chunk, unfiltered, and a command the program sent.
    void TrafficReceived(const QString &chunk);
    void TrafficSent(const QString &command);

private:
    void received(const QString &chunk);
    void pace(const QString &chunk);
    void deliver(bool endOfFrame);
    void writeLog(const QByteArray &bytes);
    void sendHeldKeys();
    bool lineFree() const;

    AppState &state_;
    LinkTransport &link_;
    Conversation &talk_;
    OperatorDialogs &dialogs_;
    std::unique_ptr<LogFile> log_;
    QList<QString> pending_;  // received, not yet delivered
    QTimer frame_;
    QElapsedTimer sinceDelivery_;
    int frameMs_ = 0;         // the frame after the last delivery
    int fullFrames_ = 0;      // deliveries in a row that waited for the end of their frame
    QByteArray logQueue_;     // delivered text not yet in the log, in order
    bool writingLog_ = false;
    QByteArray heldKeys_;
    bool shown_ = false;
};
