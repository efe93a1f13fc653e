#pragma once
// The read-only box that shows a configuration table: a fixed-pitch font so the
// columns line up, room for the whole table, scroll bars instead of wrapping, and no
// key typed into it is taken (focus still moves on with Tab).

#include <QPlainTextEdit>

class TableBox : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit TableBox(QWidget *parent = nullptr);

    // Shows the box's text as the core keeps it (lines ended by CR LF), from its top.
    void ShowText(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
};
