/*
 * Carries Update's start or stop through to the window. Show fetches the state of the logs through
 * the stored callback at each call, so the enabled states follow the logs as they are then, and
 * the tooltips and port indicator are set from the same flag.
 */
#include "monitor/ui/UpdateCommands.h"

#include "program/ui/Shell.h"

#include <QAction>
#include <QWidget>

UpdateCommands::UpdateCommands(Shell &shell, std::function<CommandStates::OpenLogs()> openLogs)
    : shell_(shell), openLogs_(std::move(openLogs))
{
}

QString UpdateCommands::OffDuringUpdateTip()
{
    return QStringLiteral("Off while Update runs: stop Update (Ctrl+U) first");
}

void UpdateCommands::Show(bool updateActive)
{
    shell_.ShowStates(CommandStates::ForUpdate(updateActive, openLogs_()));
    showTips(updateActive);
    shell_.PortIndicator()->setEnabled(!updateActive);
}

void UpdateCommands::showTips(bool updateActive)
{
    for (const Commands::MenuLine &line : Commands::MenuBar()) {
        if (line.separator || line.duringUpdate == DuringUpdate::Stays) continue;
        shell_.Action(line.id)->setToolTip(updateActive ? OffDuringUpdateTip() : QString());
    }
    for (const Commands::ButtonLine &button : Commands::ToolBar()) {
        if (button.separator || button.duringUpdate == DuringUpdate::Stays) continue;
        // The button's own tip stays in front of the reason; menu lines carry no tip, so theirs is
        // cleared instead.
        shell_.Button(button.id)->setToolTip(updateActive ? button.toolTip + QStringLiteral(" (") + OffDuringUpdateTip() + u')'
                                                         : button.toolTip);
    }
}
