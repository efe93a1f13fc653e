// Verified memory writes: the wire form, each failure with its message, and the poll
// timer around the operation.

#include "LinkFixture.h"

#include <QtTest>

// Runs WriteRamData against a simulated meter and checks the returned text, the bytes that left
// the port and the messages shown to the operator. Each test builds its own LinkFixture, so meter
// memory, written bytes and messages do not carry over from one test to the next. A verified write
// returns the data read back; a failed one returns an empty string and shows one message. Faults
// are set on the meter before the write is called.
class TestMemoryAccess : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init before each test function and again before each data row, so the
    // shortened waits hold throughout.
    void init() { ShortenIntervals(); }

    void aVerifiedWriteSendsTheWriteThenTheReadBack()
    {
        LinkFixture f;
        f.Open();
        QCOMPARE(f.memory.WriteRamData(QStringLiteral("02"), QStringLiteral("0134"), QStringLiteral("012C")),
                 QStringLiteral("012C"));
        // The write carries count 02, address 0134, 00 and the data, then 0x1A and CR. The
        // read-back repeats count and address and ends in 0x1A alone.
        QCOMPARE(f.port.Written(), QByteArray("M3000:02013400012C\x1A\rM3002:02013400\x1A"));
        QCOMPARE(f.port.Meter().Value(0x0134, 2), 300u);
        QCOMPARE(f.link.TransmittedText(), QStringLiteral("M3002:02013400"));
        QVERIFY(f.dialogs.messages.isEmpty());
    }

    void shorterDataIsWrittenAsItIsAndReadBackByItsLength()
    {
        LinkFixture f;
        f.Open();
        QCOMPARE(f.memory.WriteRamData(QStringLiteral("04"), QStringLiteral("0170"), QStringLiteral("0F4240")),
                 QStringLiteral("0F4240"));
        // The write keeps the caller's count 04, but the read-back asks for 03, since 0F4240 is
        // six hex digits, or three bytes.
        QCOMPARE(f.port.Written(), QByteArray("M3000:040170000F4240\x1A\rM3002:03017000\x1A"));
    }

    void failures_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("data");
        QTest::addColumn<int>("fault"); // 0 none, 1 silent read-back, 2 wrong read-back
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("sent");
        // Five bytes against a count of 04 are refused before anything reaches the port, so sent
        // is false.
        QTest::newRow("data longer than the count") << "04" << "0102030405" << 0
                                                    << "Data string does not \r match length field!" << false;
        QTest::newRow("no read-back") << "02" << "012C" << 1
                                      << "Communication ERROR. Can not verify\r data in RAM" << true;
        QTest::newRow("different read-back") << "02" << "012C" << 2
                                             << "Verify data is failed!\r data recieved: 012D" << true;
    }
    void failures()
    {
        QFETCH(QString, count);
        QFETCH(QString, data);
        QFETCH(int, fault);
        QFETCH(QString, message);
        QFETCH(bool, sent);
        LinkFixture f;
        f.Open();
        if (fault == 1) f.port.Meter().faults().silentAfter = 0;
        if (fault == 2) f.port.Meter().faults().wrongReadback = true;
        QCOMPARE(f.memory.WriteRamData(count, QStringLiteral("0134"), data), QString());
        QCOMPARE(f.dialogs.Count(message), 1);
        const OperatorDialogs::Message &shown = f.dialogs.messages.last();
        QCOMPARE(shown.title, QStringLiteral("System Monitor"));
        QCOMPARE(shown.icon, OperatorDialogs::Icon::Information);
        QCOMPARE(!f.port.Writes().isEmpty(), sent);
    }

    void theReadBackIsComparedCaseSensitively()
    {
        LinkFixture f;
        f.Open();
        f.port.Meter().faults().silentAfter = 1; // answers nothing after the write
        // The meter is silent for the read-back, so this timer supplies it in lower case. It must
        // fire while WriteRamData is still waiting, hence the delay past the settle pause.
        QTimer::singleShot(Timing::SettlePauseMs + 30, [&] { f.port.InjectText(QByteArrayLiteral(":012c\n")); });
        QCOMPARE(f.memory.WriteRamData(QStringLiteral("02"), QStringLiteral("0134"), QStringLiteral("012C")),
                 QString());
        QCOMPARE(f.dialogs.Count(QStringLiteral("Verify data is failed!\r data recieved: 012c")), 1);
    }

    void aClosedPortThatCannotOpenSendsNothing()
    {
        LinkFixture f;
        f.port.RefuseOpen();
        QCOMPARE(f.memory.WriteRamData(QStringLiteral("01"), QStringLiteral("01E9"), QStringLiteral("1E")), QString());
        QVERIFY(f.port.Writes().isEmpty());
        QCOMPARE(f.dialogs.messages.size(), 1);
        QCOMPARE(f.dialogs.messages[0].icon, OperatorDialogs::Icon::Exclamation);
    }
};

QTEST_GUILESS_MAIN(TestMemoryAccess)
#include "tst_memory_access.moc"
