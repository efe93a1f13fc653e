// Reply lines and their judgement: which characters are kept, where a line ends, and
// when a line is the reply a read asked for.

#include "link/ReplyAssembler.h"

#include <QtTest>

// Checks the two steps between raw text from the line and the data of a read. Feed takes chunks of
// any size, keeps an unfinished line between calls and returns the lines that a chunk completes.
// Judge is called without an assembler: it takes one finished line, the byte count asked for and
// the interface, and gives either the data or a reason for refusal. The interface matters in both
// steps, for prompt characters in the first and for a leading 0130 in the second.
class TestReplyAssembler : public QObject
{
    Q_OBJECT
private slots:
    void lines_data()
    {
        QTest::addColumn<bool>("rs232");
        QTest::addColumn<QStringList>("chunks");
        QTest::addColumn<QStringList>("lines"); // completed after the last chunk, in order
        QTest::addColumn<int>("completingChunk"); // the chunk that completed the first line
        // Chunks count from 0, so a line finished by the third chunk has 2 here.
        QTest::newRow("rs232 in three chunks") << true << QStringList{":0000", "03E8", "\n"}
                                               << QStringList{"000003E8"} << 2;
        QTest::newRow("rs232 prompt removed") << true << QStringList{">:0000>03E8\n"} << QStringList{"000003E8"} << 0;
        // On RS-485 the > stays in the line as data, where the RS-232 row above loses it.
        QTest::newRow("rs485 keeps a prompt") << false << QStringList{":0>10000003E8\n"}
                                              << QStringList{"0>10000003E8"} << 0;
        // CR already ends the line, and the LF behind it must not yield a second, empty line.
        QTest::newRow("CR LF ends the line, CR never data") << true << QStringList{":05\r\n"} << QStringList{"05"} << 0;
        QTest::newRow("CR alone ends the line") << true << QStringList{":05\r"} << QStringList{"05"} << 0;
        // The colon only has to be somewhere in the line: the 05 that came before it is kept as
        // data.
        QTest::newRow("colon in a later chunk") << true << QStringList{"05", ":\n"} << QStringList{"05"} << 1;
        QTest::newRow("no colon: dropped at the line end") << true << QStringList{"0505\n", ":06\n"}
                                                           << QStringList{"06"} << 1;
        // Without a colon or a line end nothing is returned, and -1 means that no chunk completed
        // a line.
        QTest::newRow("no colon never completes") << true << QStringList{"0505050505", "0505050505050505"}
                                                  << QStringList{} << -1;
        QTest::newRow("two lines in one chunk") << true << QStringList{":05\n:000003E8\n"}
                                                << QStringList{"05", "000003E8"} << 0;
        QTest::newRow("rs485 split in chunks") << false << QStringList{":01", "30000003", "E8", "\n"}
                                               << QStringList{"0130000003E8"} << 3;
    }
    void lines()
    {
        QFETCH(bool, rs232);
        QFETCH(QStringList, chunks);
        QFETCH(QStringList, lines);
        QFETCH(int, completingChunk);
        ReplyAssembler assembler;
        assembler.SetInterfaceRS232(rs232);
        QStringList got;
        int firstAt = -1;
        for (int i = 0; i < chunks.size(); ++i) {
            const QList<QString> done = assembler.Feed(chunks[i]);
            // Only the first chunk that returns a line is noted; later ones still add to got.
            if (!done.isEmpty() && firstAt < 0) firstAt = i;
            got += done;
        }
        QCOMPARE(got, lines);
        QCOMPARE(firstAt, completingChunk);
    }

    void aStreamWithoutLineEndsStaysBounded()
    {
        ReplyAssembler assembler;
        // This feeds 17,000 characters without a line end, so the bound below holds only if old
        // text is discarded on the way.
        for (int i = 0; i < 1000; ++i) QVERIFY(assembler.Feed(QStringLiteral(":0123456789ABCDEF")).isEmpty());
        QVERIFY(assembler.Pending() < 1024);
        // A new read starts on a clean line.
        assembler.Restart();
        QCOMPARE(assembler.Feed(QStringLiteral(":05\n")), QList<QString>{QStringLiteral("05")});
    }

    void judge_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<bool>("rs232");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("result"); // the data, or the reason
        QTest::newRow("rs232 exact") << "000003E8" << 4 << true << true << "000003E8";
        QTest::newRow("rs232 lower case") << "00ab" << 2 << true << true << "00ab";
        // The line is four characters of prefix and eight of data for 4 bytes; only the data is
        // returned.
        QTest::newRow("rs485 exact") << "0130000003E8" << 4 << false << true << "000003E8";
        QTest::newRow("count 00, empty line") << "" << 0 << true << true << "";
        // One byte needs 2 characters, and 013005 is exactly that plus the 0130 prefix, so the
        // reason names the interface and not the length.
        QTest::newRow("rs485 reply on an rs232 line") << "013005" << 1 << true << false
                                                      << "The meter seems to be set for RS-485";
        QTest::newRow("rs232 reply on an rs485 line") << "05" << 1 << false << false
                                                      << "The meter seems to be set for RS-232";
        // Eight characters fit neither 2 nor 2 plus a prefix, so the reason gives the lengths.
        // This keeps a late reply from passing as the answer to a newer read.
        QTest::newRow("late reply of a longer read") << "000003E8" << 1 << true << false
                                                     << "Reply of 8 characters, 2 expected";
        QTest::newRow("late reply of a shorter read") << "05" << 10 << true << false
                                                      << "Reply of 2 characters, 20 expected";
        QTest::newRow("not hexadecimal") << "0G" << 1 << true << false << "Reply is not hexadecimal";
        QTest::newRow("rs485 data not hexadecimal") << "01300G" << 1 << false << false << "Reply is not hexadecimal";
    }
    void judge()
    {
        QFETCH(QString, line);
        QFETCH(int, bytes);
        QFETCH(bool, rs232);
        QFETCH(bool, taken);
        QFETCH(QString, result);
        const ReplyAssembler::Verdict verdict = ReplyAssembler::Judge(line, bytes, rs232);
        QCOMPARE(verdict.taken, taken);
        // The result column holds the data for an accepted line and the reason for a refused one,
        // so taken picks the field to compare.
        QCOMPARE(taken ? verdict.data : verdict.reason, result);
    }
};

QTEST_GUILESS_MAIN(TestReplyAssembler)
#include "tst_reply_assembler.moc"
