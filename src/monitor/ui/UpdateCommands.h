#pragma once
// The commands that must not run while the poll talks to the meter, and the port
// indicator: off while Update runs, their tooltips saying why; when Update stops they
// come back, the file commands as the logs stand.

#include "program/CommandStates.h"

#include <QString>
#include <functional>

class Shell;

class UpdateCommands
{
public:
    // openLogs says which logs are open now.
    UpdateCommands(Shell &shell, std::function<CommandStates::OpenLogs()> openLogs);

    void Show(bool updateActive);
    static QString OffDuringUpdateTip();

private:
    void showTips(bool updateActive);

    Shell &shell_;
    std::function<CommandStates::OpenLogs()> openLogs_;
};
