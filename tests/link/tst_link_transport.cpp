// The link transport: wire form, replies as the link takes or refuses them, time-outs,
// line events, the port open command and the end of the program, against the
// in-process simulated meter.

#include "LinkFixture.h"

#include <QSignalSpy>
#include <QtTest>

using Outcome = LinkTransport::Reply::Outcome;

class TestLinkTransport : public QObject
{
    Q_OBJECT

    static void settle() { QTest::qWait(30); }

    // The Status texts saying the replies are out of step, among the panel texts seen.
    static int OutOfStepTexts(const QSignalSpy &panelTexts)
    {
        int count = 0;
        for (const QList<QVariant> &text : panelTexts)
            count += text.at(1).toString() == QStringLiteral("Status: ") + LinkTransport::OutOfStepText();
        return count;
    }

    // Sends a read to a meter that stays silent, so the test supplies the answer, and
    // records how the read ends.
    struct SilentRead
    {
        SilentRead(LinkFixture &f, const QString &command)
        {
            f.port.Meter().faults().silentAfter = 0;
            // The read's end is taken only while this object lives: later reads on the
            // same link must not write into it.
            QObject::connect(&f.link, &LinkTransport::ReadFinished, &watch,
                             [this](quint64, const LinkTransport::Reply &reply) {
                                 ended = true;
                                 end = reply;
                             });
            sent = f.link.SendCommand(command);
            settle();
        }
        QObject watch;
        bool sent = false;
        bool ended = false;
        LinkTransport::Reply end;
    };

private slots:
    void init() { ShortenIntervals(); }

