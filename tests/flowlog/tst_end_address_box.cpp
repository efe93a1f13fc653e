// The download dialog's end-address box: which keys it takes, the range message and
// the reset to the data log pointer.

#include "ScriptedDialogs.h"
#include "flowlog/EndAddressBox.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
const QString RangeMessage = QStringLiteral("The value of the parameter is out of\r permissible range [200h-7FFFh] Try again!");
}

// Drives the end-address box through its three entry points: Load puts a pointer in as hexadecimal
// text, Changed reports an edited text, and TakeKey answers whether a pressed key may act.
// ScriptedDialogs stands in for the operator and collects the messages and beeps to compare. Load
// comes first in these tests, because the pointer it is given is what the box falls back to when a
// later text is out of range.
class TestEndAddressBox : public QObject
{
    Q_OBJECT

private slots:
    void theLoadShowsThePointer_data()
    {
        QTest::addColumn<int>("pointer");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("messages");
        QTest::newRow("in range") << 0x0400 << "0400" << 0;
        QTest::newRow("three digits get a 0") << 0x0300 << "0300" << 0;
        QTest::newRow("last") << 0x7FFF << "7FFF" << 0;
        // Zero becomes "00", not "0000", and the box shows it although it lies below 200h.
        QTest::newRow("never synchronised: one message") << 0 << "00" << 1;
        QTest::newRow("past the log: one message") << 0x8000 << "8000" << 1;
    }
    void theLoadShowsThePointer()
    {
        QFETCH(int, pointer);
        QFETCH(QString, text);
        QFETCH(int, messages);
        ScriptedDialogs dialogs;
        EndAddressBox box(dialogs);
        box.Load(pointer);
        QCOMPARE(box.Text(), text);
        QCOMPARE(dialogs.Count(RangeMessage), messages);
        // The count doubles as a condition: with no message expected there is no first() to look
        // at.
        if (messages) QCOMPARE(dialogs.messages.first().title, QStringLiteral("System Monitor"));
    }

    void keys_data()
    {
        QTest::addColumn<QString>("box");
        // The key travels through the table as an int and is cast back to the enum in keys().
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("character");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<int>("beeps");
        QTest::addColumn<int>("messages");
        QTest::addColumn<QString>("after");
        using K = EndAddressBox::Key;
        // TakeKey only permits the key. The text stays "7FF" afterwards, because the new character
        // reaches the box through Changed.
        QTest::newRow("digit") << "7FF" << int(K::Character) << "7" << true << 0 << 0 << "7FF";
        QTest::newRow("upper-case letter") << "7FF" << int(K::Character) << "F" << true << 0 << 0 << "7FF";
        QTest::newRow("lower-case letter beeps") << "7FF" << int(K::Character) << "f" << false << 1 << 0 << "7FF";
        QTest::newRow("other character beeps") << "7FF" << int(K::Character) << "G" << false << 1 << 0 << "7FF";
        QTest::newRow("other key beeps") << "0400" << int(K::Other) << "" << false << 1 << 0 << "0400";
        QTest::newRow("backspace passes") << "0400" << int(K::Backspace) << "" << true << 0 << 0 << "0400";
        QTest::newRow("Enter at four, in range: nothing") << "0400" << int(K::Enter) << "" << false << 0 << 0 << "0400";
        QTest::newRow("Enter at three beeps") << "7FF" << int(K::Enter) << "" << false << 1 << 0 << "7FF";
    }
    void keys()
    {
        QFETCH(QString, box);
        QFETCH(int, key);
        QFETCH(QString, character);
        QFETCH(bool, taken);
        QFETCH(int, beeps);
        QFETCH(int, messages);
        QFETCH(QString, after);
        ScriptedDialogs dialogs;
        EndAddressBox address(dialogs);
        address.Load(0x0400);
        address.Changed(box);
        dialogs.messages.clear();
        // Rows without a character pass a null QChar, since an empty string has no element 0 to
        // read.
        QCOMPARE(address.TakeKey(EndAddressBox::Key(key), character.isEmpty() ? QChar() : character[0]), taken);
        QCOMPARE(dialogs.beeps, beeps);
        QCOMPARE(dialogs.messages.size(), messages);
        QCOMPARE(address.Text(), after);
    }

    void aChangeOutOfRangeShowsTheMessageAndPutsThePointerBack_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("kept");
        QTest::newRow("0200") << "0200" << true;
        QTest::newRow("7FFF") << "7FFF" << true;
        // 1FF is one below the lowest address, and 8000 below is one above the highest; both
        // limits themselves are accepted.
        QTest::newRow("1FF") << "1FF" << false;
        QTest::newRow("8000") << "8000" << false;
        QTest::newRow("emptied") << "" << false;
        // The check does not wait for four digits, so a text still being typed is replaced as soon
        // as it falls below 200h.
        QTest::newRow("a single digit") << "7" << false;
    }
    void aChangeOutOfRangeShowsTheMessageAndPutsThePointerBack()
    {
        QFETCH(QString, text);
        QFETCH(bool, kept);
        ScriptedDialogs dialogs;
        EndAddressBox box(dialogs);
        box.Load(0x0400);
        // Connected after Load, so that only what Changed emits is counted.
        QSignalSpy shown(&box, &EndAddressBox::TextShown);
        box.Changed(text);
        QCOMPARE(box.Text(), kept ? text : QStringLiteral("0400"));
        QCOMPARE(dialogs.Count(RangeMessage), kept ? 0 : 1);
        // TextShown goes out only when the pointer is put back; an accepted text is not echoed.
        QCOMPARE(shown.size(), kept ? 0 : 1);
    }

    void aKeyIntoAnAddressOutOfRangeIsRefused()
    {
        ScriptedDialogs dialogs;
        EndAddressBox box(dialogs);
        box.Load(0); // the pointer itself is out of range and stays in the box
        // Drops the message Load gave for the pointer, leaving only the one for the key.
        dialogs.messages.clear();
        QVERIFY(!box.TakeKey(EndAddressBox::Key::Character, u'4'));
        QCOMPARE(dialogs.Texts(), QStringList{RangeMessage});
        QCOMPARE(box.Text(), QStringLiteral("00"));
    }

    void enterOnAnAddressOutOfRangeResets()
    {
        ScriptedDialogs dialogs;
        EndAddressBox box(dialogs);
        box.Load(0x8000);
        dialogs.messages.clear();
        QSignalSpy shown(&box, &EndAddressBox::TextShown);
        // The reset puts back 8000, itself out of range. It still emits TextShown once and gives
        // one message, so the restored text does not set off a second round.
        QVERIFY(!box.TakeKey(EndAddressBox::Key::Enter));
        QCOMPARE(dialogs.Texts(), QStringList{RangeMessage});
        QCOMPARE(shown.size(), 1);
        QCOMPARE(box.Text(), QStringLiteral("8000"));
    }
};

QTEST_GUILESS_MAIN(TestEndAddressBox)
#include "tst_end_address_box.moc"
