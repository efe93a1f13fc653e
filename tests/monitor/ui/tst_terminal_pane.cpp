// The terminal pane widget: received text as shown, the caret, typed keys.

#include "monitor/ui/TerminalPane.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QtTest>

namespace {
const QString BS = QString(QChar(8));
}

class TestTerminalPane : public QObject
{
    Q_OBJECT
private slots:
    void shownInThePane_data();
    void shownInThePane();
    void caretStaysAtTheEnd();
    void typedTextKept();
};

void TestTerminalPane::shownInThePane_data()
{
    QTest::addColumn<QStringList>("chunks");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("text");
    QTest::newRow("backspace") << QStringList{"AB" + BS + "C"} << "AC" << "AC";
    QTest::newRow("leading backspace") << QStringList{"xyz", BS} << "xy" << "xy";
    QTest::newRow("leading backspace on an empty pane") << QStringList{BS} << "" << "";
    QTest::newRow("CR LF") << QStringList{"a\r\nb"} << "a\nb" << "a\r\nb";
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
    QCOMPARE(edit.blockCount(), int(shown.count(u'\n')) + 1);
}

void TestTerminalPane::caretStaysAtTheEnd()
{
    QPlainTextEdit edit;
    TerminalPane pane(&edit);
    pane.ShowReceivedText(QStringLiteral("first\r"));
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
    pane.ShowReceivedText(BS);
    QCOMPARE(edit.toPlainText(), QStringLiteral("ready\nabA"));
}

QTEST_MAIN(TestTerminalPane)
#include "tst_terminal_pane.moc"