    void wireForm_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QByteArray>("trailer");
        QTest::addColumn<bool>("awaiting");
        QTest::newRow("read one byte") << "M3002:0101E400" << QByteArray("\x1A") << true;
        QTest::newRow("read block") << "M3002:50010000" << QByteArray("\x1A") << true;
        QTest::newRow("write") << "M3000:02013400012C" << QByteArray("\x1A\r") << false;
    }
    void wireForm()
    {
        QFETCH(QString, command);
        QFETCH(QByteArray, trailer);
        QFETCH(bool, awaiting);
        LinkFixture f;
        f.Open();
        QVERIFY(f.link.SendCommand(command));
        QCOMPARE(f.link.CurrentState() == LinkTransport::State::AwaitingReply, awaiting);
        const QByteArray expected = command.toLatin1() + trailer;
        QCOMPARE(f.port.Writes().size(), expected.size()); // one character per write
        QCOMPARE(f.port.Written(), expected);
    }

    void nothingIsSentWhileClosedOrWhileAReadAwaitsItsReply()
    {
        LinkFixture f;
        QVERIFY(!f.link.SendCommand(QStringLiteral("M3002:0101E400")));
        QVERIFY(f.port.Writes().isEmpty());
        QCOMPARE(f.link.CurrentState(), LinkTransport::State::Closed);

        f.Open();
        SilentRead read(f, QStringLiteral("M3002:0101E400"));
        const qsizetype written = f.port.Writes().size();
        QVERIFY(!f.link.SendCommand(QStringLiteral("M3002:0101E900")));
        QVERIFY(!f.link.SendCommand(QStringLiteral("M3000:0101E9001E")));
        QCOMPARE(f.port.Writes().size(), written);
    }

    // Each case reads right or fails as a time-out does, never as wrong data.
    void repliesTakenOrRefused_data()
    {
        QTest::addColumn<bool>("rs232");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("chunks");
        QTest::addColumn<QString>("data");   // empty: the read fails
        QTest::addColumn<QString>("status"); // the "Status" panel after a refusal
        QTest::newRow("rs232 in three chunks") << true << "M3002:04010500" << QStringList{":0000", "03E8", "\n"}
                                               << "000003E8" << "";
        QTest::newRow("CR LF line ends") << true << "M3002:04010500" << QStringList{":000003E8\r\n"} << "000003E8"
                                         << "";
        QTest::newRow("rs485 split in chunks") << false << "M3002:04010500"
                                               << QStringList{":01", "300000", "03E8", "\r\n"} << "000003E8" << "";
        QTest::newRow("rs485 meter, rs232 terminal") << true << "M3002:0101E400" << QStringList{":013005\n"} << ""
                                                     << "Status: The meter seems to be set for RS-485";
        QTest::newRow("rs232 meter, rs485 terminal") << false << "M3002:0101E400" << QStringList{":05\n"} << ""
                                                     << "Status: The meter seems to be set for RS-232";
        QTest::newRow("late reply of a longer read") << true << "M3002:0101E400" << QStringList{":0000", "03E8\n"}
                                                     << "" << "Status: Reply of 8 characters, 2 expected";
        QTest::newRow("late reply of a shorter read") << true << "M3002:04010500" << QStringList{":05\n"} << ""
                                                      << "Status: Reply of 2 characters, 8 expected";
    }
    void repliesTakenOrRefused()
    {
        QFETCH(bool, rs232);
        QFETCH(QString, command);
        QFETCH(QStringList, chunks);
        QFETCH(QString, data);
        QFETCH(QString, status);
        LinkFixture f;
        f.link.SetInterfaceRS232(rs232);
        f.Open();
        SilentRead read(f, command);
        for (const QString &chunk : chunks) {
            QVERIFY(!read.ended);
            f.port.InjectText(chunk.toLatin1());
            settle();
        }
        QVERIFY(read.ended);
        // A refused line may have been another read's late reply: the line settles
        // before the next command.
        QCOMPARE(f.link.CurrentState(), data.isEmpty() ? LinkTransport::State::Settling : LinkTransport::State::Idle);
        const QString statusShown = f.panels.Text(StatusPanel::Status);
        QTRY_COMPARE(f.link.CurrentState(), LinkTransport::State::Idle);
        if (data.isEmpty()) {
            QCOMPARE(read.end.outcome, Outcome::Failed);
            QCOMPARE(statusShown, status);
            // Nothing timed out: the Status panel names the wrong reply, and the link
            // shows no box of its own (the reader reports its failure once).
            QVERIFY(f.dialogs.messages.isEmpty());
        } else {
            QCOMPARE(read.end.outcome, Outcome::Data);
            QCOMPARE(read.end.data, data);
            QVERIFY(f.dialogs.messages.isEmpty());
        }
    }

    void everyChunkReachesTheTerminalUnstripped()
    {
        LinkFixture f;
        f.Open();
        QSignalSpy received(&f.link, &LinkTransport::Received);
        f.port.InjectText(QByteArrayLiteral(":05\r\n"));
        settle();
        QCOMPARE(received.size(), 1);
        QCOMPARE(received.at(0).at(0).toString(), QStringLiteral(":05\r\n"));
        QCOMPARE(f.link.ReceivedText(), QStringLiteral("05")); // unrequested: shown, nothing else
        QCOMPARE(f.link.CurrentState(), LinkTransport::State::Idle);
    }

    void aTimedOutPartialReplyDoesNotSpoilTheNextRead()
    {
        LinkFixture f;
        f.Open();
        {
            SilentRead first(f, QStringLiteral("M3002:04010500"));
            // A leftover that, kept and joined with the next chunk, would pass as a
            // reply of the right length with other data.
            f.port.InjectText(QByteArrayLiteral(":FFFF"));
            QTRY_VERIFY(first.ended);
            QCOMPARE(first.end.outcome, Outcome::Failed);
            QTRY_COMPARE(f.link.CurrentState(), LinkTransport::State::Idle); // quiet for the settle interval
        }
        SilentRead second(f, QStringLiteral("M3002:04010500"));
        f.port.InjectText(QByteArrayLiteral("03E8\n:000003E8\n"));
        QTRY_VERIFY(second.ended);
        QCOMPARE(second.end.outcome, Outcome::Data);
        QCOMPARE(second.end.data, QStringLiteral("000003E8"));
    }

    void aReadToASilentMeterReportsNoConnectionAtOnce()
    {
        LinkFixture f;
        f.Open();
        f.port.Meter().faults().silentAfter = 0;
        QCOMPARE(f.Read(QStringLiteral("M3002:0101E400")), std::optional<QString>(QString()));
        QCOMPARE(f.dialogs.Count(QStringLiteral("No connection!")), 1);
        QCOMPARE(f.dialogs.messages.last().title, QStringLiteral("Communication Error"));
        QCOMPARE(f.dialogs.messages.last().icon, OperatorDialogs::Icon::Information);
    }

    void whileCountingOnlyTheTenthFailureInARowIsReported()
    {
        LinkFixture f;
        f.Open();
        f.link.SetCountFailures(true);
        auto read = [&] { return f.Read(QStringLiteral("M3002:0101E400")).value_or(QStringLiteral("gone")); };
        f.port.Meter().faults().silentAfter = 0;
        for (int i = 0; i < 9; ++i) read();
        QCOMPARE(f.dialogs.Count(QStringLiteral("No connection!")), 0);
        read();
        QCOMPARE(f.dialogs.Count(QStringLiteral("No connection!")), 1);
        QCOMPARE(f.link.FailureCount(), 0);

        // A reply taken in between starts the count again.
        for (int i = 0; i < 5; ++i) read();
        f.port.Meter().faults().silentAfter = -1;
        QCOMPARE(read(), QStringLiteral("05"));
        QCOMPARE(f.link.FailureCount(), 0);
        f.port.Meter().faults().silentAfter = 0;
        for (int i = 0; i < 9; ++i) read();
        QCOMPARE(f.dialogs.Count(QStringLiteral("No connection!")), 1);
        read();
        QCOMPARE(f.dialogs.Count(QStringLiteral("No connection!")), 2);
    }

    // A meter slower than the time-out: each late reply arrives while a later read
    // waits. Reads of different counts: none takes another's reply as its data, and
    // the failures are counted towards "No connection!".
    void lateRepliesOfASlowMeterAreNeverTakenAsData()
    {
        LinkFixture f;
        f.Open();
        f.link.SetCountFailures(true);
        f.port.Meter().SetFlowRate(0);
        f.port.Meter().faults().replyDelayMs = Timing::ReplyTimeoutMs + 60;
        const QList<QPair<int, int>> reads = {{0x01E4, 1}, {0x0109, 2}, {0x0170, 4}, {0x01E5, 6}, {0x0100, 10}};
        int failed = 0;
        for (int round = 0; round < 4; ++round) {
            for (const auto &[address, count] : reads) {
                const QString command = QStringLiteral("M3002:%1%200")
                                            .arg(count, 2, 16, QLatin1Char('0'))
                                            .arg(address, 4, 16, QLatin1Char('0'))
                                            .toUpper();
                const std::optional<QString> data = f.Read(command);
                QVERIFY(data.has_value());
                if (data->isEmpty()) ++failed;
                else QCOMPARE(*data, QString::fromLatin1(f.port.Meter().Bytes(address, count).toHex().toUpper()));
            }
        }
        QVERIFY2(failed >= 10, qPrintable(QString::number(failed)));
        QVERIFY(f.dialogs.Count(QStringLiteral("No connection!")) >= 1);
    }

    // Two reads of the same count (the display point code at 014F and the unit code
    // at 01E4, one byte each) to a meter that answers after 1.5 to 2 time-outs: a late
    // reply looks exactly like the next read's own. Each read still gets its own data
    // or fails, the operator is told of each time-out at once, and the line recovers
    // once the meter is prompt again.
    void aLateReplyIsNeverTakenByAReadOfTheSameCount_data()
    {
        QTest::addColumn<double>("lateness"); // the meter's delay in reply time-outs
        QTest::newRow("1.5 time-outs") << 1.5;
        QTest::newRow("1.9 time-outs") << 1.9;
    }
    void aLateReplyIsNeverTakenByAReadOfTheSameCount()
    {
        QFETCH(double, lateness);
        LinkFixture f;
        f.Open();
        MeterModel &meter = f.port.Meter();
        meter.SetValue(MeterModel::DisplayPointAddress, 1, 2);
        meter.SetValue(0x01E4, 1, 5);
        meter.faults().replyDelayMs = int(lateness * Timing::ReplyTimeoutMs);
        const QList<QPair<QString, QString>> reads = {{"M3002:01014F00", "02"}, {"M3002:0101E400", "05"}};
        int failed = 0;
        for (int round = 0; round < 3; ++round) {
            for (const auto &[command, own] : reads) {
                const std::optional<QString> data = f.Read(command);
                QVERIFY(data.has_value());
                if (!data->isEmpty()) {
                    QCOMPARE(*data, own);
                    continue;
                }
                // The time-out was reported as the read ended, not later.
                QCOMPARE(f.dialogs.Count(QStringLiteral("No connection!")), ++failed);
            }
        }
        QVERIFY(failed > 0);

        meter.faults().replyDelayMs = 0;
        QTRY_COMPARE(f.link.CurrentState(), LinkTransport::State::Idle);
        QCOMPARE(f.Read(reads[0].first), std::optional<QString>(reads[0].second));
        QCOMPARE(f.Read(reads[1].first), std::optional<QString>(reads[1].second));
    }

    // A meter that answers just inside the end of the settle interval (time-out and
    // settle together): the late reply still comes while the line settles, whatever
    // the phase of the clock at which the read starts, so it is dropped and never
    // taken by the next read of the same count.
    void aReplyJustBeforeTheLineHasSettledIsDropped()
    {
        LinkFixture f;
        Timing::ReplyTimeoutMs = 100;
        Timing::LineSettleMs = 100;
        f.Open();
        MeterModel &meter = f.port.Meter();
        meter.SetValue(MeterModel::DisplayPointAddress, 1, 2);
        meter.SetValue(0x01E4, 1, 5);
        meter.faults().replyDelayMs = Timing::ReplyTimeoutMs + Timing::SettleIntervalMs() - 4;
        const QList<QPair<QString, QString>> reads = {{"M3002:01014F00", "02"}, {"M3002:0101E400", "05"}};
        for (int phase = 0; phase < 25; ++phase) {
            QTest::qWait(phase);
            const auto &[command, own] = reads[phase % 2];
            const std::optional<QString> data = f.Read(command);
            QVERIFY(data.has_value());
            if (!data->isEmpty()) QCOMPARE(*data, own);
        }
    }

    // A read that waited its turn behind one that failed goes out behind a marker
    // too: whether the line is in doubt is known only once the read before it has
    // ended. (A read begun from the event loop inside another's wait, as a box's or a
    // timer's handler may begin one, waits for the line, and the failed read's late
    // answer then comes as it goes out.)
    void aReadThatWaitedForTheLineGoesBehindAMarkerWhenTheReadBeforeFailed()
    {
        LinkFixture f;
        f.Open();
        MeterModel &meter = f.port.Meter();
        QCOMPARE(f.Read(QStringLiteral("M3002:02010900")), std::optional<QString>(QStringLiteral("0000")));
        f.port.ClearWrites();
        meter.faults().lateAnswerAt = meter.CommandCount() + 1;
        meter.faults().lateAnswerMs = 60000; // held back until the next command goes out
        int ends = 0;
        f.port.OnWrite = [&](char c) {
            if (c == '\x1A' && ++ends == 2) f.port.AnswerNow();
        };
        std::optional<QString> waited;
        QTimer::singleShot(0, &f.link, [&] { waited = f.Read(QStringLiteral("M3002:0101E400")); });
        QCOMPARE(f.Read(QStringLiteral("M3002:01014F00")), std::optional<QString>(QString()));
        QTRY_VERIFY(waited.has_value());
        QCOMPARE(*waited, QStringLiteral("05"));
        QCOMPARE(f.port.WrittenCommands(), (QStringList{QStringLiteral("M3002:01014F00"), QStringLiteral("M3002:05010000"),
                                                        QStringLiteral("M3002:0101E400")}));
    }

    // Replies carry no tag, but a meter answers in order and a reply's length is its
    // read's count. After a failed read, or a reply nobody asked for, the next read
    // goes out behind a marker: a read of a count no read since has used. Every answer
    // before the marker's own is an earlier read's, dropped and said once; the
    // marker's reply shows the line in step, and the read gets its own.
    void aReadOnALineInDoubtGoesOutBehindAMarker_data()
    {
        QTest::addColumn<QString>("doubtFrom");
        QTest::addColumn<bool>("lateAnswers"); // earlier answers come before the marker's
        // The marker's count is none of the reads' since the line was last in step,
        // nor two from one of them: its reply cannot be taken for theirs.
        QTest::addColumn<QString>("marker");
        QTest::newRow("a time-out whose answer never comes") << "lost answer" << false << "M3002:05010000";
        QTest::newRow("a reply nobody asked for") << "unasked reply" << false << "M3002:03010000";
        QTest::newRow("an answer later than time-out and settle together") << "late answer" << true << "M3002:05010000";
        // The first marker waits in vain behind the late answer; the next one is
        // answered behind both.
        QTest::newRow("a marker's answer behind a late one") << "two late answers" << true << "M3002:09010000";
    }
    void aReadOnALineInDoubtGoesOutBehindAMarker()
    {
        QFETCH(QString, doubtFrom);
        QFETCH(bool, lateAnswers);
        QFETCH(QString, marker);
        LinkFixture f;
        f.Open();
        MeterModel &meter = f.port.Meter();
        QCOMPARE(f.Read(QStringLiteral("M3002:01014F00")), std::optional<QString>(QStringLiteral("02")));
        QVERIFY(!f.link.InDoubt());
        // A late answer is held back until the reads in front of the marker have
        // failed and settled, and comes while the marker waits: released when the
        // marker goes out, not at a time the test hopes the marker is on its way.
        const int heldBackMs = 60000;
        bool releaseAtMarker = false;
        if (doubtFrom == u"lost answer") {
            meter.faults().silentAfter = meter.CommandCount();
            QCOMPARE(f.Read(QStringLiteral("M3002:01014F00")), std::optional<QString>(QString()));
            meter.faults().silentAfter = -1;
        } else if (doubtFrom == u"unasked reply") {
            f.port.InjectText(":05\n");
            settle();
        } else {
            meter.faults().lateAnswerAt = meter.CommandCount() + 1;
            meter.faults().lateAnswerMs = heldBackMs;
            releaseAtMarker = true;
            QCOMPARE(f.Read(QStringLiteral("M3002:01014F00")), std::optional<QString>(QString()));
            if (doubtFrom == u"two late answers")
                QCOMPARE(f.Read(QStringLiteral("M3002:0101E400")), std::optional<QString>(QString()));
        }
        QVERIFY(f.link.InDoubt());
        QTRY_COMPARE(f.link.CurrentState(), LinkTransport::State::Idle);

        f.port.ClearWrites();
        // The marker's command is the first to end now.
        f.port.OnWrite = [&](char c) {
            if (c != '\x1A' || !releaseAtMarker) return;
            releaseAtMarker = false;
            f.port.AnswerNow();
        };
        QSignalSpy panelTexts(&f.link, &LinkTransport::PanelText);
        QCOMPARE(f.Read(QStringLiteral("M3002:02010900")), std::optional<QString>(QStringLiteral("0000")));
        QCOMPARE(f.port.WrittenCommands(), (QStringList{marker, QStringLiteral("M3002:02010900")}));
        QVERIFY(!f.link.InDoubt());
        QCOMPARE(OutOfStepTexts(panelTexts), lateAnswers ? 1 : 0);
        // In step again: the next read goes out alone.
        f.port.ClearWrites();
        QCOMPARE(f.Read(QStringLiteral("M3002:01014F00")), std::optional<QString>(QStringLiteral("02")));
        QCOMPARE(f.port.WrittenCommands(), QStringList{QStringLiteral("M3002:01014F00")});
    }

    // A marker without its reply fails the read, which then never leaves: the line
    // has not shown it is in step.
    void aMarkerWithoutItsReplyFailsTheRead()
    {
        LinkFixture f;
        f.Open();
        f.port.Meter().faults().silentAfter = 0;
        QCOMPARE(f.Read(QStringLiteral("M3002:01014F00")), std::optional<QString>(QString()));
        QTRY_COMPARE(f.link.CurrentState(), LinkTransport::State::Idle);
        f.port.ClearWrites();
        QCOMPARE(f.Read(QStringLiteral("M3002:01014F00")), std::optional<QString>(QString()));
        QCOMPARE(f.port.WrittenCommands(), QStringList{QStringLiteral("M3002:05010000")});
        QVERIFY(f.link.InDoubt());
    }

    void aLineChangeIsShownAndClearedOnce()
    {
        LinkFixture f;
        f.Open();
        f.port.InjectEvent(CommEvent::CTS);
        QTRY_COMPARE(f.panels.Text(StatusPanel::Status), QStringLiteral("Status: Change in CTS Detected"));
        QTRY_COMPARE(f.panels.Text(StatusPanel::Status), QStringLiteral("Status: "));
        f.port.InjectText(QByteArrayLiteral("traffic"));
        settle();
        QCOMPARE(f.panels.Text(StatusPanel::Status), QStringLiteral("Status: "));
        QVERIFY(f.dialogs.messages.isEmpty());
    }

    void aLineErrorLetsTheOperatorCloseThePort_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("openAfter");
        QTest::newRow("ok ignores") << int(OperatorDialogs::Answer::Ok) << true;
        QTest::newRow("cancel closes") << int(OperatorDialogs::Answer::Cancel) << false;
    }
    void aLineErrorLetsTheOperatorCloseThePort()
    {
        QFETCH(int, answer);
        QFETCH(bool, openAfter);
        LinkFixture f;
        f.Open();
        QSignalSpy switched(&f.link, &LinkTransport::PortSwitched);
        f.dialogs.answers = {OperatorDialogs::Answer(answer)};
        f.port.InjectEvent(CommEvent::Overrun);
        QTRY_COMPARE(f.dialogs.messages.size(), 1);
        QCOMPARE(f.dialogs.messages[0].text, QStringLiteral("Overrun Error"));
        QCOMPARE(f.dialogs.messages[0].title, QStringLiteral("Click Cancel to quit, OK to ignore."));
        QCOMPARE(f.dialogs.messages[0].buttons, OperatorDialogs::Buttons::OkCancel);
        QCOMPARE(f.dialogs.beeps, 1);
        QCOMPARE(f.panels.Text(StatusPanel::Status), QStringLiteral("Status: Overrun Error"));
        QCOMPARE(f.port.PortOpen(), openAfter);
        // The port closed by Cancel is shown as closed.
        QCOMPARE(switched.size(), openAfter ? 0 : 1);
        if (!openAfter) QCOMPARE(f.panels.Text(StatusPanel::Settings), QStringLiteral("Settings: "));
    }

    void anUnknownEventIsReportedAsSuch()
    {
        LinkFixture f;
        f.Open();
        f.port.InjectEvent(CommEvent::Ring);
        QTRY_COMPARE(f.dialogs.Texts(), QStringList{QStringLiteral("Unknown error or event")});
    }

    void aDeviceLostMidReplyEndsTheWaitAndIsReportedOnce()
    {
        LinkFixture f;
        f.Open();
        QSignalSpy switched(&f.link, &LinkTransport::PortSwitched);
        QSignalSpy lost(&f.link, &LinkTransport::PortLost);
        f.port.LoseDeviceMidReply(3);
        {
            ReplyWait wait(f.talk);
            QCOMPARE(wait.Read(QStringLiteral("M3002:50010000")), std::nullopt);
            // The rest of the routine ends at once, without reopening the port.
            QCOMPARE(wait.Read(QStringLiteral("M3002:0101E400")), std::nullopt);
            QVERIFY(f.talk.RoutineGivenUp());
        }
        QTRY_COMPARE(f.dialogs.messages.size(), 1);
        settle();
        QCOMPARE(f.dialogs.messages.size(), 1);
        QCOMPARE(f.dialogs.messages[0].text, f.port.ErrorDescription());
        QVERIFY(!f.port.PortOpen());
        QCOMPARE(switched.size(), 1);
        QCOMPARE(switched.at(0).at(0).toBool(), false);
        QCOMPARE(lost.size(), 1);
        QCOMPARE(f.panels.Text(StatusPanel::Settings), QStringLiteral("Settings: "));
    }

    void portOpenShowsTheStateOrTheRefusal()
    {
        LinkFixture f;
        QSignalSpy switched(&f.link, &LinkTransport::PortSwitched);
        f.port.RefuseOpen(QStringLiteral("Com7 (/dev/ttyS6): No such file or directory"));
        f.link.mnuOpen_Click();
        QCOMPARE(f.dialogs.Texts(), QStringList{QStringLiteral("Com7 (/dev/ttyS6): No such file or directory")});
        QCOMPARE(f.dialogs.messages[0].icon, OperatorDialogs::Icon::Exclamation);
        QCOMPARE(f.dialogs.messages[0].title, QStringLiteral("Kavrin Terminal"));
        QCOMPARE(f.panels.Text(StatusPanel::Settings), QStringLiteral("Settings: "));
        QCOMPARE(switched.takeFirst().at(0).toBool(), false);

        f.port.AcceptOpen();
        f.link.mnuOpen_Click();
        QVERIFY(f.port.PortOpen());
        QCOMPARE(f.panels.Text(StatusPanel::Settings), QStringLiteral("Settings: ") + f.port.Settings());
        QCOMPARE(switched.takeFirst().at(0).toBool(), true);

        f.link.mnuOpen_Click();
        QVERIFY(!f.port.PortOpen());
        QCOMPARE(switched.takeFirst().at(0).toBool(), false);
    }

    void aRoutineOpensAClosedPortOnceOrGivesUpSilently()
    {
        LinkFixture f;
        {
            ReplyWait wait(f.talk);
            QVERIFY(wait.PortReady());
            QCOMPARE(wait.Read(QStringLiteral("M3002:0101E400")), std::optional<QString>(QStringLiteral("05")));
            QCOMPARE(f.link.TransmittedText(), QStringLiteral("M3002:0101E400"));
        }
        f.link.mnuOpen_Click(); // close
        f.port.RefuseOpen();
        f.dialogs.messages.clear();
        {
            ReplyWait wait(f.talk);
            QVERIFY(!wait.PortReady());
            QCOMPARE(wait.Read(QStringLiteral("M3002:0101E400")), std::nullopt);
            ReplyWait inner(f.talk); // the same routine: no second attempt
            QVERIFY(!inner.PortReady());
        }
        QCOMPARE(f.dialogs.messages.size(), 1); // the refusal only
        // The next routine is the operator asking again.
        f.port.AcceptOpen();
        ReplyWait next(f.talk);
        QVERIFY(next.PortReady());
    }

    void aReadInsideAnotherReadsWaitGetsItsOwnReply()
    {
        // A read started while another waits for its reply: it waits for the line to
        // be free, and each keeps its own data.
        LinkFixture f;
        f.Open();
        f.port.Meter().faults().replyDelayMs = 40;
        std::optional<QString> inner;
        QTimer::singleShot(10, [&] { inner = f.link.Exchange(QStringLiteral("M3002:0101E400")).data; });
        const LinkTransport::Reply outer = f.link.Exchange(QStringLiteral("M3002:04010500"));
        QTRY_COMPARE(inner, std::optional<QString>(QStringLiteral("05")));
        QCOMPARE(outer.data, QStringLiteral("00000014"));
    }

    void afterTheEndNothingIsSentAndThePortStaysClosed()
    {
        LinkFixture f;
        f.Open();
        f.port.Meter().faults().replyDelayMs = 60;
        QTimer::singleShot(20, [&] {
            f.link.End();
            f.link.ClosePortOnly();
        });
        QCOMPARE(f.Read(QStringLiteral("M3002:0101E400")), std::nullopt);
        const qsizetype written = f.port.Writes().size();
        f.link.mnuOpen_Click();
        QCOMPARE(f.Read(QStringLiteral("M3002:0101E400")), std::nullopt);
        QVERIFY(!f.port.PortOpen());
        QCOMPARE(f.port.Writes().size(), written);
        QCOMPARE(f.link.CurrentState(), LinkTransport::State::Ended);
    }
};

QTEST_GUILESS_MAIN(TestLinkTransport)
#include "tst_link_transport.moc"
