#pragma once
// The plain serial terminal: what the meter sends is shown in the terminal pane
// while live update is off, typed keys go straight to the port, and the received
// text can be copied to a communications log (*.tlg). Also the Terminal Open and
// Close commands, which switch the window between its panels and the pane.
//
// The pane and the log take the same filtered text (TerminalText::Filter), so the
// log holds exactly what the pane was given, byte for byte (Latin-1). Each piece
// is in the file when it has been shown.
//
// Typed keys keep to the conversation rule: while one of the program's routines
// talks to the meter they wait, and go out in order as soon as it has ended.

#include "monitor/LogFile.h"
#include "monitor/TerminalText.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>

struct AppState;
class LinkTransport;
class OperatorDialogs;
class SerialComponent;

class TerminalSession : public QObject
{
    Q_OBJECT
public:
    TerminalSession(AppState &state, LinkTransport &link, SerialComponent &port, OperatorDialogs &dialogs,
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

    // Typed characters still waiting for the line.
    qsizetype KeysWaiting() const { return heldKeys_.size(); }

signals:
    // Received text for the pane, filtered.
    void Show(const TerminalText::Filtered &text);
    // The terminal view (pane) or the panel view is shown; the pane takes the focus.
    void ViewChanged(bool terminalShown);
    void MonitorFrameShown(bool shown);
    // Terminal Close closed the port (the buttons it sets follow).
    void PortClosed();
    // The communications log was opened or closed.
    void LogStateChanged();
    void CaptionChanged(const QString &caption);

private:
    void received(const QString &chunk);
    void writeLog(const QByteArray &bytes);
    void sendHeldKeys();
    bool lineFree() const;
    bool drain();

    AppState &state_;
    LinkTransport &link_;
    SerialComponent &port_;
    OperatorDialogs &dialogs_;
    std::unique_ptr<LogFile> log_;
    QByteArray logQueue_;    // received text not yet in the log, in order
    bool writingLog_ = false;
    QByteArray heldKeys_;
    bool shown_ = false;
};
