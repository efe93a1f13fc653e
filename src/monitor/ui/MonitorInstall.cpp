/*
 * Builds the monitor's extra features one after another and ties each to signals that already
 * exist: poll records feed the CSV log and the trend pane, link and terminal traffic feed the
 * capture log and the terminal view, and the connection model feeds the bar. Menu commands act on
 * the feature, and for the logs and the trend pane the menu entries then follow the feature's own
 * signal. The handlers keep references to the returned Comforts and to the monitor's parts, so
 * these must live as long as the commands can be used.
 */
#include "monitor/ui/MonitorInstall.h"

#include "link/LinkTransport.h"
#include "link/MeterStack.h"
#include "monitor/ConnectionState.h"
#include "monitor/LiveUpdate.h"
#include "monitor/ReconnectWatcher.h"
#include "monitor/TerminalSession.h"
#include "monitor/ui/ConnectionBar.h"
#include "monitor/ui/CsvLogIndicator.h"
#include "monitor/ui/TrendPane.h"
#include "program/ui/Shell.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QStatusBar>

namespace MonitorInstall {

namespace {

void InstallCsvLog(Shell &shell, const Monitor &monitor, Comforts &c)
{
    // Connected for good, recording or not: each poll record is offered to the log.
    QObject::connect(&monitor.polls, &PollWatch::Polled, c.csvLog.get(), &CsvReadingLog::Write);
    shell.On(Command::mnuCsvLogO, [&c] { c.csvLog->OpenCsvLog(); });
    shell.On(Command::mnuCsvLogC, [&c] { c.csvLog->Close(); });
    // The two entries are opposites, both taken from Recording(): while it is true, Open is
    // disabled and Close enabled. They are set on the signal, not in the commands, so a state
    // change from elsewhere moves them too.
    QObject::connect(c.csvLog.get(), &CsvReadingLog::StateChanged, c.csvLog.get(), [&shell, &c] {
        shell.Action(Command::mnuCsvLogO)->setEnabled(!c.csvLog->Recording());
        shell.Action(Command::mnuCsvLogC)->setEnabled(c.csvLog->Recording());
    });
    shell.StatusBar()->addPermanentWidget(new CsvLogIndicator(*c.csvLog, shell.StatusBar()));
}

void InstallCaptureLog(Shell &shell, MeterStack &meter, const Monitor &monitor, Comforts &c)
{
    // Both directions of the whole conversation, Update's polls too: the commands the
    // program sends, the keys and lines typed in the terminal, every chunk received.
    c.captureLog = std::make_unique<CaptureLog>(meter.Dialogs());
    CaptureLog *log = c.captureLog.get();
    QObject::connect(&meter.Link(), &LinkTransport::TransmittedTextChanged, log,
                     [log](const QString &command) { log->Sent(command, QTime::currentTime()); });
    // Latin-1 turns each byte into the character of the same code, so byte 0x0D arrives as U+000D
    // and no byte is lost or merged with its neighbour.
    QObject::connect(&monitor.session, &TerminalSession::KeysSent, log,
                     [log](const QByteArray &keys) { log->Sent(QString::fromLatin1(keys), QTime::currentTime()); });
    QObject::connect(&meter.Link(), &LinkTransport::Received, log,
                     [log](const QString &chunk) { log->Received(chunk, QTime::currentTime()); });
    shell.On(Command::mnuCaptureO, [log] { log->Open(); });
    shell.On(Command::mnuCaptureC, [log] { log->Close(); });
    QObject::connect(log, &CaptureLog::StateChanged, log, [&shell, log] {
        shell.Action(Command::mnuCaptureO)->setEnabled(!log->Recording());
        shell.Action(Command::mnuCaptureC)->setEnabled(log->Recording());
    });
}

void InstallTrend(Shell &shell, MeterStack &meter, const Monitor &monitor, Comforts &c)
{
    // Below the reading, across the window: beside it the pane would narrow the
    // status panels until their texts were cut.
    c.trend = new TrendPane(meter.Dialogs(), shell.Window());
    shell.AddDock(c.trend, Qt::BottomDockWidgetArea);
    // Hidden before visibilityChanged is connected below, so this first hide does not touch the
    // menu entry.
    c.trend->hide();
    c.trend->Follow(monitor.polls, monitor.live);
    shell.On(Command::mnuTrend, [trend = c.trend] { trend->setVisible(!trend->isVisible()); });
    // The pane is hidden once more while the window is taken down, after the command
    // set has gone: the entry is reached directly, never through the set.
    QAction *trendEntry = shell.Action(Command::mnuTrend);
    // isHidden() is asked instead of using the signal's argument, because Qt also reports a dock
    // as not visible when another tab covers it. Such a pane has not been closed, so its entry
    // stays checked.
    QObject::connect(c.trend, &QDockWidget::visibilityChanged, trendEntry,
                     [trendEntry, trend = c.trend] { trendEntry->setChecked(!trend->isHidden()); });
}

void InstallTerminalOptions(Shell &shell, const Monitor &monitor, Comforts &c)
{
    c.terminalOptions = std::make_unique<TerminalOptionsView>(shell.TerminalText());
    // One handler serves the three options; the pointer to member says which flag it flips. For
    // mnuTermHex with hex off, the copy of the options gets hex on, the other flags keep their
    // values, and the whole set goes back to the view before the entry is checked.
    const auto option = [&shell, &c](Command command, bool TerminalDisplay::Options::*field) {
        shell.On(command, [&shell, &c, command, field] {
            TerminalDisplay::Options options = c.terminalOptions->Options();
            options.*field = !(options.*field);
            c.terminalOptions->SetOptions(options);
            shell.Action(command)->setChecked(options.*field);
        });
    };
    option(Command::mnuTermStamps, &TerminalDisplay::Options::timeStamps);
    option(Command::mnuTermSent, &TerminalDisplay::Options::sentShown);
    option(Command::mnuTermHex, &TerminalDisplay::Options::hex);
    // The view shows the traffic the terminal shows.
    TerminalOptionsView *view = c.terminalOptions.get();
    QObject::connect(&monitor.session, &TerminalSession::TrafficReceived, view, &TerminalOptionsView::Received);
    QObject::connect(&monitor.session, &TerminalSession::TrafficSent, view, &TerminalOptionsView::SentCommand);
    QObject::connect(&monitor.session, &TerminalSession::KeysSent, view, &TerminalOptionsView::Typed);
    // The view takes received text at the pane's frame.
    QObject::connect(&monitor.session, &TerminalSession::Show, view, [view] { view->Flush(); });
}

void InstallConnectionBar(Shell &shell, const Monitor &monitor, const TabChain &barTab)
{
    // A thin bar right above the status bars; Retry is the Synchronize command.
    auto *bar = new ConnectionBar(monitor.connection, shell.ClientArea());
    shell.AddAboveStatusBars(bar);
    // The chain is called at once and without a test, so the caller must pass a callable: an empty
    // std::function would throw here.
    barTab(bar->cmdRetry, bar->chkReconnect);
    ReconnectWatcher &reconnect = monitor.reconnect;
    // Set before ReconnectToggled is connected, so that showing the watcher's own value is not
    // sent back to it as an operator's choice.
    bar->SetReconnectChecked(reconnect.Enabled());
    QObject::connect(bar, &ConnectionBar::ReconnectToggled, &reconnect, &ReconnectWatcher::SetEnabled);
    QObject::connect(bar, &ConnectionBar::RetryClicked, bar, [&shell] { shell.RunMenu(Command::mnuDeviceSinhronize); });
    QObject::connect(&reconnect, &ReconnectWatcher::NoteChanged, &monitor.connection, &ConnectionState::SetNote);
    // The watcher gets a question to ask when it needs the answer, not a value fixed now; any
    // active modal widget of the application counts as an open dialog.
    reconnect.SetDialogOpen([] { return QApplication::activeModalWidget() != nullptr; });
}

} // namespace

std::unique_ptr<Comforts> Install(Shell &shell, MeterStack &meter, const Monitor &monitor, const TabChain &barTab)
{
    // Kept on the heap from the start: the handlers capture a reference to this object, and its
    // address stays the same when the pointer is returned.
    auto comforts = std::make_unique<Comforts>();
    Comforts &c = *comforts;
    c.csvLog = std::make_unique<CsvReadingLog>(meter.Dialogs());
    InstallCsvLog(shell, monitor, c);
    InstallCaptureLog(shell, meter, monitor, c);
    InstallTrend(shell, meter, monitor, c);
    InstallTerminalOptions(shell, monitor, c);
    InstallConnectionBar(shell, monitor, barTab);
    return comforts;
}

} // namespace MonitorInstall
