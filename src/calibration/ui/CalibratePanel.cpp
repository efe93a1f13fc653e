/*
 * Lays out the factor box with its buttons and wires them to the adjustment core, holding no state
 * of the adjustment itself. Typing goes to the core through Edit, Enter and OK both lead to
 * Commit, and the core answers with TextShown for the box and Shown for the frame.
 */
#include "calibration/ui/CalibratePanel.h"

#include "calibration/ScaleFactorAdjustment.h"
#include "program/ui/FilteredBox.h"
#include "program/ui/Layouts.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The frame is the parent and deletes the panel along with itself. The core is held by reference.
CalibratePanel::CalibratePanel(QGroupBox *frame, ScaleFactorAdjustment &core)
    : QObject(frame), fraCalibrate(frame), core_(core)
{
    // Other keys are dropped without a sound.
    txtScaleFactor = new FilteredBox(QStringLiteral("txtScaleFactor"), &ScaleFactorAdjustment::TakesCharacter, {}, frame);
    txtScaleFactor->SetMaxTyped(ScaleFactorAdjustment::MaxLength);
    txtScaleFactor->setAlignment(Qt::AlignRight);
    // Room for ten zeros in the current font plus 16 pixels, a little more than the longest entry
    // needs.
    txtScaleFactor->setMinimumWidth(txtScaleFactor->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) + 16);
    cmdWOK = new QPushButton(QStringLiteral("OK"), frame);
    cmdWOK->setObjectName(QStringLiteral("cmdWOK"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), frame);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto *entry = new QHBoxLayout;
    entry->addWidget(txtScaleFactor);
    entry->addWidget(new QLabel(QStringLiteral("x 0.001 Pulses/L/Sec"), frame));
    entry->addStretch(1);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(Layouts::ServicePanelMargins);
    layout->addLayout(entry);
    layout->addLayout(Layouts::ButtonRow({}, {cmdWOK, cmdCancel}));

    // textEdited reports the operator's changes only. Text set through setText does not raise it,
    // so what the core shows is not sent back to Edit.
    connect(txtScaleFactor, &QLineEdit::textEdited, &core_, &ScaleFactorAdjustment::Edit);
    connect(txtScaleFactor, &FilteredBox::Entered, &core_, &ScaleFactorAdjustment::Commit);
    connect(cmdWOK, &QPushButton::clicked, &core_, &ScaleFactorAdjustment::Commit);
    connect(cmdCancel, &QPushButton::clicked, &core_, &ScaleFactorAdjustment::Cancel);
    connect(&core_, &ScaleFactorAdjustment::TextShown, txtScaleFactor, &QLineEdit::setText);
    // The focus goes to the box on opening, so the operator can type a factor at once.
    connect(&core_, &ScaleFactorAdjustment::Shown, frame, [this](bool open) {
        fraCalibrate->setVisible(open);
        if (open) txtScaleFactor->setFocus();
    });
}
