#pragma once
// The program's own pictures, drawn with QPainter: the toolbar image list (one icon
// per toolbar button), the two images of the port indicator and the program's
// emblem shown in the About box and as the window icon.

#include "program/Commands.h"

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace Icons {

// The ImageList1 entry of a toolbar button.
QIcon ToolbarIcon(ToolButton button);

// The port indicator: a green joined plug (port open) and a red pulled plug (closed).
QPixmap ConnectedImage(int size);
QPixmap NotConnectedImage(int size);

// A flow meter dial: the program's emblem.
QPixmap ProgramImage(int size);
QIcon ProgramIcon();

} // namespace Icons
