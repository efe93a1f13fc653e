// The terminal pane's text rule: the length cut, backspaces and line ends.

#include "monitor/TerminalText.h"

#include <QtTest>

namespace {
const QString BS = QString(QChar(8));
}

class TestTerminalText : public QObject
{
    Q_OBJECT
private slots:
    void received_data();
    void received();
    void longPaneShrinksBeforeTheChunk();
    void everyByteValuePassesOneToOne();
    void aStreamWithoutLineEndsStaysWithinTheTrim();
    void theFilteredTextIsWhatThePaneTakes();
};

void TestTerminalText::received_data()
{
    QTest::addColumn<QString>("pane");
    QTest::addColumn<QString>("chunk");
    QTest::addColumn<QString>("result");
    QTest::newRow("plain") << "xy" << "AB" << "xyAB";
    QTest::newRow("backspace inside the chunk") << "xy" << "AB" + BS + "C" << "xyAC";
    QTest::newRow("two backspaces inside") << "xy" << "ABC" + BS + BS + "D" << "xyAD";
    QTest::newRow("backspaces eat the whole chunk, then one pane character")
        << "xy" << "A" + BS + BS << "x";
    QTest::newRow("leading backspace removes the pane's last character") << "xyz" << BS + "A" << "xyA";
    QTest::newRow("leading backspace alone") << "xyz" << BS << "xy";
    QTest::newRow("two leading backspaces remove only one") << "xyz" << BS + BS + "A" << "xyA";
    QTest::newRow("leading backspace on an empty pane is dropped") << "" << BS + "A" << "A";
    QTest::newRow("CR LF is one line break") << "x" << "a\r\nb" << "xa\r\nb";
    QTest::newRow("lone LF is dropped") << "x" << "a\nb" << "xab";
    QTest::newRow("lone CR is a line break") << "x" << "a\rb" << "xa\r\nb";
    QTest::newRow("LF CR") << "" << "a\n\rb" << "a\r\nb";
    QTest::newRow("two CRs") << "" << "\r\r" << "\r\n\r\n";
    QTest::newRow("empty chunk") << "xy" << "" << "xy";
}

void TestTerminalText::received()
{
    QFETCH(QString, pane);
    QFETCH(QString, chunk);
    QFETCH(QString, result);
    QCOMPARE(TerminalText::Received(pane, chunk), result);
}

void TestTerminalText::longPaneShrinksBeforeTheChunk()
{
    QString pane;
    for (int i = 0; i < 16001; ++i) pane += QChar(u'a' + i % 26);

    const QString grown = TerminalText::Received(pane, QStringLiteral("X"));
    QCOMPARE(grown, pane.right(11905) + u'X');
    // The leading backspace works on the pane as cut.
    QCOMPARE(TerminalText::Received(pane, BS), pane.right(11905).chopped(1));

    // 16000 characters are not more than 16000: no cut.
    const QString full = pane.left(16000);
    QCOMPARE(TerminalText::Received(full, QStringLiteral("X")), full + u'X');
}

// Bytes from the line are characters 0 to 255 (Latin-1); only backspace, line feed
// and carriage return are touched by the rule.
void TestTerminalText::everyByteValuePassesOneToOne()
{
    QString chunk;
    for (int b = 0; b < 256; ++b) chunk += QChar(b);
    const TerminalText::Filtered filtered = TerminalText::Filter(chunk);

    QString expected;
    for (int b = 0; b < 256; ++b) {
        if (b == 8) expected.chop(1);           // takes the character before it (7)
        else if (b == 10) continue;             // dropped
        else if (b == 13) expected += QStringLiteral("\r\n");
        else expected += QChar(b);
    }
    QVERIFY(!filtered.replacesLast);
    QCOMPARE(filtered.text, expected);
    QCOMPARE(filtered.text.size(), 254); // less the backspace, the bell it took and the line feed; plus one after CR
    for (QChar c : filtered.text) QVERIFY(c.unicode() <= 0xFF);
}

// Minutes of text without a line end: the pane never holds more than the limit and
// one chunk, however large the chunks come.
void TestTerminalText::aStreamWithoutLineEndsStaysWithinTheTrim()
{
    QString pane;
    const QString chunk(37, u'x');
    for (int i = 0; i < 5000; ++i) {
        pane = TerminalText::Received(pane, chunk);
        QVERIFY(pane.size() <= TerminalText::MaxPaneLength + chunk.size());
    }
    // A chunk far larger than a cut (the event loop held up for a while) is cut
    // back at the next one.
    pane = TerminalText::Received(pane, QString(30000, u'y'));
    pane = TerminalText::Received(pane, chunk);
    QVERIFY(pane.size() <= TerminalText::MaxPaneLength + chunk.size());
    QVERIFY(pane.endsWith(u'y' + chunk));
}

// The pane's text is what it held (cut, and its last character taken by a leading
// backspace) followed by exactly the filtered text: what the log writes.
void TestTerminalText::theFilteredTextIsWhatThePaneTakes()
{
    const QStringList chunks = {"ab\r", "\ncd", BS + "e\n", "f" + BS + BS + "g", QString(9000, u'z'),
                                BS + BS, "h\r\n", QString(9000, u'w'), "i"};
    QString pane = QStringLiteral("start");
    for (const QString &chunk : chunks) {
        const TerminalText::Filtered filtered = TerminalText::Filter(chunk);
        QString before = pane;
        const TerminalText::Change change = TerminalText::Apply(pane, filtered);
        QVERIFY(before.startsWith(change.cut));
        before.remove(0, change.cut.size());
        QCOMPARE(change.removedLast, filtered.replacesLast && !before.isEmpty());
        if (change.removedLast) {
            QCOMPARE(change.removed, before.back());
            before.chop(1);
        }
        QCOMPARE(pane, before + filtered.text);
    }
}

QTEST_GUILESS_MAIN(TestTerminalText)
#include "tst_terminal_text.moc"
