// The stored settings read into the program at start and the saves at close, on a
// store in a temporary ini file and the in-process serial component.

#include "program/AppState.h"
#include "program/ProgramSettings.h"
#include "program/SettingsStore.h"
#include "sim/FakeSerialComponent.h"
#include "ScriptedDialogs.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// Checks ProgramSettings from outside: a test puts text into the store or the ini file, runs the
// load or the close, then looks at what arrived in AppState, in the serial component, in the
// recorded dialogs or back in the file. The fixture is rebuilt by init() before each test function
// and each data row, so no row sees another's store, port or messages. Most tests go through
// load(), which takes the read steps in one fixed order. The tests of the close and of the
// unreadable file call single steps on a ProgramSettings made on the spot.
class TestProgramSettings : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void firstRunWithEmptyStore();
    void numericKeys_data();
    void numericKeys();
    void interfaceFlag_data();
    void interfaceFlag();
    void echoFlag_data();
    void echoFlag();
    void storedPortValuesApplied();
    void rejectedPortValueIsNamedAndLoadGoesOn_data();
    void rejectedPortValueIsNamedAndLoadGoesOn();
    void rejectedCommPortIgnored();
    void handWrittenSettingsText();
    void saveAtCloseWritesDecimalText();
    void anUnreadableFileIsKeptAndSaidSo_data();
    void anUnreadableFileIsKeptAndSaidSo();

private:
    // Every read step of the main window's load, in its order.
    void load();
    QString iniValue(const QString &key) const;

    // Owns the folder that iniPath_ lies in; when it is deleted the ini file goes with it, so
    // store_ has to be let go first.
    std::unique_ptr<QTemporaryDir> dir_;
    QString iniPath_;
    std::unique_ptr<SettingsStore> store_;
    std::unique_ptr<AppState> state_;
    bool interfaceRS232_ = false; // as the load read it
    std::unique_ptr<FakeSerialComponent> port_;
    ScriptedDialogs dialogs_;
};

// Qt Test calls this before each data row, not just once for a test function. If the check of the
// folder fails, Qt skips the test itself, so the pointers left unset are not used.
void TestProgramSettings::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    iniPath_ = dir_->filePath(QStringLiteral("settings.ini"));
    store_ = std::make_unique<SettingsStore>(iniPath_);
    state_ = std::make_unique<AppState>();
    // The opposite of what an empty store gives, so a true after load() proves that ReadInterface
    // was called and its result kept.
    interfaceRS232_ = false;
    port_ = std::make_unique<FakeSerialComponent>();
    dialogs_ = ScriptedDialogs();
}

void TestProgramSettings::cleanup()
{
    // The store goes before the folder that holds its file. state_ is left as it is, since init()
    // replaces it.
    port_.reset();
    store_.reset();
    dir_.reset();
}

// ProgramSettings works on the fixture's own store and state, so what it reads can be checked in
// state_ after the local object is gone.
void TestProgramSettings::load()
{
    ProgramSettings settings(*store_, *state_);
    settings.ApplyPortSettings(*port_, dialogs_);
    settings.ApplyPortNumberAndHandshaking(*port_, dialogs_);
    settings.ReadEcho();
    settings.ReadCountsAndIntervals();
    // Unlike the other read steps here, this one hands its result back instead of leaving it in
    // AppState, hence the member to hold it.
    interfaceRS232_ = settings.ReadInterface();
    settings.ReadMonitor();
    settings.ReadDevInfo();
}

// Reads with a QSettings of its own rather than through SettingsStore, so the group and key names
// the store used are checked too. A missing key comes back as an empty string.
QString TestProgramSettings::iniValue(const QString &key) const
{
    return QSettings(iniPath_, QSettings::IniFormat).value(QStringLiteral("Properties/") + key).toString();
}

void TestProgramSettings::firstRunWithEmptyStore()
{
    // The port's values are taken before the load and compared after it, so the test holds
    // whatever a new component starts with.
    const QString portSettings = port_->Settings();
    const int portNumber = port_->CommPort();
    const int handshaking = port_->Handshaking();

    load();

    QCOMPARE(state_->EchoEnabled, false);
    QCOMPARE(interfaceRS232_, true);
    // These are the values for a missing key. A key that is present with no number in it gives 0
    // instead, as the rows of numericKeys_data() show.
    QCOMPARE(state_->UpdateRateIndex, qint16(1));
    QCOMPARE(state_->LogIntervalIndex, qint16(4));
    QCOMPARE(state_->UnitCount, qint16(1));
    QCOMPARE(state_->ComMonitorSetting, qint16(0));
    QCOMPARE(state_->MonitorVisible, false);
    QCOMPARE(state_->DevInfoFlag, qint16(0));
    QCOMPARE(port_->Settings(), portSettings);
    QCOMPARE(port_->CommPort(), portNumber);
    QCOMPARE(port_->Handshaking(), handshaking);
    QVERIFY(dialogs_.messages.isEmpty());
    // Reading writes nothing.
    QVERIFY(!QFile::exists(iniPath_) || QSettings(iniPath_, QSettings::IniFormat).allKeys().isEmpty());
}

