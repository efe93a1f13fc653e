// The memory write panel's rules: the key filter, Enter, the three checks in order,
// and the verified write with what it leaves in the boxes.

#include "CalibrationFixture.h"
#include "program/ServiceAccessCode.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
// The tests compare the message boxes' texts whole, so each constant repeats its text to the
// letter, with the carriage return that breaks the line.
const QString CountMessage = QStringLiteral("The number of the bytes to be sent\r is not correct! Try again!");
const QString AddressMessage =
    QStringLiteral("The destination address of the data to be sent\r is not correct! Try again!");
const QString DataMessage = QStringLiteral("The data field\r is not correct! Try again!");
// The bytes read back follow this text in the box, so the tests compare the beginning alone.
const QString NotVerified = QStringLiteral("Verify data is failed!\r data recieved: ");

using Box = MemoryWrite::Box;

// A memory write panel already opened through the back door, in front of a synchronised meter. The
// members are built in the order they are declared, and core takes parts of c, a prompt that
// points back into c, and hash, so both must stand before it.
struct Panel
{
    Panel()
    {
        // The entry must be in the list before BackDoor asks for it: the scripted prompt treats an
        // empty list as Cancel, and the panel would stay closed.
        c.entries = {QStringLiteral("48315")};
        core.BackDoor();
        // What opening left in the messages and on the wire is dropped, so a test counts what its
        // own steps cause.
        c.Clear();
    }
    CalibrationFixture c;
    QString hash = ServiceAccessCode::DefaultHash();
    MemoryWrite core{c.f.memory, c.f.talk, c.f.guarded, c.Prompt(), hash};
};
} // namespace

// The test table and QFETCH carry the optional box as a Qt meta-type. The macro specializes a Qt
// template, so it stands outside the unnamed namespace.
Q_DECLARE_METATYPE(std::optional<MemoryWrite::Box>)

class TestMemoryWrite : public QObject
{
    Q_OBJECT
private slots:
    void init() { ShortenIntervals(); }

    void keyFilter()
    {
        for (QChar c : QStringLiteral("0123456789ABCDEF")) QVERIFY2(MemoryWrite::TakesCharacter(c), qPrintable(QString(c)));
        // The characters from the colon to the at sign lie between 9 and A in the character table,
        // and G follows F, so a plain range test from 0 to F would wrongly take the first group.
        // Lower-case digits are refused, not turned into capitals.
        for (QChar c : QStringLiteral("abcdefG:;<=>?@ -.xZ\t")) QVERIFY2(!MemoryWrite::TakesCharacter(c), qPrintable(QString(c)));
    }

