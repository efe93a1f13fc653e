/*
 * Ties the link's signals to the window and the window's port and monitor commands back to the
 * link. Panel texts from the link and the synchronisation go straight to the status panels, while
 * PortSwitched drives the menu check, the buttons, the indicator and the connect clock together.
 * The commands only ask; what the window shows of the port follows the link's signal.
 */
#include "monitor/ui/LinkInstall.h"

#include "link/DeviceSync.h"
#include "link/LinkTransport.h"
#include "link/MeterStack.h"
#include "program/AppState.h"
#include "program/StatusPanels.h"
#include "program/ui/Shell.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>

namespace LinkInstall {

std::unique_ptr<ConnectClock> Install(Shell &shell, MeterStack &meter, AppState &state)
{
    StatusPanels &panels = shell.Panels();
    LinkTransport &link = meter.Link();
    auto clock = std::make_unique<ConnectClock>(panels);
    QObject::connect(&link, &LinkTransport::PanelText, &panels, &StatusPanels::SetText);
    QObject::connect(&meter.Sync(), &DeviceSync::PanelText, &panels, &StatusPanels::SetText);
    QObject::connect(&meter.Sync(), &DeviceSync::StandingText, &panels, &StatusPanels::SetStanding);

    // The port's state: the menu check, the buttons that need an open port, the
    // indicator and the clock.
    QObject::connect(&link, &LinkTransport::PortSwitched, clock.get(), [&shell, clock = clock.get()](bool open) {
        shell.Action(Command::mnuOpen)->setChecked(open);
        shell.Button(ToolButton::TransmitTextFile)->setEnabled(open);
        shell.Button(ToolButton::DialPhoneNumber)->setEnabled(true);
        shell.ShowPortOpen(open);
        if (open) clock->StartConnectClock();
        else clock->StopConnectClock();
    });
    QObject::connect(&link, &LinkTransport::TransmittedTextChanged, shell.MonitorSent(), &QLabel::setText);
    QObject::connect(&link, &LinkTransport::ReceivedTextChanged, shell.MonitorReceived(), &QLineEdit::setText);
    shell.OnIndicatorClicked([&link] { link.mnuOpen_Click(); });
    shell.On(Command::mnuOpen, [&link] { link.mnuOpen_Click(); });

    shell.On(Command::mnuMonitor, [&shell, &state] {
        // Flips the stored setting: a visible monitor writes 0, a hidden one writes 1. The frame
        // and the check are then set from the state read back, so both follow the setting.
        state.ComMonitorSetting = state.MonitorVisible() ? 0 : 1;
        ShowMonitor(shell, state.MonitorVisible());
    });
    return clock;
}

void ShowMonitor(Shell &shell, bool visible)
{
    shell.Action(Command::mnuMonitor)->setChecked(visible);
    shell.MonitorFrame()->setVisible(visible);
}

} // namespace LinkInstall
