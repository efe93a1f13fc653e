#include "app/DesktopManners.h"

#include "program/SettingsStore.h"
#include "common/OperatorDialogs.h"
#include "common/SettingsKeys.h"
#include "program/ui/Icons.h"

#include <QAction>
#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>

DesktopManners::DesktopManners(QMainWindow &window, SettingsStore &store, OperatorDialogs &dialogs,
                               std::function<QStringList()> running, std::function<void()> quit)
    : QObject(&window), window_(window), store_(store), dialogs_(dialogs), running_(std::move(running)),
      exit_(std::move(quit)), quit_(new QAction(QStringLiteral("Quit"), &window))
{
    window_.setWindowIcon(Icons::ProgramIcon());
    quit_->setObjectName(QStringLiteral("actQuit"));
    quit_->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    quit_->setShortcutContext(Qt::WindowShortcut);
    window_.addAction(quit_);
    connect(quit_, &QAction::triggered, this, &DesktopManners::Quit);
    // The status panels are widgets of the status bar, which a status tip's message
    // would cover (and an empty one blank) while the pointer is on a menu entry.
    window_.installEventFilter(this);
}

bool DesktopManners::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &window_ && event->type() == QEvent::StatusTip) return true;
    // Once, over the load's layout from the screen size.
    if (watched == &window_ && event->type() == QEvent::Show && !event->spontaneous() && !restored_) RestoreGeometry();
    if (watched == &window_ && event->type() == QEvent::Hide && !event->spontaneous()) SaveGeometry();
    return QObject::eventFilter(watched, event);
}

void DesktopManners::RestoreGeometry()
{
    restored_ = true;
    const QByteArray saved =
        QByteArray::fromBase64(store_.ReadIn(SettingsKeys::Window(), SettingsKeys::WindowGeometry()).toLatin1());
    if (saved.isEmpty()) return;
    const QRect before = window_.geometry();
    if (!window_.restoreGeometry(saved)) return;
    // A screen that has gone since (a laptop off its dock) leaves the load layout.
    for (const QScreen *screen : QGuiApplication::screens())
        if (screen->availableGeometry().intersects(window_.frameGeometry())) return;
    window_.setGeometry(before);
}

void DesktopManners::SaveGeometry()
{
    store_.WriteIn(SettingsKeys::Window(), SettingsKeys::WindowGeometry(),
                   QString::fromLatin1(window_.saveGeometry().toBase64()));
}

QString DesktopManners::QuitQuestion(const QStringList &running)
{
    return QStringLiteral("Still running: ") + running.join(QStringLiteral(", "))
           + QStringLiteral(".\r Do you want to quit anyway?");
}

void DesktopManners::Quit()
{
    const QStringList running = running_();
    if (!running.isEmpty() && !dialogs_.Confirm(QuitQuestion(running))) return;
    exit_();
}
