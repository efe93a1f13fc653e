// The port settings behind the "CommPort Properties" dialog: the component's
// settings text read into the dialog's choices, the text OK builds, OK's apply step
// with its refusals, the Com number bindings, and what is stored in which order.

#include "LinkFixture.h"
#include "SimulatedMeterProcess.h"
#include "program/PortProperties.h"
#include "program/SettingsStore.h"
#include "link/PortBindings.h"
#include "link/MeterStack.h"
#include "link/QtSerialComponent.h"
#include "link/ReplyWait.h"
#include "monitor/IntervalLists.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

PortProperties::Intervals Lists()
{
    return {IntervalLists::UpdateRateList(), IntervalLists::LogIntervalList()};
}

// The dialog's controller on the fake meter's port, with a store of its own.
struct PropertiesFixture : LinkFixture
{
    PropertiesFixture()
    {
        QObject::connect(&properties, &PortProperties::PanelText, &panels, &StatusPanels::SetText);
        // The window gives the chosen intervals to its timers so.
        QObject::connect(&properties, &PortProperties::UpdateRateChosen, &poll, qOverload<int>(&QTimer::setInterval));
        QObject::connect(&properties, &PortProperties::LogIntervalChosen, &record, qOverload<int>(&QTimer::setInterval));
        // The fake port stands for any device: a device choice is taken as it is.
        properties.TryDevice = [this](int port, const QString &path) {
            tried << QStringLiteral("Com%1 %2").arg(port).arg(path);
            return SerialResult::Success();
        };
        properties.SystemDevices = [] { return QList<PortAccess::SerialDevice>{}; };
    }

    QTemporaryDir dir;
    SettingsStore store{dir.filePath(QStringLiteral("settings.ini"))};
    QTimer poll;
    QTimer record;
    PortProperties properties{state, port, link, store, guarded, Lists()};
    QStringList tried;
};

} // namespace

class TestPortSettings : public QObject
{
    Q_OBJECT
private slots:
    void init() { ShortenIntervals(); }

