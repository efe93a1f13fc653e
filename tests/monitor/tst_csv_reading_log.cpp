// The CSV reading log: its rows for each way a poll can go, the header, quoting, rows
// that a CSV reader gives back as the panel showed them (polls of the fake meter), the
// reason as the poll's read ended, and a file that can no longer be written.

#include "LinkFixture.h"
#include "monitor/CsvReadingLog.h"
#include "monitor/LiveUpdate.h"
#include "monitor/PollWatch.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTimeZone>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>

Q_DECLARE_METATYPE(PollRecord)

namespace {
using Status = PollRecord::Status;

QByteArray Contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// An RFC 4180 reader, written from the format's rules alone: records end with CRLF,
// a quoted field may hold commas, line ends and doubled quotes.
QList<QStringList> ParseCsv(const QString &text)
{
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            record << std::exchange(field, {});
        } else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            record << std::exchange(field, {});
            records << std::exchange(record, {});
            ++i;
        } else {
            field += c;
        }
    }
    return records;
}

const QDateTime At = QDateTime(QDate(2026, 12, 18), QTime(22, 30, 1, 7), Qt::OffsetFromUTC, 3600);

PollRecord Record(const QString &reading, const QString &unit, Status status, const QString &reason = {})
{
    return PollRecord{At, reading, unit, QStringLiteral("  001234.5"), QStringLiteral(" K  m3"), status, reason};
}

// The window's poll on the fake meter, each record kept with the panel it showed.
struct PollLogFixture : LinkFixture
{
    PollLogFixture()
    {
        live.SetPollInterval(20);
        Open();
        sync.SynchronizeDevice();
        QObject::connect(&watch, &PollWatch::Polled, &log, &CsvReadingLog::Write);
        QObject::connect(&watch, &PollWatch::Polled, [this](const PollRecord &record) { records << record; });
    }
    void OnePoll()
    {
        const qsizetype before = records.size();
        state.UpdateActive = true;
        live.PollTick();
        QTRY_VERIFY(records.size() > before);
        state.UpdateActive = false;
    }

    LiveUpdate live{state, link, talk, memory, sync, guarded};
    PollWatch watch{link, live};
    CsvReadingLog log{guarded};
    QList<PollRecord> records;
    QTemporaryDir dir;
};
} // namespace

class TestCsvReadingLog : public QObject
{
    Q_OBJECT
private slots:
    void init() { ShortenIntervals(); }

