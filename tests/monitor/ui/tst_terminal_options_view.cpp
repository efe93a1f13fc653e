// The terminal pane's display options as drawn: received text in the pane's own
// colours, sent commands and time stamps each in a colour of their own, every piece
// with its background set beside its foreground so none fades into the pane on a
// light or a dark face; keys typed into the view reach the pane underneath.

#include "monitor/ui/TerminalOptionsView.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QtTest>

namespace {
struct Run
{
    QString text;
    QTextCharFormat format;
};

QList<Run> Runs(const QPlainTextEdit *view)
{
    QList<Run> runs;
    for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (!it.fragment().text().isEmpty()) runs.append({it.fragment().text(), it.fragment().charFormat()});
    return runs;
}

int Lightness(const QBrush &brush) { return brush.color().lightness(); }
} // namespace

class TestTerminalOptionsView : public QObject
{
    Q_OBJECT
private slots:
    void eachKindInItsOwnReadableColour_data()
    {
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("base");
        QTest::newRow("the window's pane: blue on white") << QColor(Qt::blue) << QColor(Qt::white);
        QTest::newRow("a dark pane") << QColor(0xe8, 0xe8, 0xe8) << QColor(0x2a, 0x2a, 0x2a);
    }
    void eachKindInItsOwnReadableColour()
    {
        QFETCH(QColor, text);
        QFETCH(QColor, base);
        QPlainTextEdit pane;
        QPalette palette = pane.palette();
        palette.setColor(QPalette::Text, text);
        palette.setColor(QPalette::Base, base);
        pane.setPalette(palette);
        TerminalOptionsView view(&pane);
        view.SetOptions({true, true, false});
        view.Received(QStringLiteral("partial"));
        view.SentCommand(QStringLiteral("M3002:0101E900"));
        view.Received(QStringLiteral("1E\r\n"));
        view.Flush();

        QColor received, sent, stamp;
        for (const Run &run : Runs(view.View())) {
            QVERIFY2(run.format.hasProperty(QTextFormat::BackgroundBrush), qPrintable(run.text));
            QCOMPARE(run.format.background().color(), base);
            QVERIFY2(qAbs(Lightness(run.format.foreground()) - Lightness(run.format.background())) >= 80,
                     qPrintable(run.text));
            QColor &kind = run.text.startsWith(u'[') ? stamp : run.text.startsWith(u'>') ? sent : received;
            kind = run.format.foreground().color();
        }
        QCOMPARE(received, text);
        QVERIFY(sent.isValid() && stamp.isValid());
        QVERIFY(sent != received && stamp != received && sent != stamp);
        QVERIFY(view.View()->toPlainText().contains(QStringLiteral("> M3002:0101E900\n")));
    }

    // The view lies over the pane while an option is on; typing stays the pane's.
    void typingReachesThePane()
    {
        QPlainTextEdit pane;
        pane.resize(300, 200);
        pane.show();
        TerminalOptionsView view(&pane);
        view.SetOptions({false, false, true});
        QVERIFY(view.View()->isVisible());
        QCOMPARE(view.View()->geometry(), pane.rect());
        QTest::keyClicks(view.View(), QStringLiteral("ab"));
        QCOMPARE(pane.toPlainText(), QStringLiteral("ab"));
        QVERIFY(view.View()->toPlainText().isEmpty());
        view.SetOptions({});
        QVERIFY(view.View()->isHidden());
    }

    // Switching an option shows again, the new way, what the pane already holds: the
    // traffic from before (options off), and the view goes on from there.
    void switchingAnOptionShowsWhatIsThereAnew()
    {
        QPlainTextEdit pane;
        TerminalOptionsView view(&pane);
        view.Received(QStringLiteral("AB\r\n"));
        view.SentCommand(QStringLiteral("M30"));
        view.Received(QStringLiteral("C"));
        view.SetOptions({false, false, true});
        QCOMPARE(view.View()->toPlainText(), QStringLiteral("41 42 0D\n0A 43 "));
        view.SetOptions({false, true, false});
        QCOMPARE(view.View()->toPlainText(), QStringLiteral("AB\n> M30\nC"));
        view.SetOptions({true, false, false});
        const QStringList lines = view.View()->toPlainText().split(u'\n');
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].startsWith(u'[') && lines[0].endsWith(QStringLiteral("] AB")), qPrintable(lines[0]));
        QVERIFY2(lines[1].endsWith(QStringLiteral("] C")), qPrintable(lines[1]));
        view.Received(QStringLiteral("D\r"));
        view.Flush(); // the pane's frame
        QVERIFY(view.View()->toPlainText().endsWith(QStringLiteral("] CD\n")));
        view.SetOptions({false, false, false});
        QVERIFY(view.View()->isHidden());
    }

    // Received chunks reach the view a frame at a time; a sent command shows at once, after the text received before it.
    void receivedTextWaitsForTheFrame()
    {
        QPlainTextEdit pane;
        TerminalOptionsView view(&pane);
        view.SetOptions({true, true, false});
        view.Received(QStringLiteral("ab"));
        view.Received(QStringLiteral("c\r\n"));
        QVERIFY(view.View()->toPlainText().isEmpty());
        view.Flush();
        const QString framed = view.View()->toPlainText();
        QVERIFY2(framed.startsWith(u'[') && framed.endsWith(QStringLiteral("] abc\n")), qPrintable(framed));
        QCOMPARE(framed.count(u'['), 1); // one line, one stamp, however many chunks

        view.Received(QStringLiteral("x"));
        view.SentCommand(QStringLiteral("M3002:0101E900"));
        const QStringList lines = view.View()->toPlainText().split(u'\n');
        QCOMPARE(lines.size(), 4); // abc, x, the command, and the empty line after it
        QVERIFY(lines[1].endsWith(QStringLiteral("] x")));
        QVERIFY(lines[2].endsWith(QStringLiteral("] > M3002:0101E900")));
    }
};

QTEST_MAIN(TestTerminalOptionsView)
#include "tst_terminal_options_view.moc"
