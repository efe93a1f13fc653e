#pragma once
// Help > About: the About box, modal over the window.

class Shell;

namespace AboutInstall {

void Install(Shell &shell);

} // namespace AboutInstall