    void rowsForEachOutcome_data()
    {
        QTest::addColumn<PollRecord>("record");
        QTest::addColumn<QString>("row");
        const QString time = QStringLiteral("2026-12-18T22:30:01.007+01:00");
        QTest::newRow("good reading") << Record(QStringLiteral("  012.34"), QStringLiteral("L/min"), Status::Ok)
                                      << time + QStringLiteral(",012.34,L/min,001234.5,K m3,ok,");
        QTest::newRow("failed read: blanks are no number")
            << Record(QString(12, u' '), QStringLiteral("L/min"), Status::NoReply)
            << time + QStringLiteral(",,L/min,001234.5,K m3,no reply,");
        QTest::newRow("refused reply, its reason beside it")
            << Record(QStringLiteral("  012.34"), QStringLiteral("L/min"), Status::Refused, QStringLiteral("Bad reply"))
            << time + QStringLiteral(",012.34,L/min,001234.5,K m3,refused,Bad reply");
        QTest::newRow("after a unit change") << Record(QStringLiteral("0.741"), QStringLiteral("m3/h"), Status::Ok)
                                             << time + QStringLiteral(",0.741,m3/h,001234.5,K m3,ok,");
        QTest::newRow("a reason with a comma and quotes is quoted")
            << Record(QString(), QStringLiteral("L/min"), Status::Refused, QStringLiteral("got \"M3\", 4 of 8"))
            << time + QStringLiteral(",,L/min,001234.5,K m3,refused,\"got \"\"M3\"\", 4 of 8\"");
        QTest::newRow("a unit with a comma is quoted")
            << Record(QStringLiteral("1"), QStringLiteral("gal,US/min"), Status::Ok)
            << time + QStringLiteral(",1,\"gal,US/min\",001234.5,K m3,ok,");
        PollRecord west = Record(QStringLiteral("1"), QStringLiteral("L/s"), Status::Ok);
        west.time = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 600), Qt::OffsetFromUTC, -(5 * 3600 + 1800));
        QTest::newRow("an offset west of Greenwich") << west << QStringLiteral("2026-01-02T03:04:05.600-05:30,1,L/s,001234.5,K m3,ok,");
    }
    void rowsForEachOutcome()
    {
        QFETCH(PollRecord, record);
        QFETCH(QString, row);
        QCOMPARE(CsvReadingLog::Row(record), row);
        QCOMPARE(ParseCsv(row + QStringLiteral("\r\n")), QList<QStringList>{CsvReadingLog::Fields(record)});
    }

    // One header at the start of a new file; rows appended to an earlier log stay
    // under it. Lines end with CRLF, the text is UTF-8.
    void theHeaderOpensTheFileOnce()
    {
        ScriptedDialogs dialogs;
        CsvReadingLog log(dialogs);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("readings.csv"));
        QVERIFY(log.Open(path));
        QCOMPARE(Contents(path), QByteArray("time,reading,unit,total,total unit,status,reason\r\n"));
        log.Write(Record(QStringLiteral("1"), QStringLiteral("m\u00B3/h"), Status::Ok));
        log.Close();
        QVERIFY(log.Open(path));
        log.Write(Record(QStringLiteral("2"), QStringLiteral("L/s"), Status::Ok));
        const QList<QStringList> rows = ParseCsv(QString::fromUtf8(Contents(path)));
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].join(u','), CsvReadingLog::Header());
        QCOMPARE(rows[1][2], QStringLiteral("m\u00B3/h"));
        QVERIFY(Contents(path).contains("m\xC2\xB3/h"));
        QVERIFY(dialogs.messages.isEmpty());
    }

    // Polls of the fake meter going well, failing and refused, and a unit change: each
    // row read back by a CSV reader is what the reading panel showed, and every row is
    // in the file as soon as its poll has ended.
    void everyRowReadBackIsWhatThePanelShowed()
    {
        PollLogFixture f;
        const QString path = f.dir.filePath(QStringLiteral("readings.csv"));
        QVERIFY(f.log.Open(path));
        QList<LiveUpdate::ReadingPanel> shown;
        QObject::connect(&f.watch, &PollWatch::Polled, [&] { shown << f.live.Panel(); });

        f.OnePoll();
        QCOMPARE(f.records.back().status, Status::Ok);
        f.port.Meter().SetValue(0x01E4, 1, 3); // another unit
        f.OnePoll();
        f.port.Meter().SetInterface(MeterModel::Interface::RS485); // replies the link does not take
        f.OnePoll();
        QCOMPARE(f.records.back().status, Status::Refused);
        QCOMPARE(f.records.back().reason, QStringLiteral("The meter seems to be set for RS-485"));
        f.port.Meter().SetInterface(MeterModel::Interface::RS232);
        f.port.Meter().faults().silentAfter = 0;
        f.OnePoll();
        QCOMPARE(f.records.back().status, Status::NoReply);

        const QList<QStringList> rows = ParseCsv(QString::fromUtf8(Contents(path)));
        QCOMPARE(rows.size(), 1 + f.records.size());
        QCOMPARE(f.records.size(), 4);
        QVERIFY(f.records[0].unit != f.records[1].unit);
        for (int i = 0; i < f.records.size(); ++i) {
            const QStringList &row = rows[i + 1];
            const LiveUpdate::ReadingPanel &panel = shown[i];
            QCOMPARE(row.size(), 7);
            QCOMPARE(QDateTime::fromString(row[0], Qt::ISODateWithMs), f.records[i].time);
            // What the poll did not read is empty, whatever the panel still shows.
            QCOMPARE(row[1], panel.readingLive ? CsvReadingLog::Number(panel.reading) : QString());
            QCOMPARE(row[2], panel.unitLive ? panel.unit.simplified() : QString());
            QCOMPARE(row[4], panel.totalLive ? panel.totalCaption.simplified() : QString());
            QCOMPARE(row[5], CsvReadingLog::StatusWord(f.records[i].status));
            QCOMPARE(row[6], f.records[i].reason);
        }
        QVERIFY(!rows[1][1].isEmpty());
        QCOMPARE(rows[1][3], panel0Total(shown));
        QCOMPARE(rows[4][1], QString()); // the silent meter gave no reading
    }

    // How a row says its poll went is how the poll's read ended, not what the "Status"
    // panel showed: a line event the panel still shows when a read times out leaves
    // the reason empty, and a refused reply's reason is written as the link gave it.
    void aRowSaysWhyAsTheReadEnded()
    {
        Timing::StatusClearMs = 4 * Timing::ReplyTimeoutMs; // the panel keeps the event past the time-out
        PollLogFixture f;
        const QString path = f.dir.filePath(QStringLiteral("readings.csv"));
        QVERIFY(f.log.Open(path));
        QStringList shown;
        QObject::connect(&f.link, &LinkTransport::PanelText, [&](StatusPanel panel, const QString &text) {
            if (panel == StatusPanel::Status) shown << text;
        });
        MeterModel &meter = f.port.Meter();
        meter.faults().silentAfter = meter.CommandCount();
        const auto event = QObject::connect(&f.link, &LinkTransport::TransmittedTextChanged,
                                            [&] { f.port.InjectEvent(CommEvent::CTS); });
        f.OnePoll();
        QObject::disconnect(event);
        QVERIFY(shown.contains(QStringLiteral("Status: Change in CTS Detected")));
        QTRY_COMPARE(f.link.CurrentState(), LinkTransport::State::Idle);
        meter.faults().silentAfter = -1;
        meter.SetInterface(MeterModel::Interface::RS485);
        f.OnePoll();

        const QList<QStringList> rows = ParseCsv(QString::fromUtf8(Contents(path)));
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[1].mid(5), (QStringList{QStringLiteral("no reply"), QString()}));
        QCOMPARE(rows[2].mid(5), (QStringList{QStringLiteral("refused"), QStringLiteral("The meter seems to be set for RS-485")}));
        QVERIFY(Contents(path).endsWith(",refused,The meter seems to be set for RS-485\r\n"));
    }

    // A port lost in the middle of a poll: the panel still holds the last poll's
    // values, but this poll read nothing, and its row says so.
    void aPollCutShortByALostPortShowsNoReading()
    {
        PollLogFixture f;
        f.OnePoll();
        QVERIFY(!f.records.back().reading.trimmed().isEmpty());
        f.port.LoseDeviceMidReply();
        f.OnePoll();
        QCOMPARE(f.records.back().status, Status::NoReply);
        QCOMPARE(f.records.back().reading, QString());
        QCOMPARE(f.records.back().total, QString());
        QCOMPARE(CsvReadingLog::Fields(f.records.back()).value(1), QString());
    }

    // The meter answers the poll's first reads and then no more: the row holds what
    // this poll read and leaves empty what it did not, never the previous poll's.
    void aRowHoldsOnlyWhatItsPollRead_data()
    {
        QTest::addColumn<int>("answered"); // reads of the poll the meter answers
        QTest::addColumn<bool>("reading");
        QTest::addColumn<bool>("unit");
        QTest::newRow("nothing answered") << 0 << false << false;
        QTest::newRow("the reading, not its unit") << 2 << true << false;
        QTest::newRow("all but the totalizer") << 3 << true << true;
        QTest::newRow("all but the totalizer's digits") << 4 << true << true;
    }
    void aRowHoldsOnlyWhatItsPollRead()
    {
        QFETCH(int, answered);
        QFETCH(bool, reading);
        QFETCH(bool, unit);
        PollLogFixture f;
        const QString path = f.dir.filePath(QStringLiteral("readings.csv"));
        QVERIFY(f.log.Open(path));
        f.OnePoll();
        const QStringList whole = CsvReadingLog::Fields(f.records.back());
        for (int field : {1, 2, 3, 4}) QVERIFY(!whole[field].isEmpty());
        f.port.Meter().faults().silentAfter = f.port.Meter().CommandCount() + answered;
        f.OnePoll();
        const QList<QStringList> rows = ParseCsv(QString::fromUtf8(Contents(path)));
        QCOMPARE(rows.size(), 3);
        const QStringList &row = rows[2];
        QCOMPARE(row[1], reading ? whole[1] : QString());
        QCOMPARE(row[2], unit ? whole[2] : QString());
        QCOMPARE(row[3], QString());
        QCOMPARE(row[4], QString());
        QCOMPARE(row[5], QStringLiteral("no reply"));
    }

    // A disk that takes a row only in part (here a file size limit, which cuts a
    // write short as a full disk does): the row is cut off again, the file ends with
    // the last whole row, and the message gives the system's own words.
    void aRowTheDiskTookInPartIsCutOff()
    {
        ScriptedDialogs dialogs;
        CsvReadingLog log(dialogs);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("readings.csv"));
        QVERIFY(log.Open(path));
        log.Write(Record(QStringLiteral("1"), QStringLiteral("L/s"), Status::Ok));
        const QByteArray whole = Contents(path);
        const QString row = CsvReadingLog::Row(Record(QStringLiteral("2"), QStringLiteral("L/s"), Status::Ok));

        {
            struct rlimit saved;
            QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
            const auto restore = qScopeGuard([&] {
                ::setrlimit(RLIMIT_FSIZE, &saved);
                std::signal(SIGXFSZ, SIG_DFL);
            });
            std::signal(SIGXFSZ, SIG_IGN); // the write fails with EFBIG instead
            struct rlimit limit = saved;
            limit.rlim_cur = rlim_t(whole.size() + row.size() / 2);
            QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limit), 0);
            log.Write(Record(QStringLiteral("2"), QStringLiteral("L/s"), Status::Ok));
            log.Write(Record(QStringLiteral("3"), QStringLiteral("L/s"), Status::Ok));
        }

        QVERIFY(!log.Recording());
        QCOMPARE(Contents(path), whole);
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].text, QStringLiteral("The CSV reading log ") + path
                                               + QStringLiteral(" is closed: ") + QString::fromLocal8Bit(std::strerror(EFBIG)));
    }

    // A full disk (the header cannot be written) and a folder removed under an open
    // log: one message each, the log closed, later polls write nothing.
    void aFileThatCannotBeWrittenIsToldOnceAndClosed_data()
    {
        QTest::addColumn<bool>("fullDisk");
        QTest::newRow("full disk") << true;
        QTest::newRow("folder removed") << false;
    }
    void aFileThatCannotBeWrittenIsToldOnceAndClosed()
    {
        QFETCH(bool, fullDisk);
        ScriptedDialogs dialogs;
        CsvReadingLog log(dialogs);
        QSignalSpy changes(&log, &CsvReadingLog::StateChanged);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("gone"));
        if (fullDisk) {
            if (!QFile::exists(QStringLiteral("/dev/full"))) QSKIP("no /dev/full here");
            QVERIFY(!log.Open(QStringLiteral("/dev/full")));
        } else {
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(log.Open(QDir(folder).filePath(QStringLiteral("r.csv"))));
            log.Write(Record(QStringLiteral("1"), QStringLiteral("L/s"), Status::Ok));
            QVERIFY(QDir(folder).removeRecursively());
            log.Write(Record(QStringLiteral("2"), QStringLiteral("L/s"), Status::Ok));
        }
        log.Write(Record(QStringLiteral("3"), QStringLiteral("L/s"), Status::Ok));
        QVERIFY(!log.Recording());
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].icon, OperatorDialogs::Icon::Exclamation);
        QVERIFY(dialogs.messages[0].text.startsWith(QStringLiteral("The CSV reading log ")));
        if (fullDisk) QVERIFY2(dialogs.messages[0].text.endsWith(QStringLiteral(" is closed: No space left on device")),
                               qPrintable(dialogs.messages[0].text));
        QVERIFY(!changes.isEmpty());
    }

private:
    static QString panel0Total(const QList<LiveUpdate::ReadingPanel> &shown) { return CsvReadingLog::Number(shown[0].total); }
};

QTEST_MAIN(TestCsvReadingLog)
#include "tst_csv_reading_log.moc"
