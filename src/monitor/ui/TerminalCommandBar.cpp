/*
 * Builds a row of controls and turns the field's text into bytes for the send callback. SendLine
 * encodes the text, hands over the bytes and, only when the callback accepts them, records the
 * text in the history and clears the field. Text that cannot be encoded is marked instead, and the
 * next edit or a switch of the hex box takes the mark off. An event filter on the field turns Up
 * and Down into steps through the same history.
 */
#include "monitor/ui/TerminalCommandBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
using Terminator = TerminalCommandLine::Terminator;
// The order here is the order in the box, so Ctrl+Z is chosen at the start. SendLine reads each
// item's data, not its index, so reordering changes nothing else.
constexpr Terminator Terminators[] = {Terminator::CtrlZ, Terminator::CR, Terminator::LF, Terminator::CRLF,
                                      Terminator::None};
const char *const PlainTip = "A whole line for the meter: Enter sends it with the terminator chosen;"
                             " \\x1A in the text is one byte; Up and Down bring back the lines sent";
} // namespace

// The history is held by reference and must outlive the bar.
TerminalCommandBar::TerminalCommandBar(TerminalCommandLine &line, Send send, QWidget *parent)
    : QWidget(parent), line_(line), send_(std::move(send))
{
    setObjectName(QStringLiteral("TerminalCommandBar"));
    auto *caption = new QLabel(QStringLiteral("Command:"), this);
    txtCommand = new QLineEdit(this);
    txtCommand->setObjectName(QStringLiteral("txtCommand"));
    txtCommand->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    txtCommand->setToolTip(QString::fromLatin1(PlainTip));
    txtCommand->installEventFilter(this);
    caption->setBuddy(txtCommand);
    cboTerminator = new QComboBox(this);
    cboTerminator->setObjectName(QStringLiteral("cboTerminator"));
    cboTerminator->setToolTip(QStringLiteral("What ends each line sent"));
    for (Terminator terminator : Terminators)
        cboTerminator->addItem(TerminalCommandLine::Caption(terminator), static_cast<int>(terminator));
    chkHex = new QCheckBox(QStringLiteral("Hex"), this);
    chkHex->setObjectName(QStringLiteral("chkHex"));
    chkHex->setToolTip(QStringLiteral("The line is hexadecimal digit pairs, e.g. 4D 33 30"));
    cmdSend = new QPushButton(QStringLiteral("Send"), this);
    cmdSend->setObjectName(QStringLiteral("cmdSend"));
    cmdSend->setToolTip(QStringLiteral("Send the line (Enter)"));

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(6, 2, 6, 2);
    row->addWidget(caption);
    row->addWidget(txtCommand, 1);
    row->addWidget(cboTerminator);
    row->addWidget(chkHex);
    row->addWidget(cmdSend);
    setTabOrder(txtCommand, cboTerminator);
    setTabOrder(cboTerminator, chkHex);
    setTabOrder(chkHex, cmdSend);

    connect(txtCommand, &QLineEdit::returnPressed, this, &TerminalCommandBar::SendLine);
    connect(cmdSend, &QPushButton::clicked, this, &TerminalCommandBar::SendLine);
    // textEdited comes from the operator's edits only, not from setText or clear, so code that
    // changes the field must see to the mark itself.
    connect(txtCommand, &QLineEdit::textEdited, this, [this] { mark(false); });
    connect(chkHex, &QCheckBox::toggled, this, [this] { mark(false); });
}

void TerminalCommandBar::SendLine()
{
    const QString text = txtCommand->text();
    const auto terminator = static_cast<Terminator>(cboTerminator->currentData().toInt());
    const std::optional<QByteArray> bytes = TerminalCommandLine::Encode(text, chkHex->isChecked(), terminator);
    // No value means the text is invalid in its mode; an empty array is valid but leaves nothing
    // to send.
    if (!bytes) return mark(true);
    // After a refused send the text stays, unmarked and out of the history, ready for another try.
    if (bytes->isEmpty() || !send_(*bytes)) return;
    line_.Sent(text);
    txtCommand->clear();
}

// The tip depends on the hex box as it stands now; toggling the box clears the mark, so the tip
// cannot name the wrong mode.
void TerminalCommandBar::mark(bool invalid)
{
    txtCommand->setStyleSheet(invalid ? QStringLiteral("QLineEdit { border: 2px solid #c0392b; }") : QString());
    txtCommand->setToolTip(invalid ? (chkHex->isChecked() ? QStringLiteral("Not hexadecimal digit pairs: nothing was sent")
                                                          : QStringLiteral("A \\x escape needs two hexadecimal digits "
                                                                           "(write \\\\ for a backslash): nothing was sent"))
                                   : QString::fromLatin1(PlainTip));
}

bool TerminalCommandBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtCommand && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            // Older is given the unsent text now in the field, which setText is about to replace.
            txtCommand->setText(key == Qt::Key_Up ? line_.Older(txtCommand->text()) : line_.Newer());
            mark(false);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
