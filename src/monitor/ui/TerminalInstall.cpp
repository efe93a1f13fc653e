/*
 * Creates the terminal's session, pane and command line and joins them to the shell's commands,
 * buttons and widgets. Received text goes from session to pane by signal; typed keys and whole
 * lines go back to the session through callbacks. The session's ViewChanged signal switches the
 * window between panels and terminal.
 */
#include "monitor/ui/TerminalInstall.h"

#include "link/MeterStack.h"
#include "monitor/ui/TerminalCommandBar.h"
#include "program/ui/Shell.h"

#include <QAction>
#include <QPlainTextEdit>

namespace TerminalInstall {

// The shell's handlers hold a bare pointer to the session, so the caller must keep the returned
// Terminal for as long as a command can be called.
std::unique_ptr<Terminal> Install(Shell &shell, MeterStack &meter, AppState &state, SettingsStore &store)
{
    auto terminal = std::make_unique<Terminal>();
    terminal->session = std::make_unique<TerminalSession>(state, meter.Link(), meter.Talk(), meter.Dialogs());
    terminal->pane = std::make_unique<TerminalPane>(shell.TerminalText());
    TerminalSession *session = terminal->session.get();

    shell.On(Command::mnuOpenLog, [session] { session->OpenLogFile(); });
    shell.On(Command::mnuCloseLog, [session] { session->CloseLogFile(); });
    shell.On(Command::mnuStart, [session] { session->TerminalOpen(); });
    shell.OnRoutine(Command::mnuStop, [session] { session->TerminalClose(); });
    QObject::connect(session, &TerminalSession::Show, terminal->pane.get(), &TerminalPane::Show);
    // A false result lets the widget insert the character itself. The pane is declared after the
    // session in Terminal, so it is destroyed first, and its handler with it.
    terminal->pane->SetKeyHandler([session](char key) { return session->KeyTyped(key); });

    // The command line below the pane, shown with it; Tab goes from the pane to it.
    terminal->commandLine = std::make_unique<TerminalCommandLine>(&store);
    // The client area owns the bar as its Qt parent, so Terminal holds only the history the bar
    // refers to.
    auto *commandBar = new TerminalCommandBar(*terminal->commandLine,
                                              [session](const QByteArray &line) { return session->SendLine(line); },
                                              shell.ClientArea());
    commandBar->hide();
    shell.AddAboveStatusBars(commandBar);
    QPlainTextEdit *text = shell.TerminalText();
    // Only this link is needed: the bar has already chained its own controls from txtCommand
    // onwards.
    QWidget::setTabOrder(text, commandBar->txtCommand);
    QObject::connect(session, &TerminalSession::ViewChanged, commandBar, [&shell, text, commandBar](bool shown) {
        shell.Action(Command::mnuStart)->setEnabled(!shown);
        shell.Action(Command::mnuStop)->setEnabled(shown);
        shell.PanelArea()->setVisible(!shown);
        text->setVisible(shown);
        commandBar->setVisible(shown);
        // Focus comes last because a hidden widget cannot take it at once.
        if (shown) text->setFocus();
    });
    QObject::connect(session, &TerminalSession::MonitorFrameShown, shell.MonitorFrame(), &QWidget::setVisible);
    QObject::connect(session, &TerminalSession::PortClosed, session, [&shell] {
        shell.Button(ToolButton::HangUpPhone)->setEnabled(false);
        shell.Button(ToolButton::TransmitTextFile)->setEnabled(true);
    });
    QObject::connect(session, &TerminalSession::CaptionChanged, shell.Window(), &QWidget::setWindowTitle);
    return terminal;
}

} // namespace TerminalInstall
