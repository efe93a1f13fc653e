// The terminal pane's text filter: the length cut, backspaces and line ends, as text
// and as shown in the pane widget.

#include "monitor/TerminalPane.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QtTest>

namespace {
// Kept as a QString so that "AB" + BS + "C" joins as strings; two bare literals cannot be added
// with +.
const QString BS = QString(QChar(8));
}

class TestTerminalPane : public QObject
{
    Q_OBJECT
private slots:
    void received_data();
    void received();
    void longPaneShrinksBeforeTheChunk();
    void shownInThePane_data();
    void shownInThePane();
    void caretStaysAtTheEnd();
    void typedTextKept();
};

// Each row gives the pane before, the arriving chunk and the pane after. Backspaces first eat what
// the same chunk brought: "ABC", two backspaces and "D" leave "AD", so "xy" becomes "xyAD".
void TestTerminalPane::received_data()
{
    QTest::addColumn<QString>("pane");
    QTest::addColumn<QString>("chunk");
    QTest::addColumn<QString>("result");
    QTest::newRow("plain") << "xy" << "AB" << "xyAB";
    QTest::newRow("backspace inside the chunk") << "xy" << "AB" + BS + "C" << "xyAC";
    QTest::newRow("two backspaces inside") << "xy" << "ABC" + BS + BS + "D" << "xyAD";
    // The first backspace takes the A and the second, with nothing left of the chunk, takes the y
    // from the pane.
    QTest::newRow("backspaces eat the whole chunk, then one pane character")
        << "xy" << "A" + BS + BS << "x";
    QTest::newRow("leading backspace removes the pane's last character") << "xyz" << BS + "A" << "xyA";
    QTest::newRow("leading backspace alone") << "xyz" << BS << "xy";
    QTest::newRow("two leading backspaces remove only one") << "xyz" << BS + BS + "A" << "xyA";
    QTest::newRow("leading backspace on an empty pane is dropped") << "" << BS + "A" << "A";
    QTest::newRow("CR LF is one line break") << "x" << "a\r\nb" << "xa\r\nb";
    // Only CR makes a break, written to the pane as CR LF. An LF adds nothing by itself, which is
    // why LF CR below gives one break and two CRs give two.
    QTest::newRow("lone LF is dropped") << "x" << "a\nb" << "xab";
    QTest::newRow("lone CR is a line break") << "x" << "a\rb" << "xa\r\nb";
    QTest::newRow("LF CR") << "" << "a\n\rb" << "a\r\nb";
    QTest::newRow("two CRs") << "" << "\r\r" << "\r\n\r\n";
    QTest::newRow("empty chunk") << "xy" << "" << "xy";
}

void TestTerminalPane::received()
{
    QFETCH(QString, pane);
    QFETCH(QString, chunk);
    QFETCH(QString, result);
    QCOMPARE(TerminalPane::Received(pane, chunk), result);
}

void TestTerminalPane::longPaneShrinksBeforeTheChunk()
{
    // The repeating alphabet makes a cut that is off by a character show up as different text. The
    // length is one more than the 16000 that is still left whole.
    QString pane;
    for (int i = 0; i < 16001; ++i) pane += QChar(u'a' + i % 26);

    // The cut drops the first 4096 characters (16001 - 11905) and X is added afterwards, so the
    // result has 11906.
    const QString grown = TerminalPane::Received(pane, QStringLiteral("X"));
    QCOMPARE(grown, pane.right(11905) + u'X');
    // The leading backspace works on the pane as cut.
    QCOMPARE(TerminalPane::Received(pane, BS), pane.right(11905).chopped(1));

    // 16000 characters are not more than 16000: no cut.
    const QString full = pane.left(16000);
    // The result is 16001 long and stays so: the length is tested before the chunk is added, not
    // after.
    QCOMPARE(TerminalPane::Received(full, QStringLiteral("X")), full + u'X');
}

// The widget separates lines with a single LF while Text() gives CR LF, hence two expected columns
// for the same content.
void TestTerminalPane::shownInThePane_data()
{
    QTest::addColumn<QStringList>("chunks");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("text");
    QTest::newRow("backspace") << QStringList{"AB" + BS + "C"} << "AC" << "AC";
    QTest::newRow("leading backspace") << QStringList{"xyz", BS} << "xy" << "xy";
    QTest::newRow("leading backspace on an empty pane") << QStringList{BS} << "" << "";
    QTest::newRow("CR LF") << QStringList{"a\r\nb"} << "a\nb" << "a\r\nb";
    // The CR breaks the line as soon as it arrives, so the LF opening the next chunk must not add
    // a second break.
    QTest::newRow("CR and LF in two chunks") << QStringList{"a\r", "\nb"} << "a\nb" << "a\r\nb";
    QTest::newRow("lone LF") << QStringList{"a\nb"} << "ab" << "ab";
    QTest::newRow("lone CR") << QStringList{"a\rb"} << "a\nb" << "a\r\nb";
}

void TestTerminalPane::shownInThePane()
{
    QFETCH(QStringList, chunks);
    QFETCH(QString, shown);
    QFETCH(QString, text);
    QPlainTextEdit edit;
    TerminalPane pane(&edit);
    for (const QString &chunk : chunks) pane.ShowReceivedText(chunk);
    QCOMPARE(edit.toPlainText(), shown);
    QCOMPARE(pane.Text(), text);
    // An empty document already has one block and each break adds one: "a\nb" needs two.
    QCOMPARE(edit.blockCount(), int(shown.count(u'\n')) + 1);
}

void TestTerminalPane::caretStaysAtTheEnd()
{
    QPlainTextEdit edit;
    TerminalPane pane(&edit);
    pane.ShowReceivedText(QStringLiteral("first\r"));
    // textCursor() returns a copy, so the move has no effect on the widget until setTextCursor().
    QTextCursor start = edit.textCursor();
    start.movePosition(QTextCursor::Start);
    edit.setTextCursor(start);
    pane.ShowReceivedText(QStringLiteral("second"));
    QCOMPARE(edit.toPlainText(), QStringLiteral("first\nsecond"));
    QVERIFY(edit.textCursor().atEnd());
}

// With local echo (or a closed port) keys go into the pane as in any text box; the
// text that arrives afterwards is added to what the pane shows, typed keys included.
void TestTerminalPane::typedTextKept()
{
    QPlainTextEdit edit;
    TerminalPane pane(&edit);
    pane.ShowReceivedText(QStringLiteral("ready\r\n"));
    QTest::keyClicks(&edit, QStringLiteral("ab"));
    QCOMPARE(edit.toPlainText(), QStringLiteral("ready\nab"));

    pane.ShowReceivedText(QStringLiteral("AB"));
    QCOMPARE(edit.toPlainText(), QStringLiteral("ready\nabAB"));
    QCOMPARE(pane.Text(), QStringLiteral("ready\r\nabAB"));
    // The backspace removes the B received just before, so "abAB" becomes "abA" and the typed "ab"
    // stays.
    pane.ShowReceivedText(BS);
    QCOMPARE(edit.toPlainText(), QStringLiteral("ready\nabA"));
}

QTEST_MAIN(TestTerminalPane)
#include "tst_terminal_pane.moc"
