/*
 * Builds styled boxes, frames and fonts, and the style sheet texts behind them. The cards share
 * CardFace for their colours and CardOf for their construction, then add rules for their contents.
 * Selectors with the object name confine a look to one box, so the name in the sheet and the name
 * of the widget must be the same.
 */
#include "program/ui/Looks.h"

#include <QFontDatabase>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>

namespace {

// The card's face and caption; the caption stands above the card and carries the
// card's face with it. `paddingTop` makes room below the caption.
QString CardFace(const QString &objectName, int paddingTop)
{
    // The first arg replaces every %1 with the name, the second fills %2 with the padding, so
    // their order matters.
    return QStringLiteral(
               "QGroupBox#%1 { font-weight: bold; color: #2f3742; background: #f3f5f8;"
               " border: 1px solid #c3cbd4; border-radius: 6px; margin-top: 9px; padding-top: %2px; }"
               " QGroupBox#%1::title { subcontrol-origin: margin; left: 10px; padding: 0 4px;"
               " color: #2f3742; background: #f3f5f8; border-radius: 3px; }")
        .arg(objectName)
        .arg(paddingTop);
}

QGroupBox *CardOf(const QString &title, const QString &objectName, const QString &sheet, QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    // The name is set before the sheet, whose selectors look for it.
    box->setObjectName(objectName);
    box->setStyleSheet(sheet);
    QFont captionFont = box->font();
    captionFont.setBold(true);
    // Measured in bold, as the caption is drawn, and without the mnemonic mark. The 40 pixels
    // cover the caption's offset of 10 and its padding of 4 on both sides, with some to spare.
    box->setMinimumWidth(QFontMetrics(captionFont).horizontalAdvance(QString(title).remove(u'&')) + 40);
    return box;
}

} // namespace

namespace Looks {

QGroupBox *Card(const QString &title, const QString &objectName, QWidget *parent)
{
    // This arg applies to the added rules alone; CardFace has already filled in its own markers.
    return CardOf(title, objectName,
                  CardFace(objectName, 6)
                      + QStringLiteral(" QGroupBox#%1 QLabel, QGroupBox#%1 QRadioButton, QGroupBox#%1 QCheckBox"
                                       " { color: #2f3742; }")
                            .arg(objectName),
                  parent);
}

QGroupBox *OptionsCard(const QString &title, const QString &objectName, QWidget *parent)
{
    // An indicator of 12 pixels plus its border is 14 wide, so a radius of 7 makes it round. The
    // checked dot is dark up to 0.45 of the radius.
    return CardOf(title, objectName,
                  CardFace(objectName, 8)
                      + QStringLiteral(
                            " QGroupBox#%1 QLabel, QGroupBox#%1 QRadioButton { font-weight: normal; color: #2f3742; }"
                            " QGroupBox#%1 QRadioButton::indicator { width: 12px; height: 12px; border: 1px solid #7a8591;"
                            " border-radius: 7px; background: #ffffff; }"
                            " QGroupBox#%1 QRadioButton::indicator:checked { background: qradialgradient(cx: 0.5, cy: 0.5, radius: 0.5,"
                            " fx: 0.5, fy: 0.5, stop: 0 #2f3742, stop: 0.45 #2f3742, stop: 0.55 #ffffff, stop: 1 #ffffff); }"
                            " QGroupBox#%1 QRadioButton::indicator:focus { border-color: #2a82da; }")
                            .arg(objectName),
                  parent);
}

QGroupBox *Group(const QString &title, QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    // The second rule keeps the contents from taking on the caption's bold weight.
    box->setStyleSheet(QStringLiteral("QGroupBox { font-weight: bold; } QGroupBox * { font-weight: normal; }"));
    return box;
}

QFrame *Panel(const QString &objectName, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(objectName);
    // A QLabel is a QFrame too; without the name the labels inside would get this border as well.
    frame->setStyleSheet(QStringLiteral("QFrame#%1 { background: #f3f5f8; border: 1px solid #c3cbd4; border-radius: 6px; }"
                                        " QFrame#%1 QLabel, QFrame#%1 QRadioButton { color: #2f3742; }")
                             .arg(objectName));
    return frame;
}

QString DisplaySheet(Value value, int sidePadding)
{
    // Both borders are 2 pixels wide, so switching between live and stale does not shift the
    // digits.
    const QString face = value == Value::Live
                             ? QStringLiteral("background: #0f1c16; color: #7dffa8; border: 2px solid #2c3d35;")
                             : QStringLiteral("background: #2a2f2c; color: #8a948e; border: 2px dashed #5a625e;");
    return QStringLiteral("QLabel { %1 border-radius: 6px; padding: 2px %2px; }").arg(face).arg(sidePadding);
}

QFont FixedPitch(int pixelSize, bool bold)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

void Dim(QWidget *widget)
{
    // A palette role, not a fixed colour, so the text follows the desktop's palette.
    widget->setForegroundRole(QPalette::PlaceholderText);
}

void StarPassword(QLineEdit *box)
{
    // Replaces any sheet the box had before.
    box->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }")); // 42: '*'
}

} // namespace Looks
