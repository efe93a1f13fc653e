// The link transport: wire form, reply assembly, time-outs, line events and the port
// open command, against the in-process simulated meter.

#include "LinkFixture.h"
#include "link/ReplyWait.h"

#include <QSignalSpy>
#include <QtTest>

class TestLinkTransport : public QObject
{
    Q_OBJECT

    static void settle() { QTest::qWait(30); }

    // Sends a read to a meter that stays silent, so the test supplies the answer.
    static void sendToSilentMeter(LinkFixture &f, const QString &command)
    {
        f.port.Meter().faults().silentAfter = 0;
        f.link.SendCommand(command);
        settle();
    }

private slots:
    void init() { ShortenIntervals(); }

    void wireForm_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QByteArray>("trailer");
        QTest::addColumn<int>("expectedLength");
        QTest::addColumn<bool>("awaiting");
        QTest::newRow("read one byte") << "M3002:0101E400" << QByteArray("\x1A") << 1 << true;
        QTest::newRow("read block") << "M3002:50010000" << QByteArray("\x1A") << 0x50 << true;
        QTest::newRow("write") << "M3000:02013400012C" << QByteArray("\x1A\r") << 0 << false;
    }
    void wireForm()
    {
        QFETCH(QString, command);
        QFETCH(QByteArray, trailer);
        QFETCH(int, expectedLength);
        QFETCH(bool, awaiting);
        LinkFixture f;
        f.Open();
        f.link.SendCommand(command);
        QCOMPARE(f.state.ExpectedLength, expectedLength);
        QCOMPARE(f.state.AwaitingReply, awaiting);
        const QByteArray expected = command.toLatin1() + trailer;
        QCOMPARE(f.port.Writes().size(), expected.size()); // one character per write
        QCOMPARE(f.port.Written(), expected);
    }

    void nothingIsSentWhileThePortIsClosed()
    {
        LinkFixture f;
        f.link.SendCommand(QStringLiteral("M3002:0101E400"));
        QVERIFY(f.port.Writes().isEmpty());
        QCOMPARE(f.state.AwaitingReply, false);
    }

    void assembly_data()
    {
        QTest::addColumn<bool>("rs232");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("chunks");
        QTest::addColumn<int>("completingChunk"); // -1: never completes
        QTest::addColumn<QString>("replyText");
        QTest::newRow("rs232 in three chunks") << true << "M3002:04010500"
                                               << QStringList{":0000", "03E8", "\n"} << 1 << "000003E8";
        QTest::newRow("rs232 prompt removed") << true << "M3002:04010500"
                                              << QStringList{">:0000>03E8\n"} << 0 << "000003E8";
        QTest::newRow("rs485 leading characters dropped") << false << "M3002:04010500"
                                                          << QStringList{":0130000003E8\n"} << 0 << "000003E8";
        QTest::newRow("rs485 keeps and counts a prompt") << false << "M3002:04010500"
                                                         << QStringList{":0>10000003E8"} << 0 << "000003E8";
        QTest::newRow("rs485 data in a later chunk") << false << "M3002:04010500"
                                                     << QStringList{":0130000003", "E8\n"} << 1 << "000003E8";
        QTest::newRow("colon in a later chunk") << true << "M3002:0101E400"
                                                << QStringList{"05", ":\n"} << 1 << "05";
        QTest::newRow("no colon never completes") << true << "M3002:0101E400"
                                                  << QStringList{"0505050505", "0505050505050505"} << -1 << "";
    }
    void assembly()
    {
        QFETCH(bool, rs232);
        QFETCH(QString, command);
        QFETCH(QStringList, chunks);
        QFETCH(int, completingChunk);
        QFETCH(QString, replyText);
        LinkFixture f;
        f.state.InterfaceRS232 = rs232;
        f.Open();
        sendToSilentMeter(f, command);
        for (int i = 0; i < chunks.size(); ++i) {
            f.port.InjectText(chunks[i].toLatin1());
            settle();
            const bool done = completingChunk >= 0 && i >= completingChunk;
            QCOMPARE(f.state.ReplyReady && !f.state.AwaitingReply, done);
            if (i == completingChunk) QCOMPARE(f.state.ReplyText, replyText);
        }
    }

    void unrequestedTextReachesTheTerminalOnlyWhileUpdateIsOff()
    {
        LinkFixture f;
        f.Open();
        QSignalSpy terminal(&f.link, &LinkTransport::TerminalTextReceived);
        f.port.InjectText(QByteArrayLiteral("hello\r\n"));
        settle();
        QCOMPARE(terminal.size(), 1);
        QCOMPARE(terminal.at(0).at(0).toString(), QStringLiteral("hello\r\n"));
        f.state.UpdateActive = true;
        f.port.InjectText(QByteArrayLiteral("more"));
        settle();
        QCOMPARE(terminal.size(), 1);
    }

    void aTimedOutPartialReplyDoesNotSpoilTheNextRead()
    {
        LinkFixture f;
        f.Open();
        sendToSilentMeter(f, QStringLiteral("M3002:04010500"));
        f.port.InjectText(QByteArrayLiteral(":0000"));
        QTRY_VERIFY(!f.state.AwaitingReply); // timed out
        QCOMPARE(f.state.ReplyText, QString());
        f.link.SendCommand(QStringLiteral("M3002:04010500"));
        settle();
        f.port.InjectText(QByteArrayLiteral(":000003E8\n"));
        QTRY_VERIFY(!f.state.AwaitingReply);
        QCOMPARE(f.state.ReplyText, QStringLiteral("000003E8"));
    }

    void aReadToASilentMeterReportsNoConnectionAtOnce()
    {
        LinkFixture f;
        f.Open();
        f.port.Meter().faults().silentAfter = 0;
        ReplyWait wait(f.link);
        QCOMPARE(wait.Send(QStringLiteral("M3002:0101E400")), QString());
        QCOMPARE(f.dialogs.Count(QStringLiteral("No connection!")), 1);
        QCOMPARE(f.dialogs.messages.last().title, QStringLiteral("Communication Error"));
        QCOMPARE(f.dialogs.messages.last().icon, OperatorDialogs::Icon::Information);
    }

    void duringUpdateOnlyTheTenthTimeoutInARowIsReported()
    {
        LinkFixture f;
        f.Open();
        f.state.UpdateActive = true;
        auto read = [&] {
            ReplyWait wait(f.link);
            return wait.Send(QStringLiteral("M3002:0101E400"));
        };
        f.port.Meter().faults().silentAfter = 0;
        for (int i = 0; i < 9; ++i) read();
        QCOMPARE(f.dialogs.Count(QStringLiteral("No connection!")), 0);
        read();
        QCOMPARE(f.dialogs.Count(QStringLiteral("No connection!")), 1);
        QCOMPARE(f.state.TimeoutCount, 0);

        // A completed reply in between starts the count again.
        for (int i = 0; i < 5; ++i) read();
        f.port.Meter().faults().silentAfter = -1;
        QCOMPARE(read(), QStringLiteral("05"));
        QCOMPARE(f.state.TimeoutCount, 0);
        f.port.Meter().faults().silentAfter = 0;
        for (int i = 0; i < 9; ++i) read();
        QCOMPARE(f.dialogs.Count(QStringLiteral("No connection!")), 1);
        read();
        QCOMPARE(f.dialogs.Count(QStringLiteral("No connection!")), 2);
        f.state.UpdateActive = false;
    }

    void aLineChangeIsShownAndClearedOnce()
    {
        LinkFixture f;
        f.Open();
        f.port.InjectEvent(CommEvent::CTS);
        QTRY_COMPARE(f.panels.Text(QStringLiteral("Status")), QStringLiteral("Status: Change in CTS Detected"));
        QTRY_COMPARE(f.panels.Text(QStringLiteral("Status")), QStringLiteral("Status: "));
        f.port.InjectText(QByteArrayLiteral("traffic"));
        settle();
        QCOMPARE(f.panels.Text(QStringLiteral("Status")), QStringLiteral("Status: "));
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
        QCOMPARE(f.panels.Text(QStringLiteral("Status")), QStringLiteral("Status: Overrun Error"));
        QCOMPARE(f.port.PortOpen(), openAfter);
        QCOMPARE(switched.size(), 0); // only the port itself: the indicator stays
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
        f.port.LoseDeviceMidReply(3);
        ReplyWait wait(f.link);
        QCOMPARE(wait.Send(QStringLiteral("M3002:50010000")), QString());
        QTRY_COMPARE(f.dialogs.messages.size(), 1);
        settle();
        QCOMPARE(f.dialogs.messages.size(), 1);
        QCOMPARE(f.dialogs.messages[0].text, f.port.ErrorDescription());
        QVERIFY(!f.port.PortOpen());
        QCOMPARE(switched.size(), 1);
        QCOMPARE(switched.at(0).at(0).toBool(), false);
        QCOMPARE(f.panels.Text(QStringLiteral("Settings")), QStringLiteral("Settings: "));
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
        QCOMPARE(f.panels.Text(QStringLiteral("Settings")), QStringLiteral("Settings: "));
        QCOMPARE(switched.takeFirst().at(0).toBool(), false);

        f.port.AcceptOpen();
        f.link.mnuOpen_Click();
        QVERIFY(f.port.PortOpen());
        QCOMPARE(f.panels.Text(QStringLiteral("Settings")), QStringLiteral("Settings: ") + f.port.Settings());
        QCOMPARE(switched.takeFirst().at(0).toBool(), true);

        f.link.mnuOpen_Click();
        QVERIFY(!f.port.PortOpen());
        QCOMPARE(switched.takeFirst().at(0).toBool(), false);
    }

    void aReaderOpensAClosedPortOrGivesUpSilently()
    {
        LinkFixture f;
        {
            ReplyWait wait(f.link);
            QVERIFY(wait.PortReady());
            QCOMPARE(wait.Send(QStringLiteral("M3002:0101E400")), QStringLiteral("05"));
            QCOMPARE(f.link.TransmittedText(), QStringLiteral("M3002:0101E400"));
        }
        f.link.mnuOpen_Click(); // close
        f.port.RefuseOpen();
        f.dialogs.messages.clear();
        ReplyWait wait(f.link);
        QVERIFY(!wait.PortReady());
        QCOMPARE(f.dialogs.messages.size(), 1); // the refusal only
    }

    void aReadInsideAnotherReadsWaitGetsItsOwnReply()
    {
        // A timer tick that reads while another routine waits for its reply: the
        // inner read waits for the outer reply, and each keeps its own data.
        LinkFixture f;
        f.Open();
        f.port.Meter().faults().replyDelayMs = 40;
        QString inner;
        QTimer::singleShot(10, [&] {
            ReplyWait wait(f.link);
            inner = wait.Send(QStringLiteral("M3002:0101E400"));
        });
        ReplyWait wait(f.link);
        const QString outer = wait.Send(QStringLiteral("M3002:04010500"));
        QTRY_COMPARE(inner, QStringLiteral("05"));
        QCOMPARE(outer, QStringLiteral("00000014"));
    }
};

QTEST_MAIN(TestLinkTransport)
#include "tst_link_transport.moc"
