// The connection bar on its own, beside the connection state and the reconnect
// watcher it shows: the state in words for each state the in-process meter can drive
// it to, Retry, and the reconnect switch kept in the settings.

#include "ComfortsFixture.h"
#include "monitor/ui/ConnectionBar.h"
#include "program/ui/ElidedLabel.h"
#include "common/SettingsKeys.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

namespace {

enum class Drive { Answering, Silent, Lost, ClosedByOperator, OpenedNotRead };

const QString Clock = QStringLiteral("[0-2][0-9]:[0-5][0-9]:[0-5][0-9]");
const QString Device = QStringLiteral(" \\(Com1, 9600,n,8,1, RS-232\\)");

ConnectionBar *Bar(ComfortsFixture &f)
{
    return f.shell.findChild<ConnectionBar *>();
}

} // namespace

Q_DECLARE_METATYPE(Drive)

class TestConnectionBar : public QObject
{
    Q_OBJECT
private slots:
    void init() { ShortenIntervals(); }
    void stateInWords_data();
    void stateInWords();
    void retrySynchronises();
    void reconnectSwitchIsKept();
    void theBarComesAfterTheMonitorInTheTabOrder();
    void theReconnectsNoteStandsBeneath();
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

    ComfortsFixture f;
    if (drive == Drive::Silent) f.port.Meter().faults().silentAfter = 0;
    ConnectionBar *bar = Bar(f);
    QVERIFY(bar);
    QTRY_VERIFY(bar->isVisible()); // added to the shown shell, it shows once the events run
    QList<ConnectionState::Kind> seen;
    connect(&f.connection, &ConnectionState::Changed, this, [&] { seen.append(f.connection.Current().kind); });

    f.Start();
    if (drive == Drive::Silent) {
        QTRY_COMPARE(f.connection.Current().kind, ConnectionState::Kind::NoReply);
        QTRY_VERIFY(!f.talk.Busy());
        QVERIFY(!seen.contains(ConnectionState::Kind::Answering));
    } else {
        if (drive == Drive::Lost) f.port.LoseDevice(QStringLiteral("gone"));
        // The port's entry, as Port Open is clicked.
        if (drive == Drive::ClosedByOperator || drive == Drive::OpenedNotRead) f.link.mnuOpen_Click();
        if (drive == Drive::OpenedNotRead) f.link.mnuOpen_Click();
    }

    QTRY_COMPARE(f.connection.Current().kind, kind);
    const QString shown = bar->lblConnState->text();
    QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(shown).hasMatch(), qPrintable(shown));
    QCOMPARE(bar->cmdRetry->isVisible(), troubled);
    QCOMPARE(bar->lblConnCheck->isVisible(), troubled);
    if (drive == Drive::Silent)
        QCOMPARE(bar->lblConnCheck->text(), QStringLiteral("Check the speed, RS-232/RS-485, the cable and the meter's power."));
}

void TestConnectionBar::retrySynchronises()
{
    ComfortsFixture f;
    f.port.Meter().faults().silentAfter = 0;
    f.Start();
    QTRY_COMPARE(f.connection.Current().kind, ConnectionState::Kind::NoReply);
    QTRY_VERIFY(!f.talk.Busy());

    // The meter is powered again; Retry is the Synchronize command, which reads its
    // configuration.
    f.port.Meter().faults().silentAfter = -1;
    f.port.ClearWrites();
    Bar(f)->cmdRetry->click();
    QTRY_COMPARE(f.connection.Current().kind, ConnectionState::Kind::Answering);
    QTRY_VERIFY(f.sync.ConfigKnown());
    QVERIFY(f.port.Written().contains("M3002:50010000"));
    QVERIFY(!Bar(f)->cmdRetry->isVisible());
}

void TestConnectionBar::reconnectSwitchIsKept()
{
    QTemporaryDir settings;
    {
        ComfortsFixture f(settings.path());
        QVERIFY(f.reconnect.Enabled()); // on by default
        QVERIFY(Bar(f)->chkReconnect->isChecked());
        Bar(f)->chkReconnect->click();
        QVERIFY(!f.reconnect.Enabled());
        QCOMPARE(f.store.ReadIn(SettingsKeys::Options(), SettingsKeys::Reconnect()), QStringLiteral("0"));
    }
    ComfortsFixture again(settings.path());
    QVERIFY(!again.reconnect.Enabled());
    QVERIFY(!Bar(again)->chkReconnect->isChecked());
}

// Tab goes from the monitor's fields on to Retry and the reconnect switch.
void TestConnectionBar::theBarComesAfterTheMonitorInTheTabOrder()
{
    ComfortsFixture f;
    QCOMPARE(f.barTab.first, Bar(f)->cmdRetry);
    QCOMPARE(f.barTab.second, Bar(f)->chkReconnect);
}

// What the reconnect has to say about a loss shows in the bar, whole in its tooltip
// when elided; an empty note clears it.
void TestConnectionBar::theReconnectsNoteStandsBeneath()
{
    ComfortsFixture f;
    auto *note = Bar(f)->lblConnNote;
    const QString said = QStringLiteral("Reconnect is off: open the port once the device is back.");
    f.reconnect.SetEnabled(false);
    f.Start();
    f.port.LoseDevice(QStringLiteral("gone"));
    QTRY_COMPARE(f.connection.Current().note, said);
    QCOMPARE(note->text(), said);
    f.connection.SetNote({});
    QVERIFY(note->text().isEmpty());
}

QTEST_MAIN(TestConnectionBar)
#include "tst_connection_bar.moc"
