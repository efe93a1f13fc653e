#pragma once
// The main window of the end-to-end tests: on a settings file in a folder of its own,
// its port bound to a simulator process on a real pseudo-terminal, with a scripted
// operator.

#include "RealLine.h"
#include "ScriptedDialogs.h"
#include "SimulatedMeterProcess.h"
#include "program/SettingsStore.h"
#include "app/frmTerminal.h"

#include <QAction>
#include <QLabel>
#include <QTemporaryDir>
#include <memory>

struct WindowOnRealLine
{
    // Starts the simulator and makes the window, not shown yet: settings are written
    // before, and what must see the load is bound after this and before show().
    bool Open(const QStringList &simOptions = {})
    {
        if (!sim.Start(Link(), simOptions)) return false;
        port = PortOnLink(Link());
        window = std::make_unique<frmTerminal>(*port, dialogs, store);
        window->SetUnitSlotPath(dir.filePath(QStringLiteral("setup.dat")));
        return true;
    }
    QString Link() const { return dir.filePath(QStringLiteral("meter")); }
    // A widget (or action) of the window, found by its object name as an outside tool
    // finds it.
    template <class Found = QWidget>
    Found *Find(const QString &name) const
    {
        return window->findChild<Found *>(name);
    }
    // A status panel's text as the window shows it.
    QString Panel(StatusPanel key) const
    {
        for (const StatusPanels::Panel &panel : StatusPanels::Layout())
            if (panel.key == key) return Find<QLabel>(panel.name)->text();
        return {};
    }
    // Update's check mark, on while Update runs.
    bool UpdateOn() const { return window->Action(Command::mnuAutoS)->isChecked(); }

    QTemporaryDir dir;
    SimulatedMeterProcess sim{QStringLiteral(KAVRIN_METER_SIM)};
    SettingsStore store{dir.filePath(QStringLiteral("settings.ini"))};
    ScriptedDialogs dialogs;
    std::unique_ptr<QtSerialComponent> port;
    std::unique_ptr<frmTerminal> window;
};
