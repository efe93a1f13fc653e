#pragma once
// Keeps a set of the main window's commands off while a panel needs them off,
// whatever else tries to switch them on meanwhile (Start/Stop Update, the logs, the
// port). Unlocking lets them be switched again; the window then sets them as the rest
// of the program has them.

#include <QList>
#include <QObject>

class QAction;
class QWidget;

class CommandLock : public QObject
{
    Q_OBJECT
public:
    CommandLock(QList<QAction *> actions, QList<QWidget *> widgets, QObject *parent = nullptr);

    void Lock();
    void Unlock();
    bool Locked() const { return locked_; }

private:
    QList<QAction *> actions_;
    QList<QWidget *> widgets_;
    bool locked_ = false;
};
