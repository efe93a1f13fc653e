// The terminal pane widget: received text as shown, the caret, typed keys.

#include "monitor/ui/TerminalPane.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QRandomGenerator>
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
    void theWidgetFollowsFramesOfAnyText();
    void aHiddenPaneCatchesUpWhenShown();
    void typedKeysGoToTheHandler();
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

// Frames of chunks with backspaces, split line ends and cuts at the length limit:
// after each frame the widget shows the pane's text (line breaks for CR LF).
void TestTerminalPane::theWidgetFollowsFramesOfAnyText()
{
    QPlainTextEdit edit;
    TerminalPane pane(&edit);
    QRandomGenerator random(20240601);
    const QString pieces[] = {"ab", "\r", "\n", "\r\n", BS, BS + BS, "xyz" + BS, QString(700, u'q'), "0123456789"};
    for (int frame = 0; frame < 400; ++frame) {
        QList<TerminalText::Filtered> chunks;
        const int count = random.bounded(1, 12);
        for (int i = 0; i < count; ++i) {
            QString chunk;
            for (int p = random.bounded(1, 5); p > 0; --p) chunk += pieces[random.bounded(int(std::size(pieces)))];
            chunks.append(TerminalText::Filter(chunk));
        }
        pane.Show(chunks);
        QCOMPARE(edit.toPlainText(), QString(pane.Text()).remove(u'\r'));
        QVERIFY(pane.Text().size() <= TerminalText::MaxPaneLength + 12 * 4 * 700);
    }
    QVERIFY(edit.textCursor().atEnd());
}

// While the pane is hidden in a shown window (the panel view) the widget is left
// alone; it shows everything once it is shown.
void TestTerminalPane::aHiddenPaneCatchesUpWhenShown()
{
    QWidget window;
    auto *edit = new QPlainTextEdit(&window);
    TerminalPane pane(edit);
    window.show();
    edit->hide();
    pane.ShowReceivedText(QStringLiteral("one\r\n"));
    pane.ShowReceivedText(QStringLiteral("two") + BS + u'O');
    QCOMPARE(edit->toPlainText(), QString());
    QCOMPARE(pane.Text(), QStringLiteral("one\r\ntwO"));
    edit->show();
    QCOMPARE(edit->toPlainText(), QStringLiteral("one\ntwO"));
}

// Keys reach the handler as the line carries them; a key it swallows leaves the
// widget as it was.
void TestTerminalPane::typedKeysGoToTheHandler()
{
    QPlainTextEdit edit;
    TerminalPane pane(&edit);
    QByteArray typed;
    bool swallow = true;
    pane.SetKeyHandler([&](char c) {
        typed += c;
        return swallow;
    });
    QTest::keyClicks(&edit, QStringLiteral("ab"));
    QTest::keyClick(&edit, Qt::Key_Return);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QCOMPARE(typed, QByteArray("ab\r\b"));
    QCOMPARE(edit.toPlainText(), QString());

    swallow = false; // local echo: the widget takes the key as any text box does
    QTest::keyClicks(&edit, QStringLiteral("cd"));
    QCOMPARE(edit.toPlainText(), QStringLiteral("cd"));
    QCOMPARE(typed, QByteArray("ab\r\bcd"));
}

QTEST_MAIN(TestTerminalPane)
#include "tst_terminal_pane.moc"
