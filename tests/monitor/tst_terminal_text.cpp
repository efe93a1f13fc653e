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

QTEST_GUILESS_MAIN(TestTerminalText)
#include "tst_terminal_text.moc"