void TestProgramSettings::numericKeys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    // The leading digits count and the rest is dropped: "3abc" is read as 3, while "abc" has no
    // leading digit and is read as 0.
    QTest::newRow("Time_ss 3abc") << "Time_ss" << "3abc" << 3;
    QTest::newRow("Time_ss abc") << "Time_ss" << "abc" << 0;
    // Present but empty is not the same as missing: the empty text gives 0, where a missing
    // Time_ss gives 1.
    QTest::newRow("Time_ss present but empty") << "Time_ss" << "" << 0;
    // The fraction is lost and not rounded up, so "2.5" is read as 2.
    QTest::newRow("Time_sr 2.5") << "Time_sr" << "2.5" << 2;
    QTest::newRow("Time_sr 12") << "Time_sr" << "12" << 12;
    QTest::newRow("Tot_unit 7") << "Tot_unit" << "7" << 7;
    // A stored 0 is kept as 0; it does not fall back to the 1 that a missing Tot_unit gives.
    QTest::newRow("Tot_unit 0") << "Tot_unit" << "0" << 0;
    QTest::newRow("Dev_info 1") << "Dev_info" << "1" << 1;
    QTest::newRow("Com_monitor 1") << "Com_monitor" << "1" << 1;
    // The number is kept as read, but the monitor stays hidden: 2 ends in ComMonitorSetting while
    // MonitorVisible is false.
    QTest::newRow("Com_monitor 2") << "Com_monitor" << "2" << 2;
}

void TestProgramSettings::numericKeys()
{
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(int, value);
    store_->Write(key, text);
    load();

    // Ties each key to the field it must land in. A key added to the data rows needs an entry here
    // as well: value() returns 0 for an unknown key, so a row expecting 0 would pass without
    // testing anything.
    const QHash<QString, int> read = {
        {QStringLiteral("Time_ss"), state_->UpdateRateIndex},
        {QStringLiteral("Time_sr"), state_->LogIntervalIndex},
        {QStringLiteral("Tot_unit"), state_->UnitCount},
        {QStringLiteral("Dev_info"), state_->DevInfoFlag},
        {QStringLiteral("Com_monitor"), state_->ComMonitorSetting},
    };
    QCOMPARE(read.value(key), value);
    // The monitor is shown for exactly "1".
    QCOMPARE(state_->MonitorVisible, state_->ComMonitorSetting == 1);
}

void TestProgramSettings::interfaceFlag_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("rs232");
    QTest::newRow("True") << "True" << true;
    QTest::newRow("False selects RS-485") << "False" << false;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("1") << "1" << true;
    // Numbers count as flags: 0 is false, and both 1 and -1 are true.
    QTest::newRow("-1") << "-1" << true;
    // Text that is no flag leaves the value a missing key gives, which is true for Interface. The
    // same kind of text under Echo gives false, because there the missing key means false.
    QTest::newRow("garbage keeps RS-232") << "serial" << true;
}

void TestProgramSettings::interfaceFlag()
{
    QFETCH(QString, text);
    QFETCH(bool, rs232);
    store_->Write(QStringLiteral("Interface"), text);
    load();
    QCOMPARE(interfaceRS232_, rs232);
}

void TestProgramSettings::echoFlag_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("echo");
    QTest::newRow("True") << "True" << true;
    QTest::newRow("False") << "False" << false;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("1") << "1" << true;
    QTest::newRow("-1") << "-1" << true;
    QTest::newRow("yes is not a flag") << "yes" << false;
    QTest::newRow("empty") << "" << false;
}

void TestProgramSettings::echoFlag()
{
    QFETCH(QString, text);
    QFETCH(bool, echo);
    store_->Write(QStringLiteral("Echo"), text);
    load();
    QCOMPARE(state_->EchoEnabled, echo);
}

