// The terminal's command line: a line's bytes in each mode with each terminator, the
// history walked by Up and Down and remembered in the settings.

#include "program/SettingsStore.h"
#include "monitor/TerminalCommandLine.h"

#include <QTemporaryDir>
#include <QtTest>

using Terminator = TerminalCommandLine::Terminator;
// Needed for the Terminator column: QVariant has to know the type to store it.
Q_DECLARE_METATYPE(Terminator)

class TestTerminalCommandLine : public QObject
{
    Q_OBJECT
private slots:
    void encode_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("hex");
        QTest::addColumn<Terminator>("terminator");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("0x1A by default") << "M3002:0101E400" << false << Terminator::CtrlZ << true
                                         << QByteArray("M3002:0101E400\x1A");
        QTest::newRow("CR") << "AB" << false << Terminator::CR << true << QByteArray("AB\r");
        QTest::newRow("LF") << "AB" << false << Terminator::LF << true << QByteArray("AB\n");
        QTest::newRow("CR LF") << "AB" << false << Terminator::CRLF << true << QByteArray("AB\r\n");
        QTest::newRow("none") << "AB" << false << Terminator::None << true << QByteArray("AB");
        // The line holds the typed characters A\x1a\X0Db. An escape takes exactly two hex digits,
        // so the b after 0D stays a letter although it is a hex digit too; x and the digits may be
        // in either case.
        QTest::newRow("escapes") << "A\\x1a\\X0Db" << false << Terminator::None << true << QByteArray("A\x1A\rb");
        // The doubled backslash is used up as one character, so the x behind it starts no escape.
        QTest::newRow("a backslash") << "a\\\\x" << false << Terminator::None << true << QByteArray("a\\x");
        // One byte per character: E9 goes out as itself, not as the two bytes UTF-8 would make of
        // it.
        QTest::newRow("Latin-1") << QString::fromLatin1("\xE9") << false << Terminator::None << true << QByteArray("\xE9");
        // One bad escape rejects the whole line; the A before it is not returned either.
        QTest::newRow("escape cut short") << "A\\x1" << false << Terminator::CtrlZ << false << QByteArray();
        QTest::newRow("escape not hex") << "\\xG1" << false << Terminator::CtrlZ << false << QByteArray();
        QTest::newRow("lone backslash") << "\\" << false << Terminator::CtrlZ << false << QByteArray();
        // U+20AC has no Latin-1 byte, and the line is refused rather than sent with a substitute
        // character.
        QTest::newRow("beyond Latin-1") << QStringLiteral("\u20AC") << false << Terminator::None << false << QByteArray();
        // Blanks between pairs are skipped and digits may be in either case: 4d, 33, 30 become M,
        // 3, 0. The next row shows that the blanks are optional.
        QTest::newRow("hex pairs") << "4d 33 30 1A" << true << Terminator::None << true << QByteArray("M30\x1A");
        QTest::newRow("hex with terminator") << "4D33" << true << Terminator::CR << true << QByteArray("M3\r");
        // Three digits leave half a byte over, so nothing is encoded, not even the complete 4D.
        QTest::newRow("hex odd") << "4D3" << true << Terminator::None << false << QByteArray();
        QTest::newRow("hex not hex") << "4Z" << true << Terminator::None << false << QByteArray();
        // An empty line is valid and sends the terminator alone.
        QTest::newRow("empty line, terminator only") << "" << false << Terminator::CtrlZ << true << QByteArray("\x1A");
    }
    void encode()
    {
        QFETCH(QString, line);
        QFETCH(bool, hex);
        QFETCH(Terminator, terminator);
        QFETCH(bool, valid);
        QFETCH(QByteArray, bytes);
        const std::optional<QByteArray> encoded = TerminalCommandLine::Encode(line, hex, terminator);
        QCOMPARE(encoded.has_value(), valid);
        // An invalid line has no value, and reading an empty optional is undefined; the bytes
        // column of those rows is only a filler.
        if (valid) QCOMPARE(*encoded, bytes);
    }

    void upAndDownWalkTheHistory()
    {
        TerminalCommandLine line;
        QCOMPARE(line.Older(QStringLiteral("typing")), QStringLiteral("typing")); // nothing sent yet
        line.Sent(QStringLiteral("one"));
        line.Sent(QStringLiteral("two"));
        line.Sent(QStringLiteral("three"));
        // The text passed with the first step back is kept as the draft. Those passed with the
        // later steps are history lines and must not replace it, which the last Newer calls check.
        QCOMPARE(line.Older(QStringLiteral("draft")), QStringLiteral("three"));
        QCOMPARE(line.Older(QStringLiteral("three")), QStringLiteral("two"));
        QCOMPARE(line.Older(QStringLiteral("two")), QStringLiteral("one"));
        QCOMPARE(line.Older(QStringLiteral("one")), QStringLiteral("one")); // the oldest stays
        QCOMPARE(line.Newer(), QStringLiteral("two"));
        QCOMPARE(line.Newer(), QStringLiteral("three"));
        QCOMPARE(line.Newer(), QStringLiteral("draft")); // back to what was being typed
        QCOMPARE(line.Newer(), QStringLiteral("draft"));
        // A line sent again moves to the end, once.
        line.Sent(QStringLiteral("one"));
        // From one, two, three the repeated "one" leaves the front and joins the end, so the
        // history still has three entries.
        QCOMPARE(line.History(), QStringList({"two", "three", "one"}));
        // Sending also ends the walk: the next step back starts at the newest line.
        QCOMPARE(line.Older(QString()), QStringLiteral("one"));
    }

    void theHistoryIsRememberedAndKeptShort()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("settings.ini"));
        {
            // Both objects are gone at the closing brace, before the file is opened again, so what
            // the second pair finds must have come from the file. The store is declared first and
            // so outlives the line that points to it.
            SettingsStore store(path);
            TerminalCommandLine line(&store);
            for (int i = 0; i < TerminalCommandLine::HistoryLength + 5; ++i) line.Sent(QStringLiteral("line %1").arg(i));
            line.Sent(QString()); // an empty line is not kept
            QCOMPARE(line.History().size(), TerminalCommandLine::HistoryLength);
        }
        SettingsStore store(path);
        TerminalCommandLine again(&store);
        QCOMPARE(again.History().size(), TerminalCommandLine::HistoryLength);
        QCOMPARE(again.History().first(), QStringLiteral("line 5"));
        // The last index sent is HistoryLength + 4, as the count starts at 0. Finding it here
        // shows that the order survived the reload and the empty line left no entry.
        QCOMPARE(again.Older(QString()), QStringLiteral("line %1").arg(TerminalCommandLine::HistoryLength + 4));
    }
};

QTEST_MAIN(TestTerminalCommandLine)
#include "tst_terminal_command_line.moc"
