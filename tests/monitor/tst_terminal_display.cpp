// The terminal pane's display options: stamps at the start of each received line,
// sent text on its own lines or where it was typed, the hex view, and nothing added
// while they are off.

#include "monitor/TerminalDisplay.h"

#include <QtTest>

namespace {
using Kind = TerminalDisplay::Piece::Kind;
using Pieces = QList<TerminalDisplay::Piece>;
const QTime T(9, 8, 7, 6);
// The trailing space belongs to the stamp: received() compares a piece's whole text with this
// string. The zeros check the padding, as 9, 8, 7 and 6 ms come out as 09, 08, 07 and 006.
const QString Stamp = QStringLiteral("[09:08:07.006] ");

// The options are filled by position and all three are bool, so a swapped pair would still
// compile.
TerminalDisplay With(bool stamps, bool sent, bool hex)
{
    TerminalDisplay display;
    display.SetOptions({stamps, sent, hex});
    return display;
}
} // namespace

Q_DECLARE_METATYPE(TerminalDisplay::Piece)

class TestTerminalDisplay : public QObject
{
    Q_OBJECT
private slots:
    // The chunks of a row go one after another into the same display, so a row with two chunks
    // also tests what is remembered between calls.
    void received_data()
    {
        QTest::addColumn<bool>("stamps");
        QTest::addColumn<bool>("hex");
        QTest::addColumn<QStringList>("chunks");
        QTest::addColumn<QString>("shown"); // every piece's text, in order
        QTest::newRow("plain: CR LF is one line end") << false << false << QStringList{"AB\r\nC"} << "AB\nC";
        QTest::newRow("a lone CR ends a line") << false << false << QStringList{"A\rB"} << "A\nB";
        // The CR has already ended the line, so the LF opening the next chunk must add nothing;
        // otherwise the result would be "A\n\nB".
        QTest::newRow("CR and LF in two chunks") << false << false << QStringList{"A\r", "\nB"} << "A\nB";
        // A backspace is shown here, not applied: the A before it stays.
        QTest::newRow("control characters show as hex") << false << false << QStringList{"A\x08\x1a"} << "A<08><1A>";
        // The second chunk carries on the line begun by "C", so "D" gets no stamp of its own.
        QTest::newRow("a stamp at each line's start") << true << false << QStringList{"AB\r\nC", "D\r\n"}
                                                       << Stamp + "AB\n" + Stamp + "CD\n";
        // The next stamp waits for the next line's first character, so the text ends at the line
        // break.
        QTest::newRow("no stamp for a line not started yet") << true << false << QStringList{"A\r\n"} << Stamp + "A\n";
        // In hex the LF is not swallowed after a CR: the line breaks after 0D, and 0A opens the
        // next one.
        QTest::newRow("hex: two digits a character, a line a CR") << false << true << QStringList{"M3\r\n:"}
                                                                   << "4D 33 0D\n0A 3A ";
        QTest::newRow("hex with stamps") << true << true << QStringList{"1\r", "2"} << Stamp + "31 0D\n" + Stamp + "32 ";
        QTest::newRow("Latin-1 above 127 in hex") << false << true << QStringList{QString(QChar(0xE9))} << "E9 ";
    }
    void received()
    {
        QFETCH(bool, stamps);
        QFETCH(bool, hex);
        QFETCH(QStringList, chunks);
        QFETCH(QString, shown);
        TerminalDisplay display = With(stamps, false, hex);
        QString text;
        for (const QString &chunk : chunks)
            for (const TerminalDisplay::Piece &piece : display.Received(chunk, T)) {
                // This holds both ways: a piece of kind Stamp carries the stamp and nothing else,
                // and the stamp's text never comes as Received.
                QVERIFY(piece.kind == (piece.text == Stamp ? Kind::Stamp : Kind::Received));
                text += piece.text;
            }
        QCOMPARE(text, shown);
    }

    // A command stands on a line of its own, after an unfinished received line too.
    void sentCommandsOnTheirOwnLines()
    {
        TerminalDisplay display = With(true, true, false);
        QCOMPARE(display.Received(QStringLiteral("partial"), T),
                 (Pieces{{Kind::Stamp, Stamp}, {Kind::Received, QStringLiteral("partial")}}));
        // The break that closes "partial" is a Received piece ahead of the stamp, while the "> "
        // and the final line end are part of the Sent piece.
        QCOMPARE(display.SentCommand(QStringLiteral("M3002:0101E900"), T),
                 (Pieces{{Kind::Received, QStringLiteral("\n")}, {Kind::Stamp, Stamp},
                         {Kind::Sent, QStringLiteral("> M3002:0101E900\n")}}));
        // The command ended its own line, so the reply starts with a stamp and needs no break
        // before it.
        QCOMPARE(display.Received(QStringLiteral("1E\r"), T),
                 (Pieces{{Kind::Stamp, Stamp}, {Kind::Received, QStringLiteral("1E\n")}}));
    }

    void typedCharactersWhereTheyWereTyped()
    {
        TerminalDisplay display = With(false, true, false);
        // Unlike a command, typed text gets no "> " and no break before it; its CR becomes a line
        // end, as in received text.
        QCOMPARE(display.Typed(QStringLiteral("ab\r"), T), (Pieces{{Kind::Sent, QStringLiteral("ab\n")}}));
    }

    void sentTextOnlyWhenAsked()
    {
        // Stamps are on, so the empty results also show that no stamp is put out for text that is
        // held back.
        TerminalDisplay display = With(true, false, false);
        QVERIFY(display.SentCommand(QStringLiteral("M3002:0101E900"), T).isEmpty());
        QVERIFY(display.Typed(QStringLiteral("a"), T).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestTerminalDisplay)
#include "tst_terminal_display.moc"
