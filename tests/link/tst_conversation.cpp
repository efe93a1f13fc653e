// One meter routine at a time: routines asked for while another runs, boxes that keep
// the conversation, one box at a time, one message for a lost device, and nothing
// after the end.

#include "LinkFixture.h"

#include <QSignalSpy>
#include <QtTest>

using Origin = Conversation::Origin;

namespace {
QList<QByteArray> Commands(const FakeSerialComponent &port)
{
    QList<QByteArray> commands;
    for (const QByteArray &part : port.Written().split('\x1A')) {
        const QByteArray command = part.trimmed();
        if (!command.isEmpty()) commands.append(command);
    }
    return commands;
}
} // namespace

class TestConversation : public QObject
{
    Q_OBJECT
private slots:
    void init() { ShortenIntervals(); }

    void aRoutineAskedDuringAnotherWaitsItsTurn()
    {
        LinkFixture f;
        f.Open();
        f.port.Meter().faults().replyDelayMs = 30;
        QStringList order;
        QTimer::singleShot(10, [&] {
            // Asked while the first routine waits for its reply.
            QVERIFY(f.talk.Busy());
            QVERIFY(!f.talk.Run(Origin::Operator, [&] {
                order << QStringLiteral("operator");
                (void)f.Read(QStringLiteral("M3002:0101E900"));
            }));
            QVERIFY(!f.talk.Run(Origin::Program, [&] { order << QStringLiteral("program"); }));
            QCOMPARE(f.talk.Waiting(), 1);
        });
        QSignalSpy free(&f.talk, &Conversation::Free);
        QVERIFY(f.talk.Run(Origin::Operator, [&] {
            order << QStringLiteral("first");
            (void)f.Read(QStringLiteral("M3002:0101E400"));
            order << QStringLiteral("first done");
        }));
        QTRY_COMPARE(order, (QStringList{"first", "first done", "operator"}));
        QTRY_COMPARE(free.size(), 1); // once everything waiting has run
        QCOMPARE(Commands(f.port), (QList<QByteArray>{"M3002:0101E400", "M3002:0101E900"}));
    }

    void aBoxKeepsTheConversation()
    {
        LinkFixture f;
        f.Open();
        f.dialogs.holdMs = 80;
        bool skipped = false;
        bool ranAfter = false;
        QSignalSpy free(&f.talk, &Conversation::Free);
        f.dialogs.onAsk = [&](const OperatorDialogs::Message &) {
            QTimer::singleShot(20, [&] { skipped = !f.talk.Run(Origin::Program, [] {}); });
        };
        f.talk.Run(Origin::Operator, [&] { f.guarded.Inform(QStringLiteral("a routine's own message")); });
        QVERIFY(skipped);
        QCOMPARE(free.size(), 1);
        QVERIFY(f.talk.Run(Origin::Program, [&] { ranAfter = true; }));
        QVERIFY(ranAfter);
    }

    void neverTwoBoxesAtOnce()
    {
        LinkFixture f;
        f.Open();
        f.dialogs.holdMs = 60;
        // A line error arrives while a routine's message waits for the operator.
        f.dialogs.onAsk = [&](const OperatorDialogs::Message &m) {
            if (m.text == QLatin1String("first")) QTimer::singleShot(10, [&] { f.port.InjectEvent(CommEvent::Overrun); });
        };
        f.guarded.Inform(QStringLiteral("first"));
        QTRY_COMPARE(f.dialogs.Texts(), (QStringList{"first", "Overrun Error"}));
        QCOMPARE(f.dialogs.mostOpen, 1);
        // Its caller went on with the default answer: OK keeps the port open.
        QVERIFY(f.port.PortOpen());
        QCOMPARE(f.dialogs.messages[1].buttons, OperatorDialogs::Buttons::Ok);
        QTRY_VERIFY(!f.guarded.BoxOpen());
    }

