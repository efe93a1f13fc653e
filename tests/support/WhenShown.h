#pragma once
// Drives a modal dialog from inside its own event loop, as an operator would: `drive`
// runs once a dialog of type Dialog is shown modally; a dialog the drive leaves open
// is cancelled, so the modal run always ends.

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

template <typename Dialog>
void WhenModalShown(const std::function<void(Dialog &)> &drive, int pollMs = 5)
{
    auto *timer = new QTimer;
    timer->setInterval(pollMs);
    QObject::connect(timer, &QTimer::timeout, [timer, drive] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        drive(*dialog);
        if (dialog->isVisible()) dialog->reject();
    });
    timer->start();
}