    // An empty optional means that Enter leaves the focus where it is. A count needs two digits
    // and an address four.
    void enterMovesOnlyWhenComplete_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<MemoryWrite::Box>>("next");
        QTest::newRow("count of one digit") << int(Box::NumByte) << "0" << std::optional<Box>();
        QTest::newRow("count complete") << int(Box::NumByte) << "02" << std::optional<Box>(Box::SAddress);
        QTest::newRow("address of three") << int(Box::SAddress) << "012" << std::optional<Box>();
        QTest::newRow("address complete") << int(Box::SAddress) << "0120" << std::optional<Box>(Box::WData);
        QTest::newRow("data of one") << int(Box::WData) << "A" << std::optional<Box>();
        QTest::newRow("data of two") << int(Box::WData) << "AB" << std::optional<Box>(Box::WriteButton);
        // Five characters are no whole number of bytes, yet Enter moves on: it asks for at least
        // one byte, and the odd length is left for Check to refuse.
        QTest::newRow("data of five") << int(Box::WData) << "ABCDE" << std::optional<Box>(Box::WriteButton);
    }
    void enterMovesOnlyWhenComplete()
    {
        QFETCH(int, box);
        QFETCH(QString, text);
        QFETCH(std::optional<MemoryWrite::Box>, next);
        QCOMPARE(MemoryWrite::NextOnEnter(static_cast<Box>(box), text), next);
    }

    // The checks in order: the first that fails names its box; nothing else counts.
    void checks_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("box");
        // The largest count, FF, is 255 bytes, and at two characters a byte that makes 510. The
        // next rows miss it by one byte on either side, 508 and 512.
        const QString full(510, u'A');
        QTest::newRow("FF with 510 characters") << "FF" << "0200" << full << QString() << -1;
        QTest::newRow("FF with 508") << "FF" << "0200" << full.left(508) << DataMessage << int(Box::WData);
        QTest::newRow("FF with 512") << "FF" << "0200" << full + "AA" << DataMessage << int(Box::WData);
        QTest::newRow("7FFF accepted") << "01" << "7FFF" << "12" << QString() << -1;
        QTest::newRow("8000 refused") << "01" << "8000" << "12" << AddressMessage << int(Box::SAddress);
        QTest::newRow("FFFF refused") << "01" << "FFFF" << "12" << AddressMessage << int(Box::SAddress);
        // The range is checked for the last byte too: 7FFF + 2 - 1 = 8000 is past the end, while
        // 7FFE + 2 - 1 = 7FFF in the next row still fits.
        QTest::newRow("last byte past 7FFF") << "02" << "7FFF" << "1234" << AddressMessage << int(Box::SAddress);
        QTest::newRow("last byte at 7FFF") << "02" << "7FFE" << "1234" << QString() << -1;
        QTest::newRow("short address") << "01" << "120" << "12" << AddressMessage << int(Box::SAddress);
        // Zero bytes and empty data agree with each other and the address is good, so nothing but
        // the rule against a zero count can refuse this row.
        QTest::newRow("count 00") << "00" << "0120" << "" << CountMessage << int(Box::NumByte);
        QTest::newRow("count of one digit") << "1" << "0120" << "12" << CountMessage << int(Box::NumByte);
        QTest::newRow("count before address") << "1" << "9" << "" << CountMessage << int(Box::NumByte);
        // Both the address and the data are wrong here, and the address is the one reported.
        QTest::newRow("address before data") << "02" << "8000" << "1" << AddressMessage << int(Box::SAddress);
        QTest::newRow("odd data") << "02" << "0120" << "123" << DataMessage << int(Box::WData);
    }
    void checks()
    {
        QFETCH(QString, count);
        QFETCH(QString, address);
        QFETCH(QString, data);
        QFETCH(QString, message);
        QFETCH(int, box);
        const auto refusal = MemoryWrite::Check(count, address, data);
        QCOMPARE(refusal.has_value(), !message.isEmpty());
        // An accepted row has no refusal to look into; its -1 in the box column is never compared.
        if (!refusal) return;
        QCOMPARE(refusal->message, message);
        QCOMPARE(int(refusal->box), box);
    }

    // A refused check shows its message, puts the focus into its box and sends nothing.
    void refusedWriteSendsNothing()
    {
        Panel p;
        // The spies are made after the panel has opened, so they miss any signal sent on the way
        // there.
        QSignalSpy focus(&p.core, &MemoryWrite::Focus);
        QSignalSpy cleared(&p.core, &MemoryWrite::Cleared);
        p.core.Write(QStringLiteral("00"), QStringLiteral("0120"), QString());
        QCOMPARE(p.c.f.dialogs.Texts(), QStringList{CountMessage});
        QCOMPARE(p.c.f.dialogs.messages.first().title, QStringLiteral("System Monitor"));
        QCOMPARE(p.c.f.dialogs.messages.first().icon, OperatorDialogs::Icon::Information);
        QCOMPARE(focus.size(), 1);
        QCOMPARE(focus.first().first().value<MemoryWrite::Box>(), Box::NumByte);
        QCOMPARE(cleared.size(), 0);
        QVERIFY(p.c.Commands().isEmpty());
    }

    void confirmedWriteClearsTheBoxes()
    {
        Panel p;
        QSignalSpy focus(&p.core, &MemoryWrite::Focus);
        QSignalSpy cleared(&p.core, &MemoryWrite::Cleared);
        // The two bytes go to 7FFE and 7FFF, the last addresses a write may reach. The write
        // carries count, address, 00 and data; the read-back repeats the same header under M3002.
        p.core.Write(QStringLiteral("02"), QStringLiteral("7FFE"), QStringLiteral("BEEF"));
        QCOMPARE(p.c.Commands(), QStringList({"M3000:027FFE00BEEF", "M3002:027FFE00"}));
        QCOMPARE(p.c.f.port.Meter().Value(0x7FFE, 2), 0xBEEFu);
        QVERIFY(p.c.f.dialogs.messages.isEmpty());
        QCOMPARE(cleared.size(), 1);
        // The last focus signal decides where the operator ends up: back in the count box, ready
        // for the next write.
        QCOMPARE(focus.last().first().value<MemoryWrite::Box>(), Box::NumByte);
    }

    void refusedReadBackKeepsTheBoxes()
    {
        Panel p;
        // The fault is switched on after the set-up, so the synchronisation was still answered
        // correctly and just the read-back of this write differs.
        p.c.f.port.Meter().faults().wrongReadback = true;
        QSignalSpy cleared(&p.core, &MemoryWrite::Cleared);
        QSignalSpy focus(&p.core, &MemoryWrite::Focus);
        p.core.Write(QStringLiteral("01"), QStringLiteral("0300"), QStringLiteral("5A"));
        QCOMPARE(p.c.f.dialogs.messages.size(), 1);
        QVERIFY(p.c.f.dialogs.Texts().first().startsWith(NotVerified));
        QCOMPARE(cleared.size(), 0);
        QCOMPARE(focus.size(), 0);
    }

    // The back door shows the panel only for the code; Cancel hides it again, and a
    // write that waited for its turn does not run once the panel is left.
    void backDoorAndCancel()
    {
        // Panel would already be granted access by its constructor, so the parts are put together
        // here and the panel starts closed.
        CalibrationFixture c;
        const QString hash = ServiceAccessCode::DefaultHash();
        MemoryWrite core{c.f.memory, c.f.talk, c.f.guarded, c.Prompt(), hash};
        QSignalSpy shown(&core, &MemoryWrite::Shown);
        // The three entries serve the three BackDoor calls in turn. The first has a trailing
        // blank, which is not trimmed away, so it is refused with a message.
        c.entries = {QStringLiteral("48315 "), std::nullopt, QStringLiteral("48315")};
        core.BackDoor();
        QVERIFY(!core.Granted());
        QCOMPARE(c.f.dialogs.Texts(), QStringList{ServiceAccess::BackDoorRefusal()});
        core.BackDoor();
        QVERIFY(!core.Granted());
        QCOMPARE(c.f.dialogs.messages.size(), 1); // Cancel says nothing
        core.BackDoor();
        QVERIFY(core.Granted());
        QCOMPARE(shown.last().first().toBool(), true);

        // A write asked for while a routine talks to the meter waits; Cancel meanwhile.
        c.f.talk.Run(Conversation::Origin::Operator, [&] {
            // The routine around this lambda still holds the conversation, so Write can do no more
            // than queue. Cancel then takes the access away before the queued write gets its turn.
            core.Write(QStringLiteral("01"), QStringLiteral("0300"), QStringLiteral("5A"));
            core.Cancel();
        });
        // The event loop runs for a while so that a write still queued would have its chance to go
        // out; without the wait the check below could pass too early.
        QTest::qWait(20);
        QVERIFY(!core.Granted());
        QCOMPARE(shown.last().first().toBool(), false);
        QVERIFY(c.Writes().isEmpty());
    }
};

QTEST_MAIN(TestMemoryWrite)
#include "tst_memory_write.moc"
