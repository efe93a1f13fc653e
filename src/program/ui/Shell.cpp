/*
 * Applies the enabled flags to menu entries and toolbar buttons; those missing from the maps keep
 * their state.
 */
#include "program/ui/Shell.h"

#include <QAction>

void Shell::ShowStates(const CommandStates::States &states)
{
    for (auto menu = states.menus.begin(); menu != states.menus.end(); ++menu) Action(menu.key())->setEnabled(menu.value());
    for (auto button = states.buttons.begin(); button != states.buttons.end(); ++button)
        Button(button.key())->setEnabled(button.value());
}
