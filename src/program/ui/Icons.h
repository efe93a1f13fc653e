#pragma once
// The program's own pictures, drawn with QPainter: the toolbar image list (one icon
// per toolbar button key), the two images of the port indicator and the program's
// emblem shown in the About box and as the window icon.

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace Icons {

// The ImageList1 entry for a toolbar button key ("OpenLogFile", "RStart", ...);
// a null icon for a key that has no image.
QIcon ToolbarIcon(const QString &key);

// The port indicator: a green joined plug (port open) and a red pulled plug (closed).
QPixmap ConnectedImage(int size);
QPixmap NotConnectedImage(int size);

// A flow meter dial: the program's emblem.
QPixmap ProgramImage(int size);
QIcon ProgramIcon();

} // namespace Icons