    // A device lost in the middle of a synchronisation: one message, nothing reopens
    // the port, no read goes on the wire afterwards.
    void aDeviceLostDuringASynchronisationGivesOneMessage()
    {
        LinkFixture f;
        f.Open();
        f.port.Meter().faults().replyDelayMs = 5;
        int sent = 0;
        QObject::connect(&f.link, &LinkTransport::TransmittedTextChanged, [&] {
            if (++sent == 3) f.port.LoseDeviceMidReply(2);
        });
        f.talk.Run(Origin::Operator, [&] { f.sync.SynchronizeDevice(); });
        QTRY_COMPARE(f.dialogs.messages.size(), 1);
        QTest::qWait(3 * Timing::ReplyTimeoutMs);
        QCOMPARE(f.dialogs.Texts(), QStringList{f.port.ErrorDescription()});
        QCOMPARE(Commands(f.port).size(), 3);
        QVERIFY(!f.port.PortOpen());
        QCOMPARE(f.port.OpenAttempts(), 1);
    }

    // Commands asked for while a routine waits, and then the device is lost: the
    // routine ends with the one message of the loss, what was queued behind it is
    // dropped, and nothing opens the port. A command asked for after the loss is the
    // operator asking again: it tries the port and the operator sees why it failed.
    void aLostDeviceDropsWhatWasQueuedAndTheOperatorReopens()
    {
        LinkFixture f;
        f.Open();
        f.port.Meter().faults().replyDelayMs = 30;
        bool queuedRan = false;
        QTimer::singleShot(10, [&] {
            QVERIFY(!f.talk.Run(Origin::Operator, [&] {
                queuedRan = true;
                (void)f.Read(QStringLiteral("M3002:0101E900"));
            }));
            f.port.LoseDevice();
        });
        f.talk.Run(Origin::Operator, [&] {
            QCOMPARE(f.Read(QStringLiteral("M3002:0101E400")), std::nullopt);
            QVERIFY(f.talk.RoutineGivenUp());
            QCOMPARE(f.Read(QStringLiteral("M3002:0101E900")), std::nullopt);
        });
        QTest::qWait(3 * Timing::ReplyTimeoutMs);
        QVERIFY(!queuedRan);
        QCOMPARE(f.talk.Waiting(), 0);
        QVERIFY(!f.port.PortOpen());
        QCOMPARE(f.port.OpenAttempts(), 1);
        QCOMPARE(f.dialogs.Texts(), QStringList{f.port.ErrorDescription()});
        QCOMPARE(Commands(f.port), QList<QByteArray>{"M3002:0101E400"});

        // No routine of the program's own opens it either.
        f.talk.Run(Origin::Program, [&] { QCOMPARE(f.Read(QStringLiteral("M3002:0101E400")), std::nullopt); });
        QCOMPARE(f.port.OpenAttempts(), 1);

        const QString missing = QStringLiteral("Com1 (/dev/ttyUSB0): No such file or directory");
        f.port.RefuseOpen(missing);
        f.talk.Run(Origin::Operator, [&] { QCOMPARE(f.Read(QStringLiteral("M3002:0101E400")), std::nullopt); });
        QCOMPARE(f.port.OpenAttempts(), 2);
        QCOMPARE(f.dialogs.messages.last().text, missing);
        f.port.AcceptOpen();
        f.talk.Run(Origin::Operator, [&] {
            QCOMPARE(f.Read(QStringLiteral("M3002:0101E400")), std::optional<QString>(QStringLiteral("05")));
        });
    }

    void nothingRunsAfterTheEnd()
    {
        LinkFixture f;
        f.Open();
        f.port.Meter().faults().replyDelayMs = 30;
        bool queuedRan = false;
        QTimer::singleShot(10, [&] {
            f.talk.Run(Origin::Operator, [&] { queuedRan = true; });
            f.link.End();
            f.guarded.End();
        });
        f.talk.Run(Origin::Operator, [&] {
            (void)f.Read(QStringLiteral("M3002:0101E400"));
            (void)f.Read(QStringLiteral("M3002:0101E900")); // after the end: never sent
            f.guarded.Inform(QStringLiteral("not shown"));
        });
        QTest::qWait(30);
        QVERIFY(!queuedRan);
        QVERIFY(!f.talk.Run(Origin::Operator, [&] { queuedRan = true; }));
        QCOMPARE(Commands(f.port), QList<QByteArray>{"M3002:0101E400"});
        QVERIFY(f.dialogs.messages.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestConversation)
#include "tst_conversation.moc"
