// The connection state in the main window, in words, for each state the in-process
// meter can drive it to, and Retry.

#include "WindowFixture.h"
#include "monitor/ui/ConnectionBar.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

namespace {

// Drives the main window over an in-process meter and compares the connection bar's words, Retry
// button and reconnect box with what the window's connection reports. The data table pairs a
// course of events with the expected kind, text pattern and visibility, and one test plays each
// row out. The other two tests bring a silent meter back through Retry, and load the window twice
// over one settings store. States that come about through the event loop are awaited with the QTRY
// macros, not compared at once.
enum class Drive { Answering, Silent, Lost, ClosedByOperator, OpenedNotRead };

const QString Clock = QStringLiteral("[0-2][0-9]:[0-5][0-9]:[0-5][0-9]");
// Part of a regular expression, hence the escaped brackets. The leading space lets it follow a
// time or plain words directly.
const QString Device = QStringLiteral(" \\(Com1, 9600,n,8,1, RS-232\\)");

ConnectionBar *Bar(frmTerminal &window)
{
    return window.findChild<ConnectionBar *>();
}

} // namespace

// Lets a Drive travel through the test table as a QVariant. The macro specialises a Qt template,
// so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Drive)

class TestConnectionBar : public QObject
{
    Q_OBJECT
private slots:
    void stateInWords_data();
    void stateInWords();
    void retrySynchronises();
    void reconnectSwitchIsKept();
};

void TestConnectionBar::stateInWords_data()
{
    QTest::addColumn<Drive>("drive");
    QTest::addColumn<ConnectionState::Kind>("kind");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("troubled"); // what to check and Retry are shown

    QTest::newRow("answering") << Drive::Answering << ConnectionState::Kind::Answering
                               << QStringLiteral("Meter answering since ") + Clock + Device << false;
    // A start-up connection that no reply answered never looks connected.
    QTest::newRow("silent") << Drive::Silent << ConnectionState::Kind::NoReply
                            << QStringLiteral("No reply since ") + Clock + Device << true;
    QTest::newRow("lost") << Drive::Lost << ConnectionState::Kind::DeviceLost
                          << QStringLiteral("Device lost at ") + Clock << true;
    QTest::newRow("closed") << Drive::ClosedByOperator << ConnectionState::Kind::PortClosed
                            << QStringLiteral("Port closed") << false;
    QTest::newRow("opened, not yet read") << Drive::OpenedNotRead << ConnectionState::Kind::NotYetRead
                                          << QStringLiteral("Port open, meter not yet read") + Device << false;
}

void TestConnectionBar::stateInWords()
{
    QFETCH(Drive, drive);
    QFETCH(ConnectionState::Kind, kind);
    QFETCH(QString, pattern);
    QFETCH(bool, troubled);

    WindowFixture f;
    // Set before Load, so that the start-up connection already meets a meter that answers nothing.
    if (drive == Drive::Silent) f.port.Meter().faults().silentAfter = 0;
    frmTerminal &w = f.Load();
    ConnectionBar *bar = Bar(w);
    QVERIFY(bar);
    QVERIFY(bar->isVisible());
    QList<ConnectionState::Kind> seen;
    // Keeps each kind passed through, since the final state alone would not betray a brief
    // Answering.
    connect(&w.Connection(), &ConnectionState::Changed, this, [&] { seen.append(w.Connection().Current().kind); });

    if (drive == Drive::Silent) {
        QTRY_COMPARE(w.Connection().Current().kind, ConnectionState::Kind::NoReply);
        // The routine must have ended before the list is judged, or a later read could still add
        // to it.
        QTRY_VERIFY(!w.Talk().Busy());
        QVERIFY(!seen.contains(ConnectionState::Kind::Answering));
    } else {
        f.Start();
        if (drive == Drive::Lost) f.port.LoseDevice(QStringLiteral("gone"));
        // The same command closes an open port and opens a closed one: run once it ends at
        // PortClosed, run twice at a reopened port with nothing read.
        if (drive == Drive::ClosedByOperator || drive == Drive::OpenedNotRead) w.RunMenu(Command::mnuOpen);
        if (drive == Drive::OpenedNotRead) w.RunMenu(Command::mnuOpen);
    }

    QTRY_COMPARE(w.Connection().Current().kind, kind);
    const QString shown = bar->lblConnState->text();
    // Anchored, so the whole text must match: "Port closed" followed by the device's settings
    // would fail.
    QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(shown).hasMatch(), qPrintable(shown));
    QCOMPARE(bar->cmdRetry->isVisible(), troubled);
    QCOMPARE(bar->lblConnCheck->isVisible(), troubled);
    if (drive == Drive::Silent)
        QCOMPARE(bar->lblConnCheck->text(), QStringLiteral("Check the speed, RS-232/RS-485, the cable and the meter's power."));
}

void TestConnectionBar::retrySynchronises()
{
    WindowFixture f;
    f.port.Meter().faults().silentAfter = 0;
    frmTerminal &w = f.Load();
    QTRY_COMPARE(w.Connection().Current().kind, ConnectionState::Kind::NoReply);
    QTRY_VERIFY(!w.Talk().Busy());

    // The meter is powered again; Retry reads its configuration.
    f.port.Meter().faults().silentAfter = -1;
    // Drops what start-up wrote, so the command looked for below has to come from Retry.
    f.port.ClearWrites();
    Bar(w)->cmdRetry->click();
    QTRY_COMPARE(w.Connection().Current().kind, ConnectionState::Kind::Answering);
    QTRY_VERIFY(w.Sync().ConfigKnown());
    QVERIFY(f.Commands().contains("M3002:50010000"));
    QVERIFY(!Bar(w)->cmdRetry->isVisible());
}

void TestConnectionBar::reconnectSwitchIsKept()
{
    WindowFixture f;
    {
        frmTerminal &w = f.Load();
        QVERIFY(w.Reconnect().Enabled()); // on by default
        QVERIFY(Bar(w)->chkReconnect->isChecked());
        Bar(w)->chkReconnect->click();
        QVERIFY(!w.Reconnect().Enabled());
        w.close();
    }
    QCOMPARE(f.store.ReadIn(SettingsKeys::Options(), SettingsKeys::Reconnect()), QStringLiteral("0"));
    // Destroys the first window, which is why its reference was confined to the block above. The
    // fixture keeps the store, from which the second window takes the switch.
    f.window.reset();
    frmTerminal &again = f.Load();
    QVERIFY(!again.Reconnect().Enabled());
    QVERIFY(!Bar(again)->chkReconnect->isChecked());
}

QTEST_MAIN(TestConnectionBar)
#include "tst_connection_bar.moc"
