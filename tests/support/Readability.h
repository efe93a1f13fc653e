#pragma once
// Whether the window's texts can be read on a desktop of any colours: a dark
// desktop's palette, the labels whose text does not stand out from what is drawn
// behind it in the window's own picture, and the options and check boxes whose
// checked state cannot be told from the unchecked one.

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QPalette>
#include <QStringList>
#include <QWidget>

// The palette a dark desktop theme sets.
inline QPalette DarkPalette()
{
    QPalette palette;
    const QColor window(0x35, 0x35, 0x35), base(0x2a, 0x2a, 0x2a), text(0xe8, 0xe8, 0xe8);
    for (auto role : {QPalette::Window, QPalette::Button, QPalette::AlternateBase}) palette.setColor(role, window);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText})
        palette.setColor(role, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::ToolTipBase, base);
    palette.setColor(QPalette::PlaceholderText, QColor(0x9a, 0x9a, 0x9a));
    palette.setColor(QPalette::Light, QColor(0x50, 0x50, 0x50));
    palette.setColor(QPalette::Midlight, QColor(0x42, 0x42, 0x42));
    palette.setColor(QPalette::Mid, QColor(0x24, 0x24, 0x24));
    palette.setColor(QPalette::Dark, QColor(0x19, 0x19, 0x19));
    return palette;
}

// The lightness spread (0 to 255) over an area of a picture: small when the text in
// it is drawn in nearly the colour behind it.
inline int LightnessSpread(const QImage &picture, const QRect &area)
{
    int lightest = 0, darkest = 255;
    const QRect inside = area.intersected(picture.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const int gray = qGray(picture.pixel(x, y));
            lightest = qMax(lightest, gray);
            darkest = qMin(darkest, gray);
        }
    return lightest - darkest;
}

// The visible labels of `top` with text whose picture spreads less than `minimum`.
inline QStringList UnreadableLabels(QWidget *top, int minimum = 80)
{
    const qreal scale = top->devicePixelRatioF();
    const QImage picture = top->grab().toImage();
    QStringList unreadable;
    for (QLabel *label : top->findChildren<QLabel *>()) {
        if (!label->isVisibleTo(top) || label->text().trimmed().isEmpty() || label->width() == 0) continue;
        const QRect area(label->mapTo(top, label->contentsRect().topLeft()) * scale, label->contentsRect().size() * scale);
        if (LightnessSpread(picture, area) < minimum) unreadable << label->text();
    }
    return unreadable;
}

// The visible options and check boxes of `top` whose indicator looks (nearly) the
// same checked and unchecked: the lightness of no pixel of it changes by `minimum`.
// Each is switched both ways with its signals held back, then given its state again.
inline QStringList StatelessControls(QWidget *top, int minimum = 60)
{
    const auto indicator = [](QAbstractButton *button) {
        QStyleOptionButton option;
        option.initFrom(button);
        const bool radio = qobject_cast<QRadioButton *>(button) != nullptr;
        const QRect area = button->style()->subElementRect(
            radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, button);
        return button->grab(area).toImage();
    };
    QStringList stateless;
    for (QAbstractButton *button : top->findChildren<QAbstractButton *>()) {
        if (!button->isVisibleTo(top) || !button->isCheckable()) continue;
        if (!qobject_cast<QRadioButton *>(button) && !qobject_cast<QCheckBox *>(button)) continue;
        QButtonGroup *group = button->group();
        const QSignalBlocker quiet(button);
        const QSignalBlocker quietGroup(group);
        const bool wasChecked = button->isChecked();
        const bool wasAutoExclusive = button->autoExclusive();
        const bool groupExclusive = group && group->exclusive();
        if (group) group->setExclusive(false);
        button->setAutoExclusive(false);
        button->setChecked(true);
        const QImage on = indicator(button);
        button->setChecked(false);
        const QImage off = indicator(button);
        button->setChecked(wasChecked);
        button->setAutoExclusive(wasAutoExclusive);
        if (group) group->setExclusive(groupExclusive);

        int change = 0;
        for (int y = 0; y < qMin(on.height(), off.height()); ++y)
            for (int x = 0; x < qMin(on.width(), off.width()); ++x)
                change = qMax(change, qAbs(qGray(on.pixel(x, y)) - qGray(off.pixel(x, y))));
        if (change < minimum) stateless << button->objectName() + QStringLiteral(" (%1)").arg(change);
    }
    return stateless;
}
