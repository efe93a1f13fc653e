#pragma once
// What a desktop expects of the main window beyond its own commands: the program's
// icon, the size and position it had when it was last closed, Ctrl+Q to quit (asking
// first while something would be cut short), and menu status tips that never blank
// the status bar's panels.

#include <QObject>
#include <QStringList>
#include <functional>

class OperatorDialogs;
class QAction;
class QMainWindow;
class SettingsStore;

class DesktopManners : public QObject
{
    Q_OBJECT
public:
    // `running` names what a quit would cut short (logs recording, a job under way);
    // `quit` is the window's Exit.
    DesktopManners(QMainWindow &window, SettingsStore &store, OperatorDialogs &dialogs,
                   std::function<QStringList()> running, std::function<void()> quit);

    // Puts the window where it was at its last close, when that fits a screen now
    // (done by itself when the window is first shown, unless done before).
    void RestoreGeometry();
    void SaveGeometry();
    // Ctrl+Q: asks first while `running` names something; then quits.
    void Quit();
    QAction *QuitAction() const { return quit_; }

    static QString QuitQuestion(const QStringList &running);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QMainWindow &window_;
    SettingsStore &store_;
    OperatorDialogs &dialogs_;
    std::function<QStringList()> running_;
    std::function<void()> exit_;
    QAction *quit_;
    bool restored_ = false;
};
