#pragma once
// The main window of the benchmarks that measure the whole program: the window on the
// real serial component in front of the simulator, with its settings in the
// simulator's folder and a scripted operator.

#include "BenchSupport.h"
#include "program/SettingsStore.h"
#include "app/frmTerminal.h"
#include "app/frmTerminalUi.h"
#include "common/EventWait.h"

#include <QFrame>
#include <QPair>

namespace Bench {

struct Window
{
    // `settings` are stored before the window loads (for example Time_ss).
    explicit Window(Simulator &sim, const QList<QPair<QString, QString>> &settings = {})
        : store(sim.dir.filePath(QStringLiteral("settings.ini"))), link(sim.process.LinkPath()),
          port([this](int) { return link; }), window((writeAll(store, settings), port), dialogs, store)
    {
        window.SetUnitSlotPath(sim.dir.filePath(QStringLiteral("setup.dat")));
        window.show();
    }

    // Waits until the start-up connection has shown the reading panel.
    void WaitForStartup()
    {
        const int startupWaitMs = 30000;
        if (!EventWait::UntilOrTimeout(&window.Live(), &LiveUpdate::ReadingPanelShown,
                                       [this] { return !window.Ui().fraMD->isHidden(); }, startupWaitMs))
            Fail(QStringLiteral("the start-up connection did not finish"));
    }

    SettingsStore store;
    ScriptedDialogs dialogs;
    QString link;
    QtSerialComponent port;
    frmTerminal window;

private:
    static void writeAll(SettingsStore &store, const QList<QPair<QString, QString>> &settings)
    {
        for (const auto &[key, value] : settings) store.Write(key, value);
    }
};

} // namespace Bench
