/*
 * Builds two recurring pieces of a form: a row with a stretch in its middle, and a caption with
 * its field in a grid.
 */
#include "program/ui/Layouts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace Layouts {

QHBoxLayout *ButtonRow(std::initializer_list<QWidget *> left, std::initializer_list<QWidget *> right, int stretch)
{
    auto *row = new QHBoxLayout;
    for (QWidget *widget : left) row->addWidget(widget);
    row->addStretch(stretch);
    for (QWidget *widget : right) row->addWidget(widget);
    return row;
}

QLabel *AddRow(QGridLayout *grid, int row, const QString &caption, QWidget *field, Qt::Alignment alignment)
{
    // The grid must already sit on a widget, or the label gets no parent here.
    auto *label = new QLabel(caption, grid->parentWidget());
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1, alignment);
    return label;
}

} // namespace Layouts
