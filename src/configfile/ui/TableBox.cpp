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
}

void TableBox::ShowText(const QString &text)
{
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    setPlainText(shown);
    moveCursor(QTextCursor::End);
}

void TableBox::keyPressEvent(QKeyEvent *event)
{
    event->accept(); // every key is discarded
}

void TableBox::inputMethodEvent(QInputMethodEvent *event)
{
    event->accept();
}
