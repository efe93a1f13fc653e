// Live update on the conversation rule: the poll never runs inside another routine or
// a box, Start/Stop stays consistent however fast it is pressed, and a lost port ends
// Update and says so. A poll's record says why its read failed as the read's end says
// it, whatever the "Status" panel shows.

#include "LinkFixture.h"
#include "monitor/LiveUpdate.h"
#include "monitor/PollWatch.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

struct PollFixture : LinkFixture
{
    PollFixture()
    {
        live.SetPollInterval(20);
        QObject::connect(&live, &LiveUpdate::PanelText, &panels, &StatusPanels::SetText);
        QObject::connect(&live, &LiveUpdate::UpdateSwitched, [this](bool active) { switched.append(active); });
        QObject::connect(&live, &LiveUpdate::UpdateCheckChanged, [this](bool checked) { check = checked; });
        QObject::connect(&live, &LiveUpdate::PollFinished,
                         [this](const QString &reading, const QString &unit) { finished.append(reading + u'|' + unit); });
        Open();
        sync.SynchronizeDevice(); // as the start-up connection does
    }
    void StartStop() { talk.Run(Conversation::Origin::Operator, [this] { live.StartStopUpdate(); }); }

    LiveUpdate live{state, link, talk, memory, sync, guarded};
    QList<bool> switched;
    QStringList finished; // PollFinished: reading|unit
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
        // A silent meter costs one read per poll, and its time-outs are told at every
        // tenth: quick ones make the messages come soon.
        Timing::ReplyTimeoutMs = 30;
        Timing::LineSettleMs = 30;
        f.StartStop();
        QTRY_VERIFY(f.port.Writes().size() > 0);
        f.port.Meter().faults().silentAfter = 0;
        f.dialogs.holdMs = 5 * f.live.PollInterval();
        bool sentWhileOpen = false;
        QObject::connect(&f.link, &LinkTransport::TransmittedTextChanged, [&] {
            if (f.dialogs.open > 0) sentWhileOpen = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(f.dialogs.messages.size() >= 2, 10000);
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
        QTRY_VERIFY(f.live.PollScheduled());
        QTimer::singleShot(20, [&] { f.StartStop(); }); // on again, during the stop's pause
        f.StartStop(); // off
        QTRY_COMPARE(f.switched, (QList<bool>{true, false, true}));
        QVERIFY(f.state.UpdateActive);
        QVERIFY(f.check);
        QCOMPARE(f.panels.Text(StatusPanel::Update), QStringLiteral("Update: Enabled"));
        QTRY_VERIFY(f.port.Writes().size() > 0);
        QTRY_VERIFY(f.live.PollScheduled() || f.talk.InRoutine());
    }

    void aLostDeviceStopsUpdateAndTheReadingIsNoLongerLive()
    {
        PollFixture f;
        f.StartStop();
        QTRY_VERIFY(!f.live.Panel().total.isEmpty());
        QVERIFY(f.live.Panel().Live());
        f.port.LoseDeviceMidReply(2);
        QTRY_VERIFY(!f.state.UpdateActive);
        QCOMPARE(f.panels.Text(StatusPanel::Update), QStringLiteral("Update: Disabled"));
        QVERIFY(!f.check);
        QCOMPARE(f.switched.last(), false);
        QVERIFY(!f.live.Panel().readingLive);
        QVERIFY(!f.live.Panel().unitLive);
        QVERIFY(!f.live.Panel().totalLive);
        QVERIFY(!f.live.PollScheduled());
        const qsizetype written = f.port.Writes().size();
        QTest::qWait(5 * f.live.PollInterval());
        QCOMPARE(f.port.Writes().size(), written);
        QCOMPARE(f.port.OpenAttempts(), 1);
        QCOMPARE(f.dialogs.messages.size(), 1); // the loss, once
    }

    // Update stopped while a poll reads (a command between two of its reads): the poll
    // was under way and finishes, with its unit and total reads and its log line.
    void aPollStoppedUnderwayFinishesItsReads()
    {
        PollFixture f;
        QStringList sent;
        QObject::connect(&f.link, &LinkTransport::TransmittedTextChanged, [&](const QString &command) {
            sent.append(command);
            if (sent.size() == 2) QTimer::singleShot(0, [&] { f.live.StartStopUpdate(); });
        });
        f.StartStop();
        QTRY_VERIFY(!f.state.UpdateActive);
        QTRY_COMPARE(f.finished.size(), 1);
        QCOMPARE(sent, (QStringList{"M3002:01014F00", "M3002:0A012A00", "M3002:0101E400", "M3002:02010900",
                                    "M3002:08017400"}));
        QVERIFY(f.finished.first().endsWith(QStringLiteral("|LTR/Min")));
        QTest::qWait(5 * f.live.PollInterval());
        QCOMPARE(sent.size(), 5);
    }

    // A meter answering after 1.5 to 2 time-outs during Update: the decimal-point read
    // (014F) and the unit read (01E4) both ask for one byte, and the block reads of
    // the poll for more. No read takes another's late reply: the unit stays the
    // meter's, and no late reply is blamed on the other interface.
    void aSlowMeterNeverMixesThePollsReads_data()
    {
        QTest::addColumn<double>("lateness"); // the meter's delay in reply time-outs
        QTest::newRow("1.5 time-outs") << 1.5;
        QTest::newRow("1.9 time-outs") << 1.9;
    }
    void aSlowMeterNeverMixesThePollsReads()
    {
        QFETCH(double, lateness);
        PollFixture f;
        MeterModel &meter = f.port.Meter();
        meter.SetFlowRate(0);
        meter.SetValue(MeterModel::DisplayPointAddress, 1, 2);
        meter.SetValue(0x01E4, 1, 5); // litres
        f.sync.ReadEngUnit();
        const QString litres = f.state.UnitLabel;
        QStringList wrong;
        QObject::connect(&f.link, &LinkTransport::ReadFinished, &f.link,
                         [&](quint64, const LinkTransport::Reply &reply) {
                             if (reply.outcome != LinkTransport::Reply::Outcome::Data) return;
                             const QString command = f.link.TransmittedText();
                             const QString own = QString::fromLatin1(
                                 meter.Bytes(command.mid(8, 4).toInt(nullptr, 16), command.mid(6, 2).toInt(nullptr, 16))
                                     .toHex()
                                     .toUpper());
                             if (reply.data != own) wrong << command + QStringLiteral(" took ") + reply.data;
                         });
        QStringList blamed;
        QObject::connect(&f.link, &LinkTransport::PanelText, [&](StatusPanel panel, const QString &text) {
            if (panel == StatusPanel::Status && text.contains(QStringLiteral("seems to be set"))) blamed << text;
        });
        QStringList units;
        QObject::connect(&f.live, &LiveUpdate::PanelChanged, [&] { units << f.live.Panel().unit; });
        int reads = 0;
        QObject::connect(&f.link, &LinkTransport::TransmittedTextChanged, [&] { ++reads; });

        meter.faults().replyDelayMs = int(lateness * Timing::ReplyTimeoutMs);
        f.StartStop();
        QTRY_VERIFY_WITH_TIMEOUT(reads >= 12, 30000);
        meter.faults().replyDelayMs = 0; // prompt again: the next polls read right
        QTRY_VERIFY_WITH_TIMEOUT(!f.live.Panel().total.isEmpty() && reads >= 24, 30000);
        f.StartStop();
        QTRY_VERIFY(!f.state.UpdateActive);

        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'|')));
        QVERIFY2(blamed.isEmpty(), qPrintable(blamed.join(u'|')));
        for (const QString &unit : units) QVERIFY2(unit.isEmpty() || unit == litres, qPrintable(unit));
        QCOMPARE(f.state.Device.EngUnitCode, 5);
        QCOMPARE(f.state.Device.DisplayPointCode, 2);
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
            if (f.live.PollScheduled()) timerRanDuringAPoll = true;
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

    // The meter answers the poll's first reads, then nothing: the poll ends at the
    // read that failed, sends none after it, and shows what it did not read as not
    // live (the values before stay on the panel); the next poll reads them again.
    void aFailedReadEndsThePoll_data()
    {
        QTest::addColumn<int>("answered"); // reads of the poll the meter answers
        QTest::addColumn<bool>("readingLive");
        QTest::addColumn<bool>("unitLive");
        QTest::newRow("point code unanswered") << 0 << false << false;
        QTest::newRow("display digits unanswered") << 1 << false << false;
        QTest::newRow("unit unanswered") << 2 << true << false;
        QTest::newRow("total multiplier unanswered") << 3 << true << true;
        QTest::newRow("total digits unanswered") << 4 << true << true;
    }
    void aFailedReadEndsThePoll()
    {
        QFETCH(int, answered);
        QFETCH(bool, readingLive);
        QFETCH(bool, unitLive);
        PollFixture f;
        const auto onePoll = [&f] {
            f.state.UpdateActive = true;
            f.live.PollTick();
            f.state.UpdateActive = false;
        };
        onePoll();
        QVERIFY(f.live.Panel().Live());
        const LiveUpdate::ReadingPanel before = f.live.Panel();
        QStringList sent;
        QObject::connect(&f.link, &LinkTransport::TransmittedTextChanged, [&](const QString &command) { sent << command; });
        f.port.Meter().faults().silentAfter = f.port.Meter().CommandCount() + answered;
        onePoll();
        const QStringList reads = {"M3002:01014F00", "M3002:0A012A00", "M3002:0101E400", "M3002:02010900",
                                   "M3002:08017400"};
        QCOMPARE(sent, reads.mid(0, answered + 1));
        QCOMPARE(f.finished.size(), 1); // only the whole first poll
        const LiveUpdate::ReadingPanel &panel = f.live.Panel();
        QCOMPARE(panel.readingLive, readingLive);
        QCOMPARE(panel.unitLive, unitLive);
        QVERIFY(!panel.totalLive);
        QCOMPARE(panel.total, before.total);
        if (!readingLive) QCOMPARE(panel.reading, before.reading);

        f.port.Meter().faults().silentAfter = -1;
        QTest::qWait(2 * Timing::LineSettleMs);
        onePoll();
        QVERIFY(f.live.Panel().Live());
        QCOMPARE(f.finished.size(), 2);
    }

    // A meter gone deaf during Update: one read per poll, each poll one interval after
    // the last one's time-out and settling, not five reads' worth.
    void aDeafMeterCostsOneReadPerPoll()
    {
        PollFixture f;
        f.StartStop();
        QTRY_VERIFY(!f.finished.isEmpty());
        f.StartStop();
        QTRY_VERIFY(!f.state.UpdateActive);
        f.port.Meter().faults().silentAfter = 0;
        QList<QStringList> polls; // the commands each poll sent
        QObject::connect(&f.live, &LiveUpdate::PollStarted, [&] { polls.append(QStringList()); });
        QObject::connect(&f.link, &LinkTransport::TransmittedTextChanged, [&](const QString &command) {
            if (!polls.isEmpty()) polls.last() << command;
        });
        f.StartStop();
        QTRY_VERIFY_WITH_TIMEOUT(polls.size() >= 5, 10000);
        f.StartStop();
        QTRY_VERIFY(!f.state.UpdateActive);
        for (const QStringList &sent : std::as_const(polls))
            QVERIFY2(sent.size() <= 1, qPrintable(sent.join(u' ')));
        QCOMPARE(polls.first(), QStringList{QStringLiteral("M3002:01014F00")});
        QVERIFY(!f.live.Panel().readingLive && !f.live.Panel().totalLive);
    }

    // The record's reason is the one the failed read ended with: a line event the
    // "Status" panel still shows when a read times out is no reason, and a marker that
    // heard only an earlier read's late answer found the replies out of step, however
    // soon the panel is cleared.
    void aPollRecordTakesItsReasonFromTheRead_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::addColumn<double>("statusClear"); // how long the panel keeps a text, in reply time-outs
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a reply for the other interface") << "other interface" << 4.0 << int(PollRecord::Status::Refused)
                                                         << "The meter seems to be set for RS-485";
        QTest::newRow("the same, the panel cleared at once") << "other interface" << 0.01
                                                             << int(PollRecord::Status::Refused)
                                                             << "The meter seems to be set for RS-485";
        QTest::newRow("a line event while a read waits in vain") << "line event" << 4.0
                                                                 << int(PollRecord::Status::NoReply) << "";
        QTest::newRow("a marker that hears a late answer, then nothing") << "late answer" << 0.3
                                                                         << int(PollRecord::Status::Refused)
                                                                         << LinkTransport::OutOfStepText();
    }
    void aPollRecordTakesItsReasonFromTheRead()
    {
        QFETCH(QString, scene);
        QFETCH(double, statusClear);
        QFETCH(int, status);
        QFETCH(QString, reason);
        Timing::StatusClearMs = qMax(1, int(statusClear * Timing::ReplyTimeoutMs)); // the link takes it as it is made
        PollFixture f;
        PollWatch watch(f.link, f.live);
        QList<PollRecord> records;
        QObject::connect(&watch, &PollWatch::Polled, [&](const PollRecord &record) { records << record; });
        QStringList shown; // the "Status" panel's texts during the poll
        QObject::connect(&f.link, &LinkTransport::PanelText, [&](StatusPanel panel, const QString &text) {
            if (panel == StatusPanel::Status) shown << text;
        });
        const auto onePoll = [&f] {
            f.state.UpdateActive = true;
            f.live.PollTick();
            f.state.UpdateActive = false;
        };
        MeterModel &meter = f.port.Meter();
        bool first = true; // the poll's first command is still to leave
        if (scene == u"other interface") {
            meter.SetInterface(MeterModel::Interface::RS485);
        } else if (scene == u"line event") {
            meter.faults().silentAfter = meter.CommandCount();
            QObject::connect(&f.link, &LinkTransport::TransmittedTextChanged, [&] {
                if (std::exchange(first, false)) f.port.InjectEvent(CommEvent::CTS);
            });
        } else {
            // A poll whose read goes unanswered leaves the line in doubt: the next
            // poll's read waits behind a marker, which hears an earlier read's answer
            // and nothing of its own.
            meter.faults().silentAfter = meter.CommandCount();
            onePoll();
            QCOMPARE(records.size(), 1);
            QCOMPARE(records[0].status, PollRecord::Status::NoReply);
            QTRY_COMPARE(f.link.CurrentState(), LinkTransport::State::Idle);
            records.clear();
            QObject::connect(&f.link, &LinkTransport::TransmittedTextChanged, [&] {
                if (std::exchange(first, false)) f.port.InjectText(":02\n");
            });
        }
        shown.clear();
        onePoll();
        QCOMPARE(records.size(), 1);
        QCOMPARE(int(records[0].status), status);
        QCOMPARE(records[0].reason, reason);
        // The panel did show something else meanwhile, or nothing any more.
        if (scene == u"line event") QVERIFY(shown.contains(QStringLiteral("Status: Change in CTS Detected")));
        if (scene == u"late answer") QVERIFY(shown.contains(QStringLiteral("Status: ") + LinkTransport::OutOfStepText()));
        QTRY_COMPARE(f.panels.Text(StatusPanel::Status), QStringLiteral("Status: "));
        QCOMPARE(records.size(), 1);
        QCOMPARE(records[0].reason, reason);
    }
};

QTEST_GUILESS_MAIN(TestPoll)
#include "tst_poll.moc"
