/*
 * Lays out old and new figures side by side in a given frame and keeps them equal to what the core
 * holds. Typing and button clicks go straight to the core; its Changed signal comes back to
 * show(), which rewrites the fields from the core's values. The panel keeps no figures of its own,
 * and the fields stay empty until the first Changed.
 */
#include "calibration/ui/RescalePanel.h"

#include "calibration/FullScaleRescale.h"
#include "program/ui/Layouts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The colours are fixed by the style sheet, so these boxes stay white whatever the palette.
QLabel *Value(const char *name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setMinimumWidth(90);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setStyleSheet(QStringLiteral(
        "QLabel { background: white; border: 1px solid #c4cbd3; border-radius: 2px; padding: 2px 6px; }"));
    return label;
}

QLabel *Heading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

RescalePanel::RescalePanel(QGroupBox *frame, FullScaleRescale &core) : QObject(frame), fraRescale(frame), core_(core)
{
    lblMaxFlowOld = Value("lblMaxFlowOld", frame);
    lblScaleFactorOld = Value("lblScaleFactorOld", frame);
    lblSFNew = Value("lblSFNew", frame);
    // Stays hidden until show() finds that the core has a new factor.
    lblSFNew->hide();
    txtMaxFlowNew = new QLineEdit(frame);
    txtMaxFlowNew->setObjectName(QStringLiteral("txtMaxFlowNew"));
    txtMaxFlowNew->setMaxLength(FullScaleRescale::MaxFlowNewLength);
    txtMaxFlowNew->setAlignment(Qt::AlignRight);
    txtMaxFlowNew->setMinimumWidth(90);
    cmdRescale = new QPushButton(QStringLiteral("Rescale"), frame);
    cmdRescale->setObjectName(QStringLiteral("cmdRescale"));
    cmdCancelRescale = new QPushButton(QStringLiteral("Cancel"), frame);
    cmdCancelRescale->setObjectName(QStringLiteral("cmdCancelRescale"));

    // New values go in column 2 under their heading and the unit in column 3, so the button row
    // spans four columns.
    auto *grid = new QGridLayout(frame);
    grid->setContentsMargins(Layouts::ServicePanelMargins);
    grid->setHorizontalSpacing(10);
    grid->addWidget(Heading(QStringLiteral("Old"), frame), 0, 1);
    grid->addWidget(Heading(QStringLiteral("New"), frame), 0, 2);
    Layouts::AddRow(grid, 1, QStringLiteral("Maximum  Flow:"), lblMaxFlowOld);
    grid->addWidget(txtMaxFlowNew, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Liters/sec"), frame), 1, 3);
    Layouts::AddRow(grid, 2, QStringLiteral("Scaling Factor:"), lblScaleFactorOld);
    grid->addWidget(lblSFNew, 2, 2);
    grid->addLayout(Layouts::ButtonRow({}, {cmdRescale, cmdCancelRescale}), 3, 0, 1, 4);

    // textEdited fires for the operator's edits and not for setText, so show() can write to the
    // box without calling back into the core.
    connect(txtMaxFlowNew, &QLineEdit::textEdited, &core_, &FullScaleRescale::EditMaxFlowNew);
    connect(cmdRescale, &QPushButton::clicked, &core_, &FullScaleRescale::Rescale);
    connect(cmdCancelRescale, &QPushButton::clicked, &core_, &FullScaleRescale::Cancel);
    connect(&core_, &FullScaleRescale::Changed, this, &RescalePanel::show);
    connect(&core_, &FullScaleRescale::Shown, frame, &QWidget::setVisible);
    connect(&core_, &FullScaleRescale::FocusMaxFlowNew, txtMaxFlowNew, [this] { txtMaxFlowNew->setFocus(); });
}

// Runs on each Changed, including one that the operator's own typing may have caused.
void RescalePanel::show()
{
    lblMaxFlowOld->setText(core_.MaxFlowOld());
    lblScaleFactorOld->setText(core_.ScaleFactorOld());
    // Written only when it differs: setText moves the text cursor to the end, which would disturb
    // someone typing in the middle of the number.
    if (txtMaxFlowNew->text() != core_.MaxFlowNew()) txtMaxFlowNew->setText(core_.MaxFlowNew());
    lblSFNew->setText(core_.NewFactor().value_or(QString()));
    // An absent factor hides the label altogether instead of leaving an empty box.
    lblSFNew->setVisible(core_.NewFactor().has_value());
}