void TestProgramSettings::storedPortValuesApplied()
{
    store_->Write(QStringLiteral("Settings"), QStringLiteral("19200,E,7,2"));
    store_->Write(QStringLiteral("CommPort"), QStringLiteral("3"));
    store_->Write(QStringLiteral("Handshaking"), QStringLiteral("2"));
    load();
    // The component gives the parity letter back in lower case, so "E" in the store is read as "e"
    // from the port.
    QCOMPARE(port_->Settings(), QStringLiteral("19200,e,7,2"));
    QCOMPARE(port_->CommPort(), 3);
    QCOMPARE(port_->Handshaking(), 2);
    QVERIFY(dialogs_.messages.isEmpty());
}

void TestProgramSettings::rejectedPortValueIsNamedAndLoadGoesOn_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    // Only the parity letter is wrong here; one bad part is enough to refuse the whole text.
    // CommPort has no row because its refusal is silent, see rejectedCommPortIgnored().
    QTest::newRow("Settings") << "Settings" << "9600,X,8,1";
    QTest::newRow("Handshaking") << "Handshaking" << "7";
}

void TestProgramSettings::rejectedPortValueIsNamedAndLoadGoesOn()
{
    QFETCH(QString, key);
    QFETCH(QString, text);
    store_->Write(key, text);
    // Echo is read after both port steps and is false when missing, so finding it true later
    // proves that the load went on past the refusal.
    store_->Write(QStringLiteral("Echo"), QStringLiteral("True"));
    const QString portSettings = port_->Settings();
    const int handshaking = port_->Handshaking();

    load();

    // Has to come before first(), which needs a list that is not empty. It also shows that one bad
    // value brings up one message, not one for each later step.
    QCOMPARE(dialogs_.messages.size(), 1);
    const OperatorDialogs::Message &shown = dialogs_.messages.first();
    // Only the start of the text is fixed, so the message may go on after it. The three-argument
    // arg() fills the places in one pass, so a percent sign in the stored text could not be taken
    // for a place marker.
    QVERIFY2(shown.text.startsWith(QStringLiteral("The stored value %1=%2 in %3 was refused: Invalid property value.")
                                       .arg(key, text, store_->FileName())),
             qPrintable(shown.text));
    QCOMPARE(shown.title, QStringLiteral("Kavrin Terminal"));
    QCOMPARE(shown.icon, OperatorDialogs::Icon::Exclamation);
    QCOMPARE(shown.buttons, OperatorDialogs::Buttons::Ok);
    // A refused value changes nothing: the port still has what it had before the load.
    QCOMPARE(port_->Settings(), portSettings);
    QCOMPARE(port_->Handshaking(), handshaking);
    // The later steps ran; the stored value is left for the operator to mend.
    QCOMPARE(state_->EchoEnabled, true);
    // init() left this false, so true shows that ReadInterface ran after the refusal.
    QCOMPARE(interfaceRS232_, true);
    QCOMPARE(store_->Read(key), text);
    // The close after such a load still saves the unit as 1.
    ProgramSettings(*store_, *state_).SaveAtClose();
    QCOMPARE(store_->Read(QStringLiteral("Cur_unit")), QStringLiteral("1"));
}

void TestProgramSettings::rejectedCommPortIgnored()
{
    // The port number is refused without a message, unlike Settings and Handshaking. Both values
    // of this test are read by the same call, so the check on Handshaking shows that the silent
    // refusal does not cut that call short.
    store_->Write(QStringLiteral("CommPort"), QStringLiteral("99"));
    store_->Write(QStringLiteral("Handshaking"), QStringLiteral("1"));
    const int portNumber = port_->CommPort();
    load();
    QCOMPARE(port_->CommPort(), portNumber);
    QCOMPARE(port_->Handshaking(), 1);
    QVERIFY(dialogs_.messages.isEmpty());
}

// A store edited by hand holds the port settings text without quotes; it is still
// the whole text.
void TestProgramSettings::handWrittenSettingsText()
{
    // No store may be open on the file while it is written by hand; the new one made below then
    // starts from these bytes.
    store_.reset();
    QFile ini(iniPath_);
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[Properties]\nSettings=4800,O,7,1\nCommPort=2\n");
    ini.close();
    store_ = std::make_unique<SettingsStore>(iniPath_);

    // QSettings takes unquoted text with commas as a list, here of four strings, and a QVariant
    // holding such a list turns into an empty string. Read() has to give the parts back joined by
    // their commas.
    QCOMPARE(store_->Read(QStringLiteral("Settings")), QStringLiteral("4800,O,7,1"));
    load();
    QCOMPARE(port_->Settings(), QStringLiteral("4800,o,7,1"));
    QCOMPARE(port_->CommPort(), 2);
}

