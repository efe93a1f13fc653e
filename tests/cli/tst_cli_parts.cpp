// The pure parts of kavrin-cli: the differences of diff, and the messages of one
// routine gathered into one line.

#include "cli/CliDialogs.h"
#include "cli/ConfigReport.h"
#include "cli/MeterSession.h"
#include "common/Timing.h"
#include "cli/WatchTicks.h"
#include "sim/FakeSerialComponent.h"
#include "common/GuardedDialogs.h"
#include "link/Conversation.h"
#include "link/LinkTransport.h"

#include <QTemporaryFile>
#include <QTest>

#include <cstdio>
#include <unistd.h>

class TestCliParts : public QObject
{
    Q_OBJECT
private slots:
    // The time-out a script gives is the line's settle interval too, so a silent
    // meter's poll (its one read, then the settle) fits an interval the time-out fits
    // in; without it the default 3 s settle made every such poll 3 s long.
    void theLineSettlesAsQuicklyAsTheTimeOutGiven()
    {
        const int settle = Timing::LineSettleMs;
        const int timeout = Timing::ReplyTimeoutMs;
        CliOptions options;
        options.device = QStringLiteral("/dev/null");
        options.timeoutMs = 200;
        QTemporaryFile sink;
        QVERIFY(sink.open());
        std::FILE *out = std::fopen(qPrintable(sink.fileName()), "w");
        {
            CliDialogs dialogs(out);
            MeterSession session(options, dialogs);
            (void)session.Configure();
            QCOMPARE(Timing::ReplyTimeoutMs, 200);
            QCOMPARE(Timing::SettleIntervalMs(), 200);
        }
        std::fclose(out);
        Timing::LineSettleMs = settle;
        Timing::ReplyTimeoutMs = timeout;
    }

    void differencesByRecord()
    {
        QList<ConfigTableRecord> meter, file;
        for (int k = 0; k < ConfigTable::RecordCount; ++k) {
            meter.append({ConfigTable::NumberField(k), {}, {}, QStringLiteral("0A"), QStringLiteral("10")});
            if (k < 20) file.append(meter.last());
        }
        file[1].data = QStringLiteral("0B");
        file[1].value = QStringLiteral("11");
        const QList<ConfigReport::Difference> differences = ConfigReport::Differences(meter, file);
        // Record 1 and the six the file does not hold.
        QCOMPARE(differences.size(), 1 + 6);
        QCOMPARE(ConfigReport::DifferenceLine(differences.first()), QStringLiteral("MaxFlow: meter 10 (0A), file 11 (0B)"));
        QCOMPARE(differences.last().fileData, QString());
        // Record 25 is shown, never written by import: the line says so.
        QVERIFY(differences[5].imported);
        QVERIFY(!differences.last().imported);
        QVERIFY(ConfigReport::DifferenceLine(differences.last()).endsWith(QStringLiteral(" (never written by import)")));
        QVERIFY(!ConfigReport::DifferenceLine(differences[5]).contains(QStringLiteral("never")));
    }

    void maximumFlowInTenths()
    {
        QList<ConfigTableRecord> records(2);
        QCOMPARE(ConfigReport::Rows(records, false).at(1).unit, QStringLiteral("Liters/sec"));
        QCOMPARE(ConfigReport::Rows(records, true).at(1).unit, QStringLiteral("x 0.1 Liters/sec"));
    }

    void oneRoutineIsOneLine()
    {
        FakeSerialComponent port;
        QTemporaryFile out;
        QVERIFY(out.open());
        std::FILE *stream = fdopen(dup(out.handle()), "w");
        CliDialogs dialogs(stream);
        GuardedDialogs guarded(dialogs);
        LinkTransport link(port, guarded);
        Conversation conversation(link, guarded);
        dialogs.Follow(conversation);
        conversation.Run(Conversation::Origin::Operator, [&] {
            guarded.Inform(QStringLiteral("No connection!"));
            guarded.Inform(QStringLiteral("No connection!"));
            guarded.Inform(QStringLiteral("Communication ERROR. Transmission is terminated!\r Can not get device data!"));
            QCOMPARE(out.size(), 0); // nothing before the routine has ended
        });
        // A message outside a routine goes out at once; a confirmation answers No.
        QVERIFY(!guarded.Confirm(QStringLiteral("Do you want to?")));
        std::fclose(stream);
        QCOMPARE(dialogs.Shown(), 4);
        QVERIFY(out.seek(0));
        QCOMPARE(QString::fromLocal8Bit(out.readAll()),
                 QStringLiteral("kavrin-cli: No connection!; Communication ERROR. Transmission is terminated! Can not "
                                "get device data!\nkavrin-cli: Do you want to?\n"));
    }

