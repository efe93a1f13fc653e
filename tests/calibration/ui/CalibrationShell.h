#pragma once
// The calibration feature on its own in the bare shell, after a synchronisation, with
// live update installed beside it as the main window has it: the Update command, its
// switch told to the features, and the reading's status texts. The window's hooks
// record what the feature tells them.

#include "TestShell.h"
#include "WhenShown.h"
#include "calibration/ui/AccessDialog.h"
#include "calibration/ui/CalibrationInstall.h"
#include "device/ConfirmedValues.h"
#include "monitor/ui/LiveUpdateInstall.h"
#include "program/ServiceAccessCode.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QTest>

struct CalibrationShell : ShellFixture
{
    CalibrationShell()
    {
        state.ServiceAccessCodeHash = ServiceAccessCode::DefaultHash(); // as the window's load finds it
        Open();
        sync.SynchronizeDevice();
        QApplication::setActiveWindow(&shell);
        Clear();
    }

    void Clear()
    {
        port.ClearWrites();
        dialogs.messages.clear();
    }

    template <typename T = QLineEdit> T *Find(const char *name)
    {
        T *widget = shell.findChild<T *>(QLatin1String(name));
        if (!widget) qFatal("no %s in the shell", name);
        return widget;
    }
    QGroupBox *Frame(Shell::ServiceFrame frame) { return shell.ServicePanel(frame); }

    QList<QByteArray> Commands() const { return port.WrittenCommandBytes(); }

    ConfirmedValues confirmed;
    std::unique_ptr<LiveUpdateInstall::Live> update =
        LiveUpdateInstall::Install(shell, meter, state, {[] { return CommandStates::OpenLogs{}; }});
    LiveUpdate &live = *update->live;
    QList<bool> rescaleShown;       // what the rescale told the window's command lock
    QWidget *servicePanelsTabEnd = nullptr;
    std::unique_ptr<CalibrationInstall::Calibration> calibration = CalibrationInstall::Install(
        shell, meter, state, confirmed,
        {[this] { live.StartStopUpdate(); }, [this](bool open) { rescaleShown.append(open); },
         [this](QWidget *last) { servicePanelsTabEnd = last; }});
};

// The memory write panel opened through the back door, in the window or the shell.
inline void OpenMemoryWrite(Shell &shell)
{
    WhenModalShown<frmEthernet>([](frmEthernet &dialog) {
        QTest::keyClicks(dialog.txtPassword, QStringLiteral("48315"));
        QTest::keyClick(dialog.txtPassword, Qt::Key_Return);
    });
    shell.RunMenu(Command::mnuOptionsBackDoor);
}

// The rescale panel opened with the meter's password, after the warning's Yes.
inline void OpenRescale(Shell &shell, ScriptedDialogs &dialogs)
{
    dialogs.answers = {OperatorDialogs::Answer::Yes};
    WhenModalShown<frmRescale>([](frmRescale &dialog) {
        QTest::keyClicks(dialog.txtPassword, QStringLiteral("123"));
        QTest::mouseClick(dialog.cmdSave, Qt::LeftButton);
    });
    shell.RunMenu(Command::mnuOptionRescale);
}
