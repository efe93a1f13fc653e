#pragma once
// Enter on a focused push button presses it, as Space does, in the main window and in
// every dialog of the program. Many panels and dialogs keep Enter for their entry
// boxes and give no button the default role, so without this Enter on a button that
// Tab (or a panel moving the focus on) has reached did nothing.

#include <QObject>

class EnterPressesButtons : public QObject
{
    Q_OBJECT
public:
    // Watches every key of the application while it lives.
    explicit EnterPressesButtons(QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
