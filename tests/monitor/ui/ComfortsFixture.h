#pragma once
// The monitor's comforts installed on their own into the bare shell, beside the parts
// of the monitor they follow, each built as the program builds it: live update with
// Update and Synchronize bound to their commands and each poll's record, the terminal
// session shown in a terminal pane on the shell's terminal text, the connection state,
// and the reconnect watcher on a settings store of its own.

#include "TestShell.h"
#include "monitor/ConnectionState.h"
#include "monitor/LiveUpdate.h"
#include "monitor/PollWatch.h"
#include "monitor/ReconnectWatcher.h"
#include "monitor/TerminalSession.h"
#include "monitor/ui/MonitorInstall.h"
#include "monitor/ui/TerminalPane.h"
#include "program/SettingsStore.h"

#include <QTemporaryDir>
#include <QtTest>
#include <memory>

struct ComfortsFixture : ShellFixture
{
    // The store is "settings.ini" in `folder` (a folder of the fixture's own when empty).
    explicit ComfortsFixture(const QString &folder = {})
        : store((folder.isEmpty() ? dir.path() : folder) + QStringLiteral("/settings.ini"))
    {
        shell.OnRoutine(Command::mnuAutoS, [this] { live.StartStopUpdate(); });
        shell.OnRoutine(Command::mnuDeviceSinhronize, [this] { sync.SynchronizeDevice(); });
        QObject::connect(&session, &TerminalSession::Show, &pane, &TerminalPane::Show);
        QObject::connect(&session, &TerminalSession::ViewChanged, shell.TerminalText(), &QWidget::setVisible);
        comforts = MonitorInstall::Install(shell, meter, {live, polls, session, connection, reconnect},
                                           [this](QWidget *first, QWidget *last) { barTab = {first, last}; });
    }

    // The start-up connection, as the window's load runs it: the port opened and the
    // meter read.
    void Start()
    {
        talk.Run(Conversation::Origin::Operator, [this] { live.StartupConnect(); });
        if (!sync.ConfigKnown()) qWarning("the start-up connection did not read the meter");
    }

    QTemporaryDir dir;
    SettingsStore store;
    LiveUpdate live{state, link, talk, memory, sync, guarded};
    PollWatch polls{link, live};
    TerminalSession session{state, link, talk, guarded};
    ConnectionState connection{link, port};
    ReconnectWatcher reconnect{state, port, link, talk, sync, live, store};
    TerminalPane pane{shell.TerminalText()};
    std::pair<QWidget *, QWidget *> barTab{}; // the connection bar's first and last control
    std::unique_ptr<MonitorInstall::Comforts> comforts;
};