    void theComponentsSettingsText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("speed");
        QTest::addColumn<QString>("parity");
        QTest::addColumn<QString>("dataBits");
        QTest::addColumn<QString>("stopBits");
        QTest::newRow("odd") << "9600,o,8,1" << "9600" << "Odd" << "8" << "1";
        QTest::newRow("mark") << "9600,m,8,1" << "9600" << "Mark" << "8" << "1";
        QTest::newRow("one and a half stop bits") << "19200,n,8,1.5" << "19200" << "None" << "8" << "1.5";
        QTest::newRow("even, seven bits, two stops") << "110,e,7,2" << "110" << "Even" << "7" << "2";
        QTest::newRow("space") << "256000,s,5,1" << "256000" << "Space" << "5" << "1";
        QTest::newRow("a speed the list lacks") << "1000000,n,8,1" << "1000000" << "None" << "8" << "1";
    }
    void theComponentsSettingsText()
    {
        QFETCH(QString, text);
        QFETCH(QString, speed);
        QFETCH(QString, parity);
        QFETCH(QString, dataBits);
        QFETCH(QString, stopBits);
        PortSettings settings;
        QVERIFY(settings.ReadSettingsText(text));
        QCOMPARE(settings.speed, speed);
        QCOMPARE(PortSettings::Parities().at(settings.parity), parity);
        QCOMPARE(settings.dataBits, dataBits);
        QCOMPARE(settings.stopBits, stopBits);
    }

    void aTextTheComponentWouldNotReportChangesNothing()
    {
        PortSettings settings;
        settings.speed = QStringLiteral("4800");
        for (const char *text : {"", "9600,x,8,1", "9600,n,9,1", "9600,n,8", "fast,n,8,1"})
            QVERIFY2(!settings.ReadSettingsText(QLatin1String(text)), text);
        QCOMPARE(settings.speed, QStringLiteral("4800"));
    }

    void theTextOkBuilds()
    {
        PortSettings settings;
        settings.speed = QStringLiteral(" 9600 ");
        settings.parity = 2; // None
        QCOMPARE(settings.SettingsText(), QStringLiteral("9600,N,8,1"));
        settings.parity = 3;
        settings.stopBits = QStringLiteral("1.5");
        QCOMPARE(settings.SettingsText(), QStringLiteral("9600,M,8,1.5"));
    }

    // Choosing Com3 while Com1 is open: Com1 closes, Com3 opens, everything is
    // stored in order.
    void okMovesAnOpenPortAndStoresEverythingInOrder()
    {
        PropertiesFixture f;
        f.link.mnuOpen_Click();
        QSignalSpy switched(&f.link, &LinkTransport::PortSwitched);
        PortSettings chosen = f.properties.Load();
        QCOMPARE(chosen.port, 1);
        chosen.port = 3;
        chosen.device = f.properties.DeviceFor(3);
        chosen.parity = 2;
        chosen.speed = QStringLiteral("19200");
        chosen.flowControl = 1;
        chosen.echo = true;
        chosen.interfaceRS232 = false;
        f.properties.ChooseUpdateRate(0);
        f.properties.ChooseLogInterval(12);
        QVERIFY(f.properties.Apply(chosen));

        QCOMPARE(f.port.CommPort(), 3);
        QVERIFY(f.port.PortOpen());
        QCOMPARE(switched.size(), 2); // closed, then open again
        QCOMPARE(f.tried, QStringList{QStringLiteral("Com3 /dev/ttyS2")});
        QCOMPARE(f.panels.Text(StatusPanel::Comport), QStringLiteral("COM Port: Com3"));
        QCOMPARE(f.panels.Text(StatusPanel::Interface), QStringLiteral("Interface: RS485"));
        QCOMPARE(f.panels.Text(StatusPanel::Settings), QStringLiteral("Settings: 19200,n,8,1"));
        QVERIFY(f.state.EchoEnabled);
        QVERIFY(!f.link.InterfaceRS232());

        const QList<QPair<QString, QString>> stored = f.properties.StoredValues(chosen);
        QStringList keys;
        for (const auto &[key, value] : stored) {
            keys << key;
            QCOMPARE(f.store.Read(key), value);
        }
        QCOMPARE(keys, (QStringList{"Settings", "CommPort", "Handshaking", "Echo", "Interface", "Time_ss", "Time_sr"}));
        QCOMPARE(f.store.Read(QStringLiteral("Settings")), QStringLiteral("19200,n,8,1"));
        QCOMPARE(f.store.Read(QStringLiteral("CommPort")), QStringLiteral("3"));
        QCOMPARE(f.store.Read(QStringLiteral("Handshaking")), QStringLiteral("1"));
        QCOMPARE(f.store.Read(QStringLiteral("Echo")), QStringLiteral("True"));
        QCOMPARE(f.store.Read(QStringLiteral("Interface")), QStringLiteral("False"));
        QCOMPARE(f.store.Read(QStringLiteral("Time_ss")), QStringLiteral("0"));
        QCOMPARE(f.store.Read(QStringLiteral("Time_sr")), QStringLiteral("12"));
    }

    // The new port refuses to open after the old one was closed for the change: its
    // description, the old number back, the port closed and shown closed, nothing
    // stored.
    void aPortThatRefusesToOpenRestoresTheOldNumber()
    {
        PropertiesFixture f;
        f.link.mnuOpen_Click();
        QSignalSpy switched(&f.link, &LinkTransport::PortSwitched);
        f.port.RefuseOpen(QStringLiteral("Com5 (/dev/ttyS4): Device or resource busy"));
        PortSettings chosen = f.properties.Load();
        chosen.port = 5;
        chosen.device = f.properties.DeviceFor(5);
        QVERIFY(!f.properties.Apply(chosen));
        QCOMPARE(f.port.CommPort(), 1);
        QVERIFY(!f.port.PortOpen());
        QCOMPARE(switched.last().at(0).toBool(), false);
        QCOMPARE(f.dialogs.Texts(), QStringList{QStringLiteral("Com5 (/dev/ttyS4): Device or resource busy")});
        QVERIFY(!f.store.Contains(QStringLiteral("Settings")));
        QVERIFY(!f.store.Contains(QStringLiteral("CommPort")));
    }

    // Cancel is not Apply: the intervals chosen in the lists are in effect at once
    // and stay so; nothing reaches the store or the port.
    void theListChoicesTakeEffectAtOnce()
    {
        PropertiesFixture f;
        f.properties.ChooseUpdateRate(3);
        f.properties.ChooseLogInterval(4);
        f.properties.ChooseInterface(false);
        QCOMPARE(f.poll.interval(), 4000);
        QCOMPARE(f.record.interval(), 5000);
        QCOMPARE(f.state.UpdateRateIndex, 3);
        QCOMPARE(f.state.LogIntervalIndex, 4);
        QCOMPARE(f.panels.Text(StatusPanel::UpdateRate), QStringLiteral("Update Rate: 4000 ms"));
        QVERIFY(!f.link.InterfaceRS232());
        QCOMPARE(f.panels.Text(StatusPanel::Interface), QStringLiteral("Interface: RS485"));
        QVERIFY(!f.store.Contains(QStringLiteral("Time_ss")));
    }

    // A device that is not a serial device, or that cannot be opened, is refused
    // with the component's description before anything changes.
    void aRefusedDeviceIsNotStored_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << "/dev/kavrin-no-such-device" << "Com2 (/dev/kavrin-no-such-device): No such file or directory";
        QTest::newRow("not a terminal") << "/dev/null" << "Com2 (/dev/null): the path is not a serial device";
        QTest::newRow("a plain file") << "FILE" << "Not a serial device: FILE";
        QTest::newRow("not a path") << "ttyUSB0" << "Not a serial device: ttyUSB0";
    }
    void aRefusedDeviceIsNotStored()
    {
        QFETCH(QString, device);
        QFETCH(QString, message);
        PropertiesFixture f;
        f.properties.TryDevice = &PortAccess::TryOpen; // the real trial
        const QString file = f.dir.filePath(QStringLiteral("plain.txt"));
        QFile(file).open(QIODevice::WriteOnly);
        device.replace(QStringLiteral("FILE"), file);
        message.replace(QStringLiteral("FILE"), file);
        f.link.mnuOpen_Click();

        PortSettings chosen = f.properties.Load();
        chosen.port = 2;
        chosen.device = device;
        QVERIFY(!f.properties.Apply(chosen));
        QCOMPARE(f.dialogs.Texts(), QStringList{message});
        QCOMPARE(f.dialogs.messages.first().icon, OperatorDialogs::Icon::Exclamation);
        QVERIFY(!f.properties.IsBound(2));
        QCOMPARE(f.port.CommPort(), 1);
        QVERIFY(f.port.PortOpen()); // the working port was not touched
        QVERIFY(!f.store.Contains(QStringLiteral("CommPort")));
    }

    // Line settings the component refuses are known before anything changes: the new
    // Com number and its device are not bound, nothing is stored.
    void aRefusedLineSettingStoresNoBinding_data()
    {
        QTest::addColumn<QString>("dataBits");
        QTest::addColumn<int>("flowControl");
        QTest::newRow("settings text") << "9" << 0;
        QTest::newRow("flow control") << "8" << 4;
    }
    void aRefusedLineSettingStoresNoBinding()
    {
        QFETCH(QString, dataBits);
        QFETCH(int, flowControl);
        PropertiesFixture f;
        f.link.mnuOpen_Click();
        PortSettings chosen = f.properties.Load();
        chosen.port = 2;
        chosen.device = QStringLiteral("/dev/ttyUSB7");
        chosen.dataBits = dataBits;
        chosen.flowControl = flowControl;
        QVERIFY(!f.properties.Apply(chosen));
        QCOMPARE(f.dialogs.Texts(), QStringList{QStringLiteral("Invalid property value")});
        QVERIFY(!f.properties.IsBound(2));
        QVERIFY(f.tried.isEmpty());
        QCOMPARE(f.port.CommPort(), 1);
        QVERIFY(f.port.PortOpen());
        QVERIFY(f.store.Settings().allKeys().isEmpty());
    }

    // The hint names the group that owns the device, when that group may use it.
    void theAccessHintNamesTheDevicesGroup()
    {
        const QString hint = PortAccess::AccessHint(QStringLiteral("/dev/null")); // crw-rw-rw- root root
        QVERIFY2(hint.contains(QStringLiteral("group \"root\"")), qPrintable(hint));
        QVERIFY(hint.contains(QStringLiteral("usermod -a -G root")));
        QTemporaryDir dir;
        const QString own = dir.filePath(QStringLiteral("private"));
        QFile file(own);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        const QString ownerOnly = PortAccess::AccessHint(own);
        QVERIFY2(ownerOnly.startsWith(QStringLiteral("Only root may open ")), qPrintable(ownerOnly));
        QCOMPARE(PortAccess::AccessHint(QStringLiteral("/dev/kavrin-no-such-device")), QString());
        QVERIFY(!PortAccess::PermissionRefused(QStringLiteral("/dev/kavrin-no-such-device")));
    }

    // A device typed for a Com number while the port is closed is tried, bound, and
    // used by the next open: the meter answers through it.
    void aBindingChosenIsUsedAtTheNextOpen()
    {
        Timing::ReplyTimeoutMs = 1500; // a real line at 9600 baud
        QTemporaryDir dir;
        SimulatedMeterProcess sim{QStringLiteral(KAVRIN_METER_SIM)};
        QVERIFY2(sim.Start(dir.filePath(QStringLiteral("meter"))), qPrintable(sim.ErrorText()));
        SettingsStore store(dir.filePath(QStringLiteral("settings.ini")));
        QtSerialComponent port([&store](int number) { return PortBindings(store.Settings()).DevicePath(number); });
        ScriptedDialogs dialogs;
        AppState state;
        MeterStack meter(port, dialogs, state);
        LinkTransport &link = meter.Link();
        link.SetInterfaceRS232(true);
        PortProperties properties(state, port, link, store, dialogs, Lists());

        PortSettings chosen = properties.Load();
        chosen.port = 7;
        chosen.device = sim.LinkPath();
        QVERIFY(properties.Apply(chosen));
        QVERIFY(!port.PortOpen()); // it was closed: OK leaves it so
        QCOMPARE(store.ReadIn(QStringLiteral("Ports"), QStringLiteral("Com7")), sim.LinkPath());
        QCOMPARE(store.Read(QStringLiteral("CommPort")), QStringLiteral("7"));

        link.mnuOpen_Click();
        QVERIFY2(port.PortOpen(), qPrintable(dialogs.Texts().join(u'|')));
        QCOMPARE(port.DevicePath(), sim.LinkPath());
        ReplyWait wait(meter.Talk());
        const std::optional<QString> unit = wait.Read(QStringLiteral("M3002:0101E400"));
        QVERIFY2(unit && unit->size() == 2, qPrintable(dialogs.Texts().join(u'|')));
    }
};

QTEST_GUILESS_MAIN(TestPortSettings)
#include "tst_port_settings.moc"
