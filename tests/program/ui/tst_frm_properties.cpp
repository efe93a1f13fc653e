// The "CommPort Properties" dialog, installed in a bare shell: the Properties
// command shows it as a routine of its own; its pages and lists, the values it opens
// with, the choices that take effect at once (the status panels among them), Cancel
// and OK, and the device a Com number stands for.

#include "TestShell.h"
#include "program/PortProperties.h"
#include "program/SettingsStore.h"
#include "program/ui/PortDialogInstall.h"
#include "program/ui/frmProperties.h"
#include "link/PortBindings.h"
#include "monitor/IntervalLists.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Exercises the dialog against a PortProperties whose device trial and system device list are
// replaced by fixed answers, then reads the widgets, the two timers, the store and the port. The
// fixture puts one state, port and store behind both shell and dialog, so what a test sets before
// building a dialog is what that dialog opens with. An interval chosen in a list reaches its timer
// by signal at once, while the port values wait for OK. One test opens the dialog through the
// shell's button and has to close it from a timer; the others build it directly and click its
// buttons.
struct DialogFixture : ShellFixture
{
    DialogFixture()
    {
        // The window gives the chosen intervals to its timers so.
        QObject::connect(&properties, &PortProperties::UpdateRateChosen, &poll, qOverload<int>(&QTimer::setInterval));
        QObject::connect(&properties, &PortProperties::LogIntervalChosen, &record, qOverload<int>(&QTimer::setInterval));
        // The outcome depends on the path's text alone: one containing "missing" fails, any other
        // succeeds. The failure text names Com2 whatever number is passed in, so a test that
        // compares the message must select Com2 first.
        properties.TryDevice = [](int, const QString &path) {
            return path.contains(QStringLiteral("missing"))
                       ? SerialResult::Failure(QStringLiteral("Com2 (") + path + QStringLiteral("): No such file or directory"))
                       : SerialResult::Success();
        };
        // One device has a description and one has none. Neither is the default device of Com2 or
        // higher, so those have to be added to the list by the dialog itself.
        properties.SystemDevices = [] {
            return QList<PortAccess::SerialDevice>{{QStringLiteral("/dev/ttyUSB0"), QStringLiteral("FT232R USB UART (FTDI)")},
                                                   {QStringLiteral("/dev/ttyS0"), QString()}};
        };
    }

    QStringList Entries(QComboBox *combo) const
    {
        QStringList entries;
        for (int i = 0; i < combo->count(); ++i) entries << combo->itemText(i);
        return entries;
    }

    // Members are built in this order and destroyed in reverse: the store needs the directory for
    // its file path, and the installed routine needs the store.
    QTemporaryDir dir;
    SettingsStore store{dir.filePath(QStringLiteral("settings.ini"))};
    QTimer poll;
    QTimer record;
    std::unique_ptr<PortProperties> installed = PortDialogInstall::Install(
        shell, meter, state, port, store, {IntervalLists::UpdateRateList(), IntervalLists::LogIntervalList()});
    // The constructor body connects through this reference, so it must follow the pointer it is
    // bound from.
    PortProperties &properties = *installed;
};

} // namespace

