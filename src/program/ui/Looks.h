#pragma once
// The program's own looks, one place each, shared by the window and the dialogs: the
// light cards that frame the window's panels and the dialogs' groups, the plain
// groups with a bold caption, the meter's display look of readings and totals (and
// its dimmed look once they are no longer live), the fixed-pitch digits, the dim
// notes and the star passwords.
//
// A card or panel keeps its light face on a dark desktop too: its texts take their
// colour with it, not the desktop's light text.

#include <QString>

class QFont;
class QFrame;
class QGroupBox;
class QLineEdit;
class QWidget;

namespace Looks {

// A framed panel of the window, drawn as a card with a bold caption above it. An
// empty card still shows its whole caption.
QGroupBox *Card(const QString &title, const QString &objectName, QWidget *parent = nullptr);
// A card of a dialog's choices: its texts are not bold, and its options draw their
// own light marks (with the desktop's dark base behind the card's dark text, a chosen
// option looked like the others).
QGroupBox *OptionsCard(const QString &title, const QString &objectName, QWidget *parent = nullptr);
// A group of the desktop's own look with a bold caption, its contents of the
// normal weight.
QGroupBox *Group(const QString &title, QWidget *parent = nullptr);
// A plain frame with the cards' face, for a dialog's boxes.
QFrame *Panel(const QString &objectName, QWidget *parent = nullptr);

// The meter's own display: light digits on a dark face; dashed and dimmed when the
// value is no longer live. `sidePadding` in pixels, left and right of the digits.
enum class Value { Live, Stale };
QString DisplaySheet(Value value, int sidePadding);
// The side padding of the reading card's two displays, the reading and the totalizer.
inline constexpr int ReadingPadding = 14;

// The desktop's fixed-pitch font, at a size in pixels.
QFont FixedPitch(int pixelSize, bool bold);

// A note or a state line that stays in the background, dim on any desktop.
void Dim(QWidget *widget);

// Every character of a password box shows as "*", whatever the style's own mask.
void StarPassword(QLineEdit *box);

} // namespace Looks