    void anUnattendedProgramTellsARepeatOnce()
    {
        FakeSerialComponent port;
        QTemporaryFile out;
        QVERIFY(out.open());
        std::FILE *stream = fdopen(dup(out.handle()), "w");
        CliDialogs dialogs(stream, QStringLiteral("kavrin-gateway"));
        dialogs.TellRepeatsOnce();
        GuardedDialogs guarded(dialogs);
        LinkTransport link(port, guarded);
        Conversation conversation(link, guarded);
        dialogs.Follow(conversation);
        // Poll after poll, the same failure; then another; then the first again.
        for (const QString &text : {QStringLiteral("No connection!"), QStringLiteral("No connection!"),
                                    QStringLiteral("No connection!"), QStringLiteral("Device lost"),
                                    QStringLiteral("No connection!")})
            conversation.Run(Conversation::Origin::Operator, [&] { guarded.Inform(text); });
        std::fclose(stream);
        QVERIFY(out.seek(0));
        QCOMPARE(QString::fromLocal8Bit(out.readAll()),
                 QStringLiteral("kavrin-gateway: No connection!\nkavrin-gateway: Device lost\n"
                                "kavrin-gateway: No connection!\n"));
    }

    void aMessageStartsOnALineOfItsOwnAfterProgress()
    {
        QTemporaryFile out;
        QVERIFY(out.open());
        std::FILE *stream = fdopen(dup(out.handle()), "w");
        CliDialogs dialogs(stream, true, QStringLiteral("kavrin-cli")); // as on a terminal
        dialogs.ShowProgress(1, 3, QStringLiteral("blocks"));
        dialogs.ShowProgress(2, 3, QStringLiteral("blocks"));
        dialogs.Inform(QStringLiteral("Device lost"));
        dialogs.EndProgress(); // the message has ended the line already
        dialogs.ShowProgress(3, 3, QStringLiteral("blocks"));
        dialogs.EndProgress();
        std::fclose(stream);
        QVERIFY(out.seek(0));
        QCOMPARE(QString::fromLocal8Bit(out.readAll()),
                 QStringLiteral("\rkavrin-cli: 1 of 3 blocks\rkavrin-cli: 2 of 3 blocks\nkavrin-cli: Device lost\n"
                                "\rkavrin-cli: 3 of 3 blocks\n"));
    }

    // Into a log or a pipe: a line of its own at each further tenth, no carriage
    // return; a second job starts its count afresh.
    void progressOffATerminalIsOneLinePerTenth()
    {
        QTemporaryFile out;
        QVERIFY(out.open());
        std::FILE *stream = fdopen(dup(out.handle()), "w");
        CliDialogs dialogs(stream); // a file: no terminal
        for (int block = 1; block <= 64; ++block) dialogs.ShowProgress(block, 64, QStringLiteral("blocks"));
        dialogs.EndProgress();
        dialogs.ShowProgress(1, 2, QStringLiteral("blocks"));
        dialogs.ShowProgress(2, 2, QStringLiteral("blocks"));
        dialogs.EndProgress();
        std::fclose(stream);
        QVERIFY(out.seek(0));
        const QString text = QString::fromLocal8Bit(out.readAll());
        QVERIFY(!text.contains(u'\r'));
        const QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 10 + 2);
        QCOMPARE(lines.first(), QStringLiteral("kavrin-cli: 7 of 64 blocks"));
        QCOMPARE(lines.at(9), QStringLiteral("kavrin-cli: 64 of 64 blocks"));
        QCOMPARE(lines.at(10), QStringLiteral("kavrin-cli: 1 of 2 blocks"));
    }

    // watch waits for the next absolute tick: a quick poll waits out the rest of its
    // interval, a late one skips the ticks it missed and never runs twice at once.
    void watchKeepsToAbsoluteTicks_data()
    {
        QTest::addColumn<qint64>("elapsed");
        QTest::addColumn<qint64>("interval");
        QTest::addColumn<qint64>("wait");
        QTest::newRow("first row took 58 ms") << qint64(58) << qint64(500) << qint64(442);
        QTest::newRow("fifth row, on time") << qint64(2000 + 60) << qint64(500) << qint64(440);
        QTest::newRow("exactly on a tick") << qint64(1500) << qint64(500) << qint64(500);
        QTest::newRow("a late poll skips one tick") << qint64(1100) << qint64(500) << qint64(400);
        QTest::newRow("a poll as long as three intervals") << qint64(1600) << qint64(500) << qint64(400);
        QTest::newRow("no interval") << qint64(1234) << qint64(0) << qint64(0);
    }
    void watchKeepsToAbsoluteTicks()
    {
        QFETCH(qint64, elapsed);
        QFETCH(qint64, interval);
        QFETCH(qint64, wait);
        QCOMPARE(WatchTicks::WaitMs(elapsed, interval), wait);
        if (interval > 0) QCOMPARE((elapsed + wait) % interval, qint64(0)); // lands on a tick
    }

    // The window's button advice is no sentence for a shell.
    void messagesLeaveOutTheWindowsButtons_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("line");
        QTest::newRow("saved") << "Flow Data have been Saved. Click OK." << "Flow Data have been Saved.";
        QTest::newRow("two lines") << "Flow array is ampty! Please first Reed data. Click OK." << "Flow array is ampty! Please first Reed data.";
        QTest::newRow("none") << "Verify data is failed!\r data recieved: 0A" << "Verify data is failed! data recieved: 0A";
    }
    void messagesLeaveOutTheWindowsButtons()
    {
        QFETCH(QString, message);
        QFETCH(QString, line);
        QCOMPARE(CliDialogs::OneLine(message), line);
    }
};

QTEST_GUILESS_MAIN(TestCliParts)
#include "tst_cli_parts.moc"