void TestProgramSettings::saveAtCloseWritesDecimalText()
{
    state_->CurrentUnit = 1;
    state_->ComMonitorSetting = 1;
    state_->DevInfoFlag = 1;
    ProgramSettings(*store_, *state_).SaveAtClose();

    QCOMPARE(iniValue(QStringLiteral("Cur_unit")), QStringLiteral("1"));
    QCOMPARE(iniValue(QStringLiteral("Com_monitor")), QStringLiteral("1"));
    QCOMPARE(iniValue(QStringLiteral("Dev_info")), QStringLiteral("1"));
    // Nothing else of the store is touched at close.
    QCOMPARE(QSettings(iniPath_, QSettings::IniFormat).allKeys().size(), 3);

    // The next start shows the monitor.
    SettingsStore nextRun(iniPath_);
    // A new state, so that a 1 found in it can only have come from the store.
    AppState nextState;
    ProgramSettings(nextRun, nextState).ReadMonitor();
    QCOMPARE(nextState.ComMonitorSetting, qint16(1));
    QVERIFY(nextState.MonitorVisible);

    // The second save must write the zeros over the earlier ones; a save that left out zero values
    // would leave "1" in the file.
    state_->ComMonitorSetting = 0;
    state_->DevInfoFlag = 0;
    ProgramSettings(*store_, *state_).SaveAtClose();
    QCOMPARE(iniValue(QStringLiteral("Com_monitor")), QStringLiteral("0"));
    QCOMPARE(iniValue(QStringLiteral("Dev_info")), QStringLiteral("0"));
}

void TestProgramSettings::anUnreadableFileIsKeptAndSaidSo_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("unreadable");
    // The length is given because the text holds zero bytes: without it the array would end after
    // 7 bytes, at the first zero. The literal is split after \x7f because the E that follows is
    // itself a hexadecimal digit and would be taken into the escape.
    QTest::newRow("binary garbage") << QByteArray("\x7f""ELF\x02\x01\x01\x00\x00[Ports]\nCom1=/dev/pts/3\n", 30) << true;
    // The rest of this file reads as plain settings; a single control character is enough to make
    // it unreadable.
    QTest::newRow("one control character") << QByteArray("[Ports]\nCom1=/dev/pts/3\x01\n") << true;
    // Tab, carriage return and line feed are control characters too, but they belong in a text
    // file and must not count against it.
    QTest::newRow("a settings file") << QByteArray("[Ports]\r\nCom1=/dev/pts/3\r\n[Properties]\tCommPort=1\n") << false;
}

// A file that cannot be read is copied beside itself, the operator is told where,
// and the copy survives the close's save.
void TestProgramSettings::anUnreadableFileIsKeptAndSaidSo()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, unreadable);
    store_.reset();
    QFile ini(iniPath_);
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write(bytes);
    ini.close();
    // Takes the first name for a copy, so the new copy has to move on to ".unreadable.2". The file
    // is left empty, and its size of 0 at the end proves that nothing was written over it.
    QFile(iniPath_ + QStringLiteral(".unreadable")).open(QIODevice::WriteOnly); // an earlier copy stays
    store_ = std::make_unique<SettingsStore>(iniPath_);
    ProgramSettings(*store_, *state_).ReportUnreadableStore(dialogs_);
    if (!unreadable) {
        // A readable file brings no message and no copy; an empty path is how the store says that
        // none was made.
        QVERIFY(dialogs_.messages.isEmpty());
        QVERIFY(store_->UnreadableCopy().isEmpty());
        return;
    }
    const QString copy = iniPath_ + QStringLiteral(".unreadable.2");
    QCOMPARE(store_->UnreadableCopy(), copy);
    // Comparing the whole list also shows that the operator is told once.
    QCOMPARE(dialogs_.Texts(), QStringList{QStringLiteral("The settings file %1 could not be read.\rA copy of it is kept "
                                                          "as %2. The program starts with its default settings and "
                                                          "Com bindings.").arg(iniPath_, copy)});
    QCOMPARE(dialogs_.messages.first().icon, OperatorDialogs::Icon::Exclamation);
    // Nothing is kept from the unreadable file, not even the lines in it that look like settings.
    QVERIFY(store_->Settings().allKeys().isEmpty());
    // The save and the closing of the store come before the copy is read, so anything they did to
    // it would show in the bytes compared below.
    ProgramSettings(*store_, *state_).SaveAtClose();
    store_.reset();
    QFile kept(copy);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), bytes);
    QCOMPARE(QFileInfo(iniPath_ + QStringLiteral(".unreadable")).size(), 0);
}

// No window system is needed, as the dialogs are scripted. The moc file is included below because
// the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestProgramSettings)
#include "tst_program_settings.moc"
