// The flow log download against the simulated meter: which blocks are read, which
// sample each row holds, how a download ends early and what it keeps, and the save.

#include "DownloadFixture.h"
#include "common/NumberText.h"
#include "flowlog/MlgFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Runs whole downloads against a simulated meter and checks three things together: the read
// commands sent, the rows left in the table, and the outcome with its messages. Tests that call
// FillWithAddresses give each log word its own address as value, so a row proves where its sample
// came from. Faults are set on the meter before Read, while OnRead hooks act in the middle of a
// download, when a given read goes out. Read returns once the download has ended, unless another
// routine holds the conversation; then it waits and runs later from the event loop.
class TestFlowLogDownload : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls this before each test function and each data row, so no case depends on
    // intervals left by the one before.
    void init() { ShortenIntervals(); }

    void downloads_data()
    {
        QTest::addColumn<int>("end");
        QTest::addColumn<QStringList>("reads");
        QTest::addColumn<int>("samples");
        // Blocks start 0xFE bytes apart and give 127 words each, so the second starts at 0x0200 +
        // 0xFE = 0x02FE. That is still below 0x0300, so it is read, and read whole: 2 x 127 = 254
        // samples, past the end address.
        QTest::newRow("0300: two blocks, the second at 02FE")
            << 0x0300 << QStringList{"M3002:FF020000", "M3002:FF02FE00"} << 254;
        QTest::newRow("0200: nothing read") << 0x0200 << QStringList{} << 0;
        QTest::newRow("0201: one block") << 0x0201 << QStringList{"M3002:FF020000"} << 127;
        // The 126th block starts at 0x0200 + 125 x 0xFE = 0x7E06. The next would start at 0x7F04,
        // which this end address does not reach.
        QTest::newRow("7F03: below 7F04 the blocks stay whole")
            << 0x7F03 << QStringList{"M3002:FF7E0600"} << 126 * 127;
        // The 127th block starts at 0x7F04 and asks for 0xFC bytes, ending exactly at 0x8000. Its
        // 126 words bring the total to 126 x 127 + 126 = 16128.
        QTest::newRow("7FFF: the last block stops at 7FFF") << 0x7FFF << QStringList{"M3002:FC7F0400"} << 16128;
    }
    void downloads()
    {
        QFETCH(int, end);
        QFETCH(QStringList, reads);
        QFETCH(int, samples);
        DownloadFixture d;
        d.FillWithAddresses();
        d.download.Read(end);
        QCOMPARE(d.download.CurrentState(), FlowLogDownload::State::Idle);
        QCOMPARE(d.download.LastOutcome(), FlowLogDownload::Outcome::Complete);
        QVERIFY(d.f.dialogs.messages.isEmpty());
        const QStringList sent = d.Reads();
        QCOMPARE(sent.size(), FlowLogDownload::BlockCount(end));
        // A row lists only the tail of the commands, since the long downloads send over a hundred.
        // For an empty list the count above is the check.
        if (!reads.isEmpty()) QCOMPARE(sent.mid(sent.size() - reads.size()), reads); // the last blocks
        QCOMPARE(int(d.table.FlowSampleCount), samples);
        QCOMPARE(d.table.Rows.size(), samples);
        // Every sample n is the word at 0x0200 + 2(n - 1), numbered n.
        for (int n = 1; n <= samples; ++n) {
            const FlowLogTable::Row &row = d.table.Rows[n - 1];
            // The addresses stay at or below 0x7FFE, so they read the same as signed samples and
            // can be compared directly.
            if (row.value != QString::number(0x0200 + 2 * (n - 1)) || row.number != QString::number(n))
                QFAIL(qPrintable(QStringLiteral("row %1 holds %2, %3").arg(n).arg(row.value, row.number)));
        }
        // Without samples there is no last line. With 254 of them the last one comes from 0x0200 +
        // 2 x 253 = 0x03FA.
        if (samples > 0) {
            // The last line lists the last sample at the address it came from.
            const QString last = FlowLogDownload::ListLine(samples, NumberText::HexPad(0x0200 + 2 * (samples - 1), 2));
            QVERIFY(d.download.ListText().endsWith(last + QStringLiteral("\r\n")));
        }
    }

    void theWholeLogEndsWithTheWordAt7FFE()
    {
        DownloadFixture d;
        d.FillWithAddresses();
        d.download.Read(0x7FFF);
        QCOMPARE(d.Reads().size(), 127);
        QCOMPARE(d.Reads().first(), QStringLiteral("M3002:FF020000"));
        QCOMPARE(d.table.Rows.last().value, QString::number(0x7FFE));
        QVERIFY(d.download.ListText().endsWith(QStringLiteral("16128    7FFE    7FFE    32766\r\n")));
        // Nothing past the log's end is asked for.
        for (const QString &read : d.Reads()) {
            // The count is the two digits after the colon and the address the four after it.
            // M3002:FC7F0400 gives 0xFC and 0x7F04, whose sum 0x8000 is just allowed.
            const int count = NumberText::HexValue(read.mid(6, 2)) & 0xFF;
            const int address = NumberText::HexValue(read.mid(8, 4)) & 0xFFFF;
            QVERIFY2(address + count <= 0x8000, qPrintable(read));
        }
    }

    // Words are read as two's complement: 0x8000 is the lowest sample, and 0xFFFF, which an erased
    // word also holds, becomes -1. The list keeps the raw hexadecimal word beside the signed
    // value.
    void samplesAreSignedWords()
    {
        DownloadFixture d;
        d.Meter().SetValue(0x0200, 2, 0x8000);
        d.Meter().SetValue(0x0202, 2, 0xFFFF);
        d.Meter().SetValue(0x0204, 2, 0x7FFF);
        d.Meter().SetValue(0x0206, 2, 0x0000);
        d.download.Read(0x0201);
        QCOMPARE(d.table.Rows[0].value, QStringLiteral("-32768"));
        QCOMPARE(d.table.Rows[1].value, QStringLiteral("-1"));
        QCOMPARE(d.table.Rows[2].value, QStringLiteral("32767"));
        QCOMPARE(d.table.Rows[3].value, QStringLiteral("0"));
        QVERIFY(d.download.ListText().startsWith(QStringLiteral("00001    0200    8000    -32768\r\n"
                                                                "00002    0202    FFFF    -1\r\n")));
    }

    void aWrongReplyStopsTheDownloadAndKeepsTheEarlierBlocks()
    {
        DownloadFixture d;
        d.FillWithAddresses();
        // 508 hexadecimal digits spell 254 bytes, enough for 127 words but one byte fewer than the
        // count FF asks for.
        const QByteArray shortReply = ':' + QByteArray(508, 'A') + '\n';
        d.Meter().faults().silentAfter = 1; // the meter answers the first block only
        // The meter is silent from the second read on, so the injected text is the only answer
        // this read can get.
        d.OnRead(2, [&] { d.f.port.InjectText(shortReply); });
        d.download.Read(0x0400);
        QCOMPARE(d.download.LastOutcome(), FlowLogDownload::Outcome::Failed);
        QCOMPARE(d.Reads().size(), 2);
        QCOMPARE(int(d.table.FlowSampleCount), 127);
        QCOMPARE(d.download.BlocksRead(), 1);
        // The message quotes what arrived without the leading colon and the line feed.
        QCOMPARE(d.f.dialogs.Count(QStringLiteral("Read data is failed!\r data recieved: ") + QString(508, u'A')), 1);
        QCOMPARE(d.f.dialogs.messages.last().title, QStringLiteral("System Monitor"));
    }

    // A meter answers its commands in order, so one late answer delays every answer
    // after it, and replies carry no tag. The download's third block is answered late
    // (in time-outs of the shortened intervals, the lateness a meter showed: 3.5 s to
    // 20 s against a 3 s time-out and a 3 s settle interval), or every block is; the
    // operator presses Read again at once after each end. No sample kept is ever
    // another word than the meter's own, each download completes or ends with a
    // message, and once the meter is prompt again the log comes whole.
    void aLateAnswerNeverBecomesSamples_data()
    {
        QTest::addColumn<double>("lateness"); // in reply time-outs
        QTest::addColumn<bool>("everyAnswer");
        // Dividing by the 3 s time-out makes the lateness a ratio that holds for the shortened
        // intervals too: 6 s becomes 2.0 time-outs.
        for (double seconds : {3.5, 6.0, 7.0, 9.0, 12.0, 20.0})
            QTest::addRow("third answer %.1f s late", seconds) << seconds / 3.0 << false;
        QTest::newRow("every answer 8 s late") << 8.0 / 3.0 << true;
    }
    void aLateAnswerNeverBecomesSamples()
    {
        QFETCH(double, lateness);
        QFETCH(bool, everyAnswer);
        DownloadFixture d;
        d.FillWithAddresses();
        const int lateMs = int(lateness * Timing::ReplyTimeoutMs);
        if (everyAnswer) {
            d.Meter().faults().replyDelayMs = lateMs;
        } else {
            d.Meter().faults().lateAnswerAt = 3;
            d.Meter().faults().lateAnswerMs = lateMs;
        }
        // Counts rows whose value is not their own address. It looks at the rows present, so a
        // partly filled table is checked as strictly as a full one.
        const auto wrongSamples = [&] {
            int wrong = 0;
            for (int n = 1; n <= d.table.Rows.size(); ++n)
                if (d.table.Rows[n - 1].value != QString::number(0x0200 + 2 * (n - 1))) ++wrong;
            return wrong;
        };
        QStringList said;
        bool complete = false;
        // Each pass is the operator pressing Read again without a pause, while answers to the
        // previous download may still be on their way. The loop stops at the first complete log.
        for (int attempt = 1; attempt <= 6 && !complete; ++attempt) {
            // With every answer late the first two attempts run against the slow meter; only from
            // the third on can the log come whole.
            if (everyAnswer && attempt == 3) d.Meter().faults().replyDelayMs = 0; // the meter is prompt again
            // The dialogs keep the messages of all attempts, so the position before Read separates
            // this attempt's own.
            const qsizetype before = d.f.dialogs.messages.size();
            d.download.Read(0x7FFF);
            QCOMPARE(d.download.CurrentState(), FlowLogDownload::State::Idle);
            const QStringList messages = d.f.dialogs.Texts().mid(before);
            complete = d.download.LastOutcome() == FlowLogDownload::Outcome::Complete;
            said << QStringLiteral("download %1: %2 samples, %3")
                        .arg(attempt)
                        .arg(d.table.FlowSampleCount)
                        .arg(complete ? QStringLiteral("complete") : messages.join(QStringLiteral(" / ")));
            // Checked after failed attempts too, since the samples those keep must be right as
            // well.
            QVERIFY2(wrongSamples() == 0, qPrintable(said.join(u'\n')));
            QVERIFY2(complete || !messages.isEmpty(), qPrintable(said.join(u'\n')));
        }
        // The messages contain carriage returns, which would make a terminal overwrite the line.
        qInfo("%s", qPrintable(said.join(QStringLiteral("; ")).replace(u'\r', u' ')));
        QVERIFY2(complete, qPrintable(said.join(u'\n')));
        QCOMPARE(int(d.table.FlowSampleCount), 16128);
    }

    void aSilentMeterEndsTheDownloadWithItsMessage()
    {
        DownloadFixture d;
        d.Meter().faults().silentAfter = 3;
        d.download.Read(0x7FFF);
        QCOMPARE(d.download.LastOutcome(), FlowLogDownload::Outcome::Failed);
        QCOMPARE(d.Reads().size(), 4); // the silent read is the last one sent
        QCOMPARE(int(d.table.FlowSampleCount), 3 * 127);
        // Both messages come for the one silent read, in this order, and nothing follows the colon
        // because nothing was received.
        QCOMPARE(d.f.dialogs.Texts(), (QStringList{QStringLiteral("No connection!"),
                                                   QStringLiteral("Read data is failed!\r data recieved: ")}));
    }

    void misbehavingMeters_data()
    {
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<int>("chunk");
        QTest::addColumn<bool>("crlf");
        QTest::addColumn<bool>("rs485");
        QTest::addColumn<bool>("garbage");
        QTest::addColumn<int>("samples");
        // Replies late but within the time-out, in pieces, or ending in CR LF are whole.
        QTest::newRow("late") << 60 << 0 << false << false << false << 3 * 127;
        // 37 is odd, so successive pieces cannot all end on a whole byte of two digits; the reply
        // has to be joined before it is decoded.
        QTest::newRow("chunked") << 0 << 37 << false << false << false << 3 * 127;
        QTest::newRow("CR LF") << 0 << 0 << true << false << false << 3 * 127;
        // A meter on the other interface, or one answering garbage, gives no block.
        QTest::newRow("the other interface") << 0 << 0 << false << true << false << 0;
        QTest::newRow("garbage") << 0 << 0 << false << false << true << 0;
    }
    void misbehavingMeters()
    {
        QFETCH(int, delayMs);
        QFETCH(int, chunk);
        QFETCH(bool, crlf);
        QFETCH(bool, rs485);
        QFETCH(bool, garbage);
        QFETCH(int, samples);
        DownloadFixture d;
        d.FillWithAddresses();
        d.Meter().faults().replyDelayMs = delayMs;
        d.Meter().faults().chunkSize = chunk;
        d.Meter().faults().chunkGapMs = 5;
        d.Meter().faults().crlf = crlf;
        d.Meter().faults().garbage = garbage;
        // Only the meter's side changes, so the program goes on talking on the interface the meter
        // has left.
        if (rs485) d.Meter().SetInterface(MeterModel::Interface::RS485);
        // Up to 0x0400 the blocks start at 0x0200, 0x02FE and 0x03FC. The third is read whole, so
        // the last of the 381 samples comes from 0x04F8.
        d.download.Read(0x0400);
        QCOMPARE(int(d.table.FlowSampleCount), samples);
        if (samples > 0) {
            QCOMPARE(d.download.LastOutcome(), FlowLogDownload::Outcome::Complete);
            QVERIFY(d.f.dialogs.messages.isEmpty());
            QCOMPARE(d.table.Rows.last().value, QString::number(0x0200 + 2 * (samples - 1)));
        } else {
            // The first failed block ends it: one read, its failure told once.
            QCOMPARE(d.download.LastOutcome(), FlowLogDownload::Outcome::Failed);
            QCOMPARE(d.Reads().size(), 1);
            // Filtered by text, because other messages may come with the failure.
            QCOMPARE(d.f.dialogs.Texts().filter(QStringLiteral("Read data is failed!")).size(), 1);
        }
    }

    void anUnplugKeepsTheCompleteBlocksAndTheySave()
    {
        DownloadFixture d;
        d.FillWithAddresses();
        // The device goes away while the 60th reply is arriving. That block is dropped as a whole,
        // which leaves 59 x 127 = 7493 samples.
        d.OnRead(60, [&] { d.f.port.LoseDeviceMidReply(100); });
        d.download.Read(0x7FFF);
        QCOMPARE(d.download.LastOutcome(), FlowLogDownload::Outcome::PortGone);
        QCOMPARE(d.Reads().size(), 60);
        QCOMPARE(int(d.table.FlowSampleCount), 59 * 127);
        QVERIFY(!d.f.port.PortOpen());
        // One message: the loss itself.
        QCOMPARE(d.f.dialogs.messages.size(), 1);
        QCOMPARE(d.f.dialogs.Texts().first(), QStringLiteral("Com1 (fake meter): Input/output error"));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("unplugged.mlg"));
        d.f.dialogs.savePaths = {path};
        // The samples are in the table by now, so saving works with the port closed. The file is
        // read back to show that its last record is the last complete block's last word.
        QVERIFY(d.download.Save());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const MlgFile::Contents contents = MlgFile::Read(file.readAll());
        QCOMPARE(contents.recordCount, 59 * 127);
        QCOMPARE(contents.records.last().value, QString::number(0x0200 + 2 * (59 * 127 - 1)));
    }

    void cancelStopsAtTheNextBlock()
    {
        DownloadFixture d;
        // Cancel comes while the fifth block is under way. It takes effect between blocks, so that
        // block still counts and a sixth is not asked for.
        d.OnRead(5, [&] { d.download.Cancel(); });
        d.download.Read(0x7FFF);
        QCOMPARE(d.download.LastOutcome(), FlowLogDownload::Outcome::Cancelled);
        QCOMPARE(d.Reads().size(), 5);       // the block under way is finished
        QCOMPARE(int(d.table.FlowSampleCount), 5 * 127);
        QVERIFY(d.f.dialogs.messages.isEmpty());
        d.download.Read(0x0300); // and a new Read starts again at sample 1
        QCOMPARE(int(d.table.FlowSampleCount), 254);
        QVERIFY(d.download.ListText().startsWith(QStringLiteral("00001    0200")));
    }

    void aReadWhileAnotherRoutineRunsWaitsItsTurn()
    {
        DownloadFixture d;
        QSignalSpy states(&d.download, &FlowLogDownload::StateChanged);
        {
            ReplyWait other(d.f.talk); // another meter routine is under way
            // The conversation is taken for as long as the ReplyWait lives. Read therefore returns
            // at once in the Waiting state, with nothing sent.
            d.download.Read(0x0300);
            QCOMPARE(d.download.CurrentState(), FlowLogDownload::State::Waiting);
            QVERIFY(d.Reads().isEmpty());
            d.download.Read(0x0300); // a second Read meanwhile is ignored
        }
        // The waiting read starts from the event loop once the ReplyWait is gone, so the test has
        // to keep events running. Two reads in all show that the second request was not queued
        // behind the first.
        QVERIFY(QTest::qWaitFor([&] { return d.download.CurrentState() == FlowLogDownload::State::Idle; }, 3000));
        QCOMPARE(d.Reads().size(), 2);
        QCOMPARE(int(d.table.FlowSampleCount), 254);
    }

    void aWaitingReadCancelledNeverRuns()
    {
        DownloadFixture d;
        {
            ReplyWait other(d.f.talk);
            d.download.Read(0x0300);
            // No block is under way, so the cancel takes effect at once, not at a next block.
            d.download.Cancel();
            QCOMPARE(d.download.CurrentState(), FlowLogDownload::State::Idle);
        }
        // Lets the event loop run after the conversation is free, so that a start still queued
        // would show up as a read.
        QTest::qWait(50);
        QVERIFY(d.Reads().isEmpty());
        QCOMPARE(d.download.LastOutcome(), FlowLogDownload::Outcome::Cancelled);
    }

    void aQueuedReadOfAClosedDialogDoesNothing()
    {
        DownloadFixture d;
        // A download of its own on the heap, because it must be destroyed while it waits; the
        // fixture's member lives until the test ends.
        auto *job = new FlowLogDownload(d.device, d.table, d.f.link, d.f.talk, d.f.memory, d.f.guarded);
        {
            ReplyWait other(d.f.talk);
            job->Read(0x0300);
            // Deleted while the conversation is still taken, so its start is pending at that
            // moment. The wait below gives such a start the chance to run, and nothing may be
            // sent.
            delete job;
        }
        QTest::qWait(50);
        QVERIFY(d.Reads().isEmpty());
    }

    void aClosedPortIsOpenedFirst()
    {
        DownloadFixture d;
        d.f.link.mnuOpen_Click(); // closes it
        QVERIFY(!d.f.port.PortOpen());
        // Read opens the port itself and then goes on with the download, so no second press is
        // needed.
        d.download.Read(0x0300);
        QVERIFY(d.f.port.PortOpen());
        QCOMPARE(int(d.table.FlowSampleCount), 254);
    }

    void aPortThatCannotOpenSaysSoAndSendsNothing()
    {
        DownloadFixture d;
        d.f.link.mnuOpen_Click();
        d.f.port.RefuseOpen();
        d.download.Read(0x0300);
        // A port that never opened ends with the same outcome as one lost midway; only the message
        // tells them apart.
        QCOMPARE(d.download.LastOutcome(), FlowLogDownload::Outcome::PortGone);
        QVERIFY(d.Reads().isEmpty());
        QCOMPARE(d.f.dialogs.Texts(), QStringList{QStringLiteral("Com1 (/dev/ttyS0): No such file or directory")});
        QCOMPARE(d.f.dialogs.messages.first().icon, OperatorDialogs::Icon::Exclamation);
    }

    void theProgramEndingEndsTheDownload()
    {
        DownloadFixture d;
        // The zero timer moves End out of the transmit hook into the event loop, so it arrives
        // while the download waits for the third reply. That block is lost and the two before it
        // stay.
        d.OnRead(3, [&] { QTimer::singleShot(0, &d.f.link, [&] { d.f.link.End(); }); });
        d.download.Read(0x7FFF);
        QCOMPARE(d.download.LastOutcome(), FlowLogDownload::Outcome::PortGone);
        QCOMPARE(d.Reads().size(), 3);
        QCOMPARE(int(d.table.FlowSampleCount), 2 * 127);
        // Unlike an unplugged device, an ending program tells the operator nothing, though the
        // outcome is the same.
        QVERIFY(d.f.dialogs.messages.isEmpty());
    }

    void saveWithNoSamplesSaysTheTableIsEmpty()
    {
        DownloadFixture d;
        // An end address equal to the log's start covers no block, so the table stays empty. Save
        // then gives its message before any file chooser opens.
        d.download.Read(0x0200);
        QVERIFY(d.Reads().isEmpty());
        QVERIFY(!d.download.Save());
        QCOMPARE(d.f.dialogs.Texts(), QStringList{QStringLiteral("Flow array is ampty! Please first Reed data. Click OK.")});
        QVERIFY(d.f.dialogs.fileRequests.isEmpty());
    }

    void saveWritesTheFileWithTheHeaderOfTheMomentOfSaving()
    {
        DownloadFixture d;
        d.Meter().SetValue(0x0200, 2, 120);
        d.Meter().SetValue(0x0202, 2, 118);
        d.download.Read(0x0201);
        // The header is taken from the device when saving, not when reading, so the file has to
        // begin with 250.
        d.device.MaxFlow = 250; // a synchronisation after the download
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("My_Flow1.mlg"));
        d.f.dialogs.savePaths = {path};
        QVERIFY(d.download.Save());
        const OperatorDialogs::FileRequest &request = d.f.dialogs.fileRequests.first();
        QCOMPARE(request.title, QStringLiteral("Save Memory Log to the File"));
        QCOMPARE(request.filter, QStringLiteral("Memory Log (*.MLG)|*.mlg|All Files (*.*)|*.*"));
        QVERIFY(request.proposedPath.endsWith(QStringLiteral("/My_Flow1.mlg")));
        QCOMPARE(d.f.dialogs.Texts(), QStringList{QStringLiteral("Flow Data have been Saved. Click OK.")});
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("250,200000,998000\r\n1,120\r\n2,118\r\n"));
        // One header line and 127 records, the last of them ended by CR LF too. The whole block is
        // saved although only two words were set.
        QCOMPARE(bytes.count("\r\n"), 128);
    }

    void aFailedWriteIsReportedAndKeepsTheDialogOpen()
    {
        DownloadFixture d;
        d.download.Read(0x0201);
        QTemporaryDir dir;
        // The folder does not exist, so the file cannot be created. Save returns false, as it does
        // for a cancelled chooser, but here one message explains why.
        d.f.dialogs.savePaths = {dir.filePath(QStringLiteral("no/such/folder/log.mlg"))};
        QVERIFY(!d.download.Save());
        QCOMPARE(d.f.dialogs.messages.size(), 1);
        QCOMPARE(d.f.dialogs.messages.first().icon, OperatorDialogs::Icon::Exclamation);
        QCOMPARE(d.f.dialogs.messages.first().title, OperatorDialogs::ApplicationTitle());
    }

    void cancelledChooserWritesNothing()
    {
        DownloadFixture d;
        d.download.Read(0x0201);
        // The false result without a message tells a cancelled chooser from a failed write.
        QVERIFY(!d.download.Save()); // no path scripted: the chooser is cancelled
        QCOMPARE(d.f.dialogs.fileRequests.size(), 1);
        QVERIFY(d.f.dialogs.messages.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestFlowLogDownload)
#include "tst_flow_log_download.moc"
