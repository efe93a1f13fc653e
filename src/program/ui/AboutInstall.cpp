/*
 * Registers a handler that builds a new box for each showing and waits until it closes.
 */
#include "program/ui/AboutInstall.h"

#include "program/ui/Shell.h"
#include "program/ui/frmAbout.h"

namespace AboutInstall {

void Install(Shell &shell)
{
    shell.On(Command::mnuHelpA, [&shell] {
        frmAbout about(shell.Window());
        about.exec();
    });
}

} // namespace AboutInstall