class TestFrmProperties : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs this before each test function, so no test depends on an earlier one having set
    // the intervals.
    void init() { ShortenIntervals(); }

    // The program's routines wait while the dialog is open.
    void propertiesShowsTheDialog()
    {
        DialogFixture f;
        bool shown = false;
        // The timer is armed before the trigger because the dialog runs its own event loop inside
        // trigger(), and only a timer can act there. Its result is kept in a local, since a failed
        // check inside the lambda returns from the lambda only.
        QTimer::singleShot(50, &f.shell, [&] {
            auto *dialog = f.shell.findChild<QDialog *>(QStringLiteral("frmProperties"));
            shown = dialog && dialog->isVisible() && dialog->windowTitle() == QStringLiteral("CommPort Properties");
            QVERIFY(f.talk.Busy());
            if (dialog) dialog->reject();
        });
        f.shell.Button(ToolButton::Properties)->trigger();
        QVERIFY(shown);
        // The busy state has to end with the dialog, or the program's routines would go on
        // waiting.
        QVERIFY(!f.talk.Busy());
    }

    void pagesAndLists()
    {
        DialogFixture f;
        frmProperties dialog(f.properties);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("CommPort Properties"));
        QCOMPARE(dialog.tabSettings->count(), 2);
        QCOMPARE(dialog.tabSettings->tabText(0), QStringLiteral("Properties"));
        QCOMPARE(dialog.tabSettings->tabText(1), QStringLiteral("Timing"));
        QCOMPARE(dialog.tabSettings->currentIndex(), 0);
        QCOMPARE(f.Entries(dialog.cboInterface), (QStringList{"RS232", "RS485"}));
        QCOMPARE(dialog.cboPort->count(), 16);
        // Com numbers start at 1 and list positions at 0, so Com n stands at position n - 1.
        QCOMPARE(dialog.cboPort->itemText(0), QStringLiteral("Com1"));
        QCOMPARE(dialog.cboPort->itemText(15), QStringLiteral("Com16"));
        QCOMPARE(f.Entries(dialog.cboSpeed), PortSettings::Speeds());
        QCOMPARE(f.Entries(dialog.cboSpeed).first(), QStringLiteral("110"));
        QCOMPARE(f.Entries(dialog.cboSpeed).last(), QStringLiteral("256000"));
        QCOMPARE(f.Entries(dialog.cboDataBits), (QStringList{"4", "5", "6", "7", "8"}));
        QCOMPARE(f.Entries(dialog.cboParity), (QStringList{"Even", "Odd", "None", "Mark", "Space"}));
        QCOMPARE(f.Entries(dialog.cboStopBits), (QStringList{"1", "1.5", "2"}));
        QCOMPARE(f.Entries(dialog.cboTSs).first(), QStringLiteral("1000"));
        QCOMPARE(f.Entries(dialog.cboTSs).last(), QStringLiteral("30000"));
        QCOMPARE(f.Entries(dialog.cboTSr).last(), QStringLiteral("60000"));
        QCOMPARE(dialog.cboTSs->count(), 13);
        QCOMPARE(dialog.cboTSr->count(), 13);
        const QStringList flow = {"None", "Xon/Xoff", "RTS", "Xon/RTS"};
        // A button's position is also the handshaking number: 2 on the port checks "RTS", and
        // checking the last button gives 3.
        for (int i = 0; i < 4; ++i) QCOMPARE(dialog.optFlow[i]->text(), flow[i]);
        QCOMPARE(dialog.optEcho[0]->text(), QStringLiteral("Off"));
        QCOMPARE(dialog.optEcho[1]->text(), QStringLiteral("On"));
    }

    // The dialog opens with the component's values and the program's choices; its
    // selections re-apply the stored intervals.
    void opensWithTheCurrentValues()
    {
        DialogFixture f;
        // The parts are speed, parity letter, data bits and stop bits; "m" has to come out as
        // "Mark" in the parity list.
        QVERIFY(f.port.SetSettings(QStringLiteral("19200,m,7,1.5")));
        QVERIFY(f.port.SetCommPort(3));
        QVERIFY(f.port.SetHandshaking(2));
        f.state.EchoEnabled = true;
        f.link.SetInterfaceRS232(false);
        // Position 10 of the update rates is 15000 ms and position 12, the last of the log
        // intervals, is 60000 ms.
        f.state.UpdateRateIndex = 10;
        f.state.LogIntervalIndex = 12;
        frmProperties dialog(f.properties);
        QCOMPARE(dialog.cboInterface->currentText(), QStringLiteral("RS485"));
        QCOMPARE(dialog.cboPort->currentText(), QStringLiteral("Com3"));
        QCOMPARE(dialog.cboSpeed->currentText(), QStringLiteral("19200"));
        QCOMPARE(dialog.cboParity->currentText(), QStringLiteral("Mark"));
        QCOMPARE(dialog.cboDataBits->currentText(), QStringLiteral("7"));
        QCOMPARE(dialog.cboStopBits->currentText(), QStringLiteral("1.5"));
        QVERIFY(dialog.optFlow[2]->isChecked());
        QVERIFY(dialog.optEcho[1]->isChecked());
        QCOMPARE(dialog.cboTSs->currentText(), QStringLiteral("15000"));
        QCOMPARE(dialog.cboTSr->currentText(), QStringLiteral("60000"));
        // Nobody has touched a list yet: building the dialog alone selects the stored positions
        // and so sends both intervals to the timers.
        QCOMPARE(f.poll.interval(), 15000);
        QCOMPARE(f.record.interval(), 60000);
        QCOMPARE(f.panels.Text(StatusPanel::UpdateRate), QStringLiteral("Update Rate: 15000 ms"));
        // Com3 has no device bound to it, so it falls back to the default, whose number is one
        // lower: Com3 gives ttyS2.
        QCOMPARE(dialog.cboDevice->currentText(), QStringLiteral("/dev/ttyS2"));
    }

    void aStoredIndexOutsideTheListTakesItsEnd()
    {
        DialogFixture f;
        // Both lists have 13 entries, so 40 is pulled down to 12 and -3 up to 0. The corrected
        // positions are also written back to the state.
        f.state.UpdateRateIndex = 40;
        f.state.LogIntervalIndex = -3;
        frmProperties dialog(f.properties);
        QCOMPARE(dialog.cboTSs->currentIndex(), 12);
        QCOMPARE(dialog.cboTSr->currentIndex(), 0);
        QCOMPARE(f.state.UpdateRateIndex, 12);
        QCOMPARE(f.state.LogIntervalIndex, 0);
    }

    // Another sampling interval, then Cancel: the poll runs at it from now on; the
    // store is not touched and neither is the port.
    void cancelKeepsTheIntervalsChosen()
    {
        DialogFixture f;
        f.state.UpdateRateIndex = 1;
        frmProperties dialog(f.properties);
        dialog.tabSettings->setCurrentIndex(1);
        // Position 4 is 5000 ms. It takes effect without OK, unlike the speed changed below, which
        // Cancel drops.
        dialog.cboTSs->setCurrentIndex(4);
        dialog.cboTSr->setCurrentIndex(0);
        dialog.cboSpeed->setCurrentText(QStringLiteral("300"));
        QCOMPARE(f.poll.interval(), 5000);
        QCOMPARE(f.record.interval(), 1000);
        QCOMPARE(f.panels.Text(StatusPanel::UpdateRate), QStringLiteral("Update Rate: 5000 ms"));
        dialog.cmdCancel->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(f.poll.interval(), 5000);
        QCOMPARE(f.state.UpdateRateIndex, 4);
        QVERIFY(!f.store.Contains(QStringLiteral("Time_ss")));
        QCOMPARE(f.port.Settings(), QStringLiteral("9600,n,8,1"));
    }

    void okAppliesStoresAndCloses()
    {
        DialogFixture f;
        frmProperties dialog(f.properties);
        dialog.cboSpeed->setCurrentText(QStringLiteral("57600"));
        // Position 0 is "Even", which the settings string carries as "e"; data bits and stop bits
        // keep their opening values 8 and 1.
        dialog.cboParity->setCurrentIndex(0);
        dialog.optFlow[3]->setChecked(true);
        dialog.optEcho[1]->setChecked(true);
        dialog.cmdOK->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(f.port.Settings(), QStringLiteral("57600,e,8,1"));
        QCOMPARE(f.port.Handshaking(), 3);
        QCOMPARE(f.store.Read(QStringLiteral("Settings")), QStringLiteral("57600,e,8,1"));
        QCOMPARE(f.store.Read(QStringLiteral("Handshaking")), QStringLiteral("3"));
        QCOMPARE(f.store.Read(QStringLiteral("Echo")), QStringLiteral("True"));
        QVERIFY(f.state.EchoEnabled);
    }

    // The device list: the system's devices with their descriptions, the chosen Com
    // number's own device among them; another Com number shows its own.
    void theDeviceOfTheChosenComNumber()
    {
        DialogFixture f;
        // The binding is written to the same settings the dialog reads, and before the dialog is
        // built, so Com2 has a device other than its default ttyS1.
        PortBindings(f.store.Settings()).Bind(2, QStringLiteral("/dev/ttyUSB0"));
        frmProperties dialog(f.properties);
        QCOMPARE(dialog.cboDevice->currentText(), QStringLiteral("/dev/ttyS0"));
        // The default of Com1 is already among the system's devices, so it is not listed a second
        // time.
        QCOMPARE(f.Entries(dialog.cboDevice), (QStringList{"/dev/ttyUSB0", "/dev/ttyS0"}));
        dialog.cboPort->setCurrentIndex(1);
        QCOMPARE(dialog.cboDevice->currentText(), QStringLiteral("/dev/ttyUSB0"));
        QCOMPARE(dialog.lblDevice->text(), QStringLiteral("FT232R USB UART (FTDI)"));
        // Position 4 is Com5. Its default ttyS4 is put in front of the system's devices.
        dialog.cboPort->setCurrentIndex(4);
        QCOMPARE(dialog.cboDevice->currentText(), QStringLiteral("/dev/ttyS4"));
        QCOMPARE(dialog.cboDevice->itemText(0), QStringLiteral("/dev/ttyS4")); // listed though the system lacks it
    }

    // A typed path the device check refuses: its description, the dialog stays
    // open, nothing stored; a good one is bound with the other settings.
    void aTypedDeviceIsTriedBeforeItIsKept()
    {
        DialogFixture f;
        frmProperties dialog(f.properties);
        dialog.cboPort->setCurrentIndex(1);
        dialog.cboDevice->setEditText(QStringLiteral("/dev/missing0"));
        QCOMPARE(dialog.lblDevice->text(), QStringLiteral("A path the system does not list; OK tries it before keeping it."));
        dialog.cmdOK->click();
        // The result starts at 0 and accepting would make it 1, so 0 here shows that OK left the
        // dialog open.
        QCOMPARE(dialog.result(), 0);
        QCOMPARE(f.dialogs.Texts(), QStringList{QStringLiteral("Com2 (/dev/missing0): No such file or directory")});
        // The trial comes before any saving: neither the binding nor the Com number may be kept
        // when it fails.
        QVERIFY(!f.properties.IsBound(2));
        QVERIFY(!f.store.Contains(QStringLiteral("CommPort")));

        // The system does not list this path either, but the trial succeeds, and that is what
        // decides.
        dialog.cboDevice->setEditText(QStringLiteral("/dev/ttyUSB7"));
        dialog.cmdOK->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(f.properties.DeviceFor(2), QStringLiteral("/dev/ttyUSB7"));
        QCOMPARE(f.store.Read(QStringLiteral("CommPort")), QStringLiteral("2"));
    }
};

QTEST_MAIN(TestFrmProperties)
#include "tst_frm_properties.moc"
