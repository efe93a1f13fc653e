/*
 * A plain text view whose constructor fixes its look and size, whose event handlers swallow typed
 * input, and whose text is replaced whole by each ShowText.
 */
#include "configfile/ui/TableBox.h"

#include <QFontDatabase>
#include <QKeyEvent>

TableBox::TableBox(QWidget *parent) : QPlainTextEdit(parent)
{
    setObjectName(QStringLiteral("Text1"));
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setContextMenuPolicy(Qt::NoContextMenu);
    setTabChangesFocus(true);
    // Room for the whole table of 26 lines.
    const QFontMetrics metrics(font());
    // The font must be set before it is measured here. With a line spacing of 15 and a frame of 1,
    // the height is 405 + 2 + 8 = 415 pixels.
    setMinimumSize(metrics.horizontalAdvance(QString(64, u'0')), metrics.lineSpacing() * 27 + 2 * frameWidth() + 8);
}

void TableBox::ShowText(const QString &text)
{
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    setPlainText(shown);
}

void TableBox::keyPressEvent(QKeyEvent *event)
{
    // An accepted key does not travel on to the dialog, so Escape pressed in the box does not
    // close it.
    event->accept(); // every key is discarded
}

void TableBox::inputMethodEvent(QInputMethodEvent *event)
{
    event->accept();
}
