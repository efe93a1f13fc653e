#pragma once
// The small layout pieces the window's panels and the dialogs build alike: a row of
// buttons, a caption beside its box in a grid, and the room inside a service panel.

#include <QMargins>
#include <QString>
#include <initializer_list>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QWidget;

namespace Layouts {

// Inside a service panel's card: below its caption, and around its boxes.
inline constexpr QMargins ServicePanelMargins{12, 14, 12, 12};

// A row of buttons (or a progress bar beside them): those on the left, a stretch
// taking the room between, those on the right. `stretch` is the stretch's share when
// something else in the row also grows.
QHBoxLayout *ButtonRow(std::initializer_list<QWidget *> left, std::initializer_list<QWidget *> right, int stretch = 1);

// A caption in the first column of `row` and its field in the second (placed by
// `alignment`); the caption, for a buddy or a look of its own.
QLabel *AddRow(QGridLayout *grid, int row, const QString &caption, QWidget *field, Qt::Alignment alignment = {});

} // namespace Layouts
