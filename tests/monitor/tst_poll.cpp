// Live update on the conversation rule: the poll never runs inside another routine or
// a box, Start/Stop stays consistent however fast it is pressed, and a lost port ends
// Update and says so.

#include "LinkFixture.h"
#include "monitor/LiveUpdate.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
const QString FlowMessage = QStringLiteral("Communication ERROR. Can not get\r device F.S. Flow!");

struct PollFixture : LinkFixture
{
    PollFixture()
    {
        pollTimer.setInterval(20);
        QObject::connect(&live, &LiveUpdate::PanelText, &panels, &StatusPanels::SetText);
        QObject::connect(&live, &LiveUpdate::UpdateSwitched, [this](bool active) { switched.append(active); });
        QObject::connect(&live, &LiveUpdate::UpdateCheckChanged, [this](bool checked) { check = checked; });
        Open();
    }
    void StartStop() { talk.Run(Conversation::Origin::Operator, [this] { live.StartStopUpdate(); }); }

    QTimer pollTimer;
    LiveUpdate live{state, link, talk, memory, sync, guarded, pollTimer};
    QList<bool> switched;
    bool check = false;
};
} // namespace

class TestPoll : public QObject
{
    Q_OBJECT
private slots:
    void init() { ShortenIntervals(); }

    // With the meter silent, the poll's messages wait for the operator: nothing goes
    // on the wire while a box is open, and boxes never stack.
    void noPollRunsWhileAMessageWaitsForTheOperator()
    {
        PollFixture f;
        f.StartStop();
        QTRY_VERIFY(f.port.Writes().size() > 0);
        f.port.Meter().faults().silentAfter = 0;
        f.dialogs.holdMs = 5 * f.pollTimer.interval();
        bool sentWhileOpen = false;
        QObject::connect(&f.link, &LinkTransport::TransmittedTextChanged, [&] {
            if (f.dialogs.open > 0) sentWhileOpen = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(f.dialogs.Count(FlowMessage) >= 2, 5000);
        QVERIFY(!sentWhileOpen);
        QCOMPARE(f.dialogs.mostOpen, 1);
        f.dialogs.holdMs = 0;
        f.StartStop();
        QTRY_VERIFY(!f.state.UpdateActive);
    }

    // Pressed again within the stop's pause: the second press waits its turn, and
    // what the window shows follows what really runs.
    void startStopPressedTwiceQuicklyStaysConsistent()
    {
        PollFixture f;
        Timing::SettlePauseMs = 60;
        f.StartStop(); // on
        QTRY_VERIFY(f.pollTimer.isActive());
        QTimer::singleShot(20, [&] { f.StartStop(); }); // on again, during the stop's pause
        f.StartStop(); // off
        QTRY_COMPARE(f.switched, (QList<bool>{true, false, true}));
        QVERIFY(f.state.UpdateActive);
        QVERIFY(f.check);
        QCOMPARE(f.panels.Text(StatusPanel::Update), QStringLiteral("Update: Enabled"));
        QTRY_VERIFY(f.port.Writes().size() > 0);
        QTRY_VERIFY(f.pollTimer.isActive() || f.talk.InRoutine());
    }

    void aLostDeviceStopsUpdateAndTheReadingIsNoLongerLive()
    {
        PollFixture f;
        f.StartStop();
        QTRY_VERIFY(!f.live.Panel().total.isEmpty());
        QVERIFY(f.live.Panel().live);
        f.port.LoseDeviceMidReply(2);
        QTRY_VERIFY(!f.state.UpdateActive);
        QCOMPARE(f.panels.Text(StatusPanel::Update), QStringLiteral("Update: Disabled"));
        QVERIFY(!f.check);
        QCOMPARE(f.switched.last(), false);
        QVERIFY(!f.live.Panel().live);
        QVERIFY(!f.pollTimer.isActive());
        const qsizetype written = f.port.Writes().size();
        QTest::qWait(5 * f.pollTimer.interval());
        QCOMPARE(f.port.Writes().size(), written);
        QCOMPARE(f.port.OpenAttempts(), 1);
        QCOMPARE(f.dialogs.messages.size(), 1); // the loss, once
    }

    // The poll's five reads in their order each tick, the timer off while they run
    // and started again, for a whole interval, after the last.
    void pollsKeepTheirReadsAndTheirGap()
    {
        PollFixture f;
        QStringList sent;
        bool timerRanDuringAPoll = false;
        QObject::connect(&f.link, &LinkTransport::TransmittedTextChanged, [&](const QString &command) {
            sent.append(command);
            if (f.pollTimer.isActive()) timerRanDuringAPoll = true;
        });
        f.StartStop();
        QTRY_VERIFY_WITH_TIMEOUT(sent.size() >= 10, 5000);
        f.StartStop();
        const QStringList onePoll = {"M3002:01014F00", "M3002:0A012A00", "M3002:0101E400", "M3002:02010900",
                                     "M3002:08017400"};
        QCOMPARE(sent.mid(0, 5), onePoll);
        QCOMPARE(sent.mid(5, 5), onePoll);
        QVERIFY(!timerRanDuringAPoll);
    }
};

QTEST_GUILESS_MAIN(TestPoll)
#include "tst_poll.moc"
