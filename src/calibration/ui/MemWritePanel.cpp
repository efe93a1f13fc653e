/*
 * Builds a small form for reading and writing memory inside a frame it is given, and wires it to
 * the core that does the work. The buttons hand the core the text the boxes hold at that moment;
 * the core answers through signals that fill the result line, move the focus, clear the form or
 * show and hide the frame. Enter is handled here: the core names the next widget for the text
 * typed, or the operator hears a beep.
 */
#include "calibration/ui/MemWritePanel.h"

#include "program/ui/FilteredBox.h"
#include "common/OperatorDialogs.h"
#include "program/ui/Layouts.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>

// The frame becomes the QObject parent of the panel and of its widgets, so they are deleted with
// it. The core and the dialogs are held by reference and must outlive the panel.
MemWritePanel::MemWritePanel(QGroupBox *frame, MemoryWrite &core, OperatorDialogs &dialogs)
    : QObject(frame), FraMemWrite(frame), core_(core), dialogs_(dialogs)
{
    using Box = MemoryWrite::Box;
    const auto beep = [this] { dialogs_.Beep(); };
    QFont digits = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Captures by reference, which holds because it is called only inside this constructor; the
    // Enter connection outlives it and so copies `box`.
    auto makeBox = [&](const char *name, Box box) {
        auto *edit = new FilteredBox(QLatin1String(name), &MemoryWrite::TakesCharacter, beep, frame);
        // A length of 0 or less leaves the line edit's own limit in force, since setMaxLength(0)
        // would let nothing in.
        if (MemoryWrite::MaxLength(box) > 0) edit->setMaxLength(MemoryWrite::MaxLength(box));
        edit->SetFold(&MemoryWrite::AsTyped);
        edit->setFont(digits);
        connect(edit, &FilteredBox::Entered, this, [this, box] { enter(box); });
        return edit;
    };
    txtNumByte = makeBox("txtNumByte", Box::NumByte);
    txtSAddress = makeBox("txtSAddress", Box::SAddress);
    txtWData = makeBox("txtWData", Box::WData);
    const QFontMetrics metrics(digits);
    txtNumByte->setFixedWidth(metrics.horizontalAdvance(QStringLiteral("0000")) + 16);
    txtSAddress->setFixedWidth(metrics.horizontalAdvance(QStringLiteral("000000")) + 16);
    // A minimum, not a fixed width: the stretch of column 1 below lets the data box grow with the
    // frame.
    txtWData->setMinimumWidth(metrics.horizontalAdvance(QString(32, u'0')) + 16);

    // What Read found: read-only, reached by Tab and selectable for copying.
    txtRData = new QLineEdit(frame);
    txtRData->setObjectName(QStringLiteral("txtRData"));
    txtRData->setReadOnly(true);
    txtRData->setFont(digits);
    txtRData->setMinimumWidth(txtWData->minimumWidth());

    cmdMRead = new QPushButton(QStringLiteral("Read"), frame);
    cmdMRead->setObjectName(QStringLiteral("cmdMRead"));
    cmdMWrite = new QPushButton(QStringLiteral("Write"), frame);
    cmdMWrite->setObjectName(QStringLiteral("cmdMWrite"));
    cmdMWCancel = new QPushButton(QStringLiteral("Cancel"), frame);
    cmdMWCancel->setObjectName(QStringLiteral("cmdMWCancel"));

    auto *grid = new QGridLayout(frame);
    grid->setContentsMargins(Layouts::ServicePanelMargins);
    grid->setHorizontalSpacing(8);
    Layouts::AddRow(grid, 0, QStringLiteral("Number of bytes [00-FF] :"), txtNumByte, Qt::AlignLeft);
    Layouts::AddRow(grid, 1, QStringLiteral("Start Address [0000-7FFF]:"), txtSAddress, Qt::AlignLeft);
    Layouts::AddRow(grid, 2, QStringLiteral("Data:"), txtWData);
    Layouts::AddRow(grid, 3, QStringLiteral("Read:"), txtRData);
    grid->addLayout(Layouts::ButtonRow({}, {cmdMRead, cmdMWrite, cmdMWCancel}), 4, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    connect(cmdMWrite, &QPushButton::clicked, this,
            [this] { core_.Write(txtNumByte->text(), txtSAddress->text(), txtWData->text()); });
    connect(cmdMRead, &QPushButton::clicked, this, [this] { core_.Read(txtNumByte->text(), txtSAddress->text()); });
    // Read-only stops the operator's edits, not setText, so the result can still be put in.
    connect(&core_, &MemoryWrite::ReadDone, txtRData, &QLineEdit::setText);
    connect(cmdMWCancel, &QPushButton::clicked, &core_, &MemoryWrite::Cancel);
    connect(&core_, &MemoryWrite::Focus, this, [this](Box box) { widgetOf(box)->setFocus(); });
    connect(&core_, &MemoryWrite::Cleared, this, [this] {
        txtNumByte->clear();
        txtSAddress->clear();
        txtWData->clear();
        txtRData->clear();
    });
    connect(&core_, &MemoryWrite::Shown, frame, &QWidget::setVisible);
}

// The return after the switch serves a value outside the four cases. With no default label, a
// compiler that checks switches can point out an enumerator added later.
QWidget *MemWritePanel::widgetOf(MemoryWrite::Box box) const
{
    switch (box) {
    case MemoryWrite::Box::NumByte: return txtNumByte;
    case MemoryWrite::Box::SAddress: return txtSAddress;
    case MemoryWrite::Box::WData: return txtWData;
    case MemoryWrite::Box::WriteButton: return cmdMWrite;
    }
    return txtNumByte;
}

// Called only with the three boxes made by makeBox, which is what makes the cast valid:
// WriteButton would yield a QPushButton. When the core names no next widget, the focus stays where
// it is.
void MemWritePanel::enter(MemoryWrite::Box box)
{
    const auto *edit = static_cast<const FilteredBox *>(widgetOf(box));
    if (const std::optional<MemoryWrite::Box> next = MemoryWrite::NextOnEnter(box, edit->text()))
        widgetOf(*next)->setFocus();
    else
        dialogs_.Beep();
}
