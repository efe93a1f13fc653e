// The data log recorder: the line format, append and replace, a line at the first
// poll after each recording interval with the interval starting again at the line,
// the recorder's states, and writes that fail.

#include "ScriptedDialogs.h"
#include "program/AppState.h"
#include "common/EventWait.h"
#include "monitor/DataLogRecorder.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {
using Answer = OperatorDialogs::Answer;

QByteArray Contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

struct RecorderFixture
{
    bool Open(const QString &path)
    {
        dialogs.openPaths << path;
        recorder.OpenDataLogFile();
        return recorder.DataLogOpen();
    }
    // One recording interval elapses, then a poll ends with this reading.
    void IntervalThenPoll(const QString &reading, const QString &unit)
    {
        recorder.Timer5Tick();
        recorder.PollFinished(reading, unit);
    }

    AppState state;
    ScriptedDialogs dialogs;
    DataLogRecorder recorder{state, dialogs};
    QTemporaryDir dir;
    QString Path(const char *name) const { return dir.filePath(QLatin1String(name)); }
};
} // namespace

class TestDataLogRecorder : public QObject
{
    Q_OBJECT
private slots:
    void init() { EventWait::Reset(); }

    void aLineIsTheReadingThreeBlanksAndTheUnit()
    {
        RecorderFixture f;
        QSignalSpy captions(&f.recorder, &DataLogRecorder::CaptionChanged);
        QVERIFY(f.Open(f.Path("flow.log")));
        QCOMPARE(captions.takeFirst().at(0).toString(), QStringLiteral("KAVRIN Terminal - flow.log"));
        QCOMPARE(f.dialogs.fileRequests.first().title, QStringLiteral("Open Auto Log File"));
        QCOMPARE(f.state.MenuStateDataLogOpen, false);
        QCOMPARE(f.state.MenuStateDataLogClose, true);

        f.recorder.RecorderStart();
        QCOMPARE(f.dialogs.beeps, 1);
        f.IntervalThenPoll(QStringLiteral("123.45"), QStringLiteral("LB/Sec"));
        f.IntervalThenPoll(QString(12, u' '), QStringLiteral("LTR/Min")); // no reading obtained
        f.IntervalThenPoll(QString(), QStringLiteral("GAL/Hr"));           // point code outside its table
        // Every line is in the file as soon as it is written.
        QCOMPARE(Contents(f.Path("flow.log")),
                 QByteArray("123.45   LB/Sec\r\n") + QByteArray(15, ' ') + "LTR/Min\r\n" + "   GAL/Hr\r\n");
    }

    void anExistingLogIsAppendedToOrReplaced()
    {
        RecorderFixture f;
        const QString path = f.Path("day.log");
        QVERIFY(f.Open(path));
        f.recorder.RecorderStart();
        f.IntervalThenPoll(QStringLiteral("1.00"), QStringLiteral("L/s"));
        f.recorder.CloseDataLogFile();

        f.dialogs.answers = {Answer::No};
        QVERIFY(f.Open(path));
        f.recorder.RecorderStart();
        f.IntervalThenPoll(QStringLiteral("2.00"), QStringLiteral("L/s"));
        QCOMPARE(Contents(path), QByteArray("1.00   L/s\r\n2.00   L/s\r\n"));
        f.recorder.CloseDataLogFile();

        f.dialogs.answers = {Answer::Cancel, Answer::Yes};
        f.dialogs.openPaths << path; // shown again after Cancel
        QVERIFY(f.Open(path));
        f.recorder.RecorderStart();
        f.IntervalThenPoll(QStringLiteral("3.00"), QStringLiteral("L/s"));
        QCOMPARE(Contents(path), QByteArray("3.00   L/s\r\n"));
        QCOMPARE(f.dialogs.fileRequests.size(), 4);
    }

    // A line at the first poll after each interval, one per interval however many
    // polls come; none while the recorder is off.
    void aLineAtTheFirstPollAfterEachInterval()
    {
        RecorderFixture f;
        const QString path = f.Path("polls.log");
        QVERIFY(f.Open(path));
        f.recorder.Timer5Tick();
        f.recorder.PollFinished(QStringLiteral("0.50"), QStringLiteral("L/s")); // recorder off
        f.recorder.RecorderStart();
        f.recorder.PollFinished(QStringLiteral("1.00"), QStringLiteral("L/s")); // no interval yet
        f.recorder.Timer5Tick();
        QVERIFY(f.recorder.LogLineDue());
        f.recorder.PollFinished(QStringLiteral("2.00"), QStringLiteral("L/s"));
        QVERIFY(!f.recorder.LogLineDue());
        f.recorder.PollFinished(QStringLiteral("3.00"), QStringLiteral("L/s"));
        f.recorder.Timer5Tick();
        f.recorder.Timer5Tick(); // two intervals before the next poll: still one line
        f.recorder.PollFinished(QStringLiteral("4.00"), QStringLiteral("L/s"));
        f.recorder.PollFinished(QStringLiteral("5.00"), QStringLiteral("L/s"));
        f.recorder.RecorderStop();
        f.recorder.Timer5Tick();
        f.recorder.PollFinished(QStringLiteral("6.00"), QStringLiteral("L/s"));
        QCOMPARE(Contents(path), QByteArray("2.00   L/s\r\n4.00   L/s\r\n"));
        QCOMPARE(f.dialogs.beeps, 2);
    }

    // The recording interval starts again when a line has been written, and Start
    // Update sets it from the stored index.
    void theIntervalRestartsAtEachLine()
    {
        RecorderFixture f;
        QVERIFY(f.Open(f.Path("restart.log")));
        f.recorder.SetInterval(60000);
        f.recorder.RecorderStart();
        QVERIFY(f.recorder.IntervalTimer().isActive());
        QTest::qWait(60);
        const int before = f.recorder.IntervalTimer().remainingTime();
        f.IntervalThenPoll(QStringLiteral("1.00"), QStringLiteral("L/s"));
        QVERIFY(f.recorder.IntervalTimer().isActive());
        QVERIFY2(f.recorder.IntervalTimer().remainingTime() > before,
                 qPrintable(QStringLiteral("%1 then %2").arg(before).arg(f.recorder.IntervalTimer().remainingTime())));

        f.state.LogIntervalIndex = 4;
        f.recorder.UpdateSwitched(true);
        QCOMPARE(f.recorder.IntervalTimer().interval(), 5000);
        QVERIFY(f.recorder.IntervalTimer().isActive());
        f.recorder.RecorderStop();
        f.recorder.UpdateSwitched(true);
        QVERIFY(!f.recorder.IntervalTimer().isActive()); // not recording: Update leaves it off
    }

    void closingWhileRecordingSwitchesTheRecorderOff()
    {
        RecorderFixture f;
        const QString path = f.Path("closed.log");
        QVERIFY(f.Open(path));
        f.recorder.RecorderStart();
        QSignalSpy states(&f.recorder, &DataLogRecorder::StateChanged);
        QSignalSpy captions(&f.recorder, &DataLogRecorder::CaptionChanged);
        f.recorder.CloseDataLogFile();
        QVERIFY(!f.recorder.DataLogOpen());
        QVERIFY(!f.recorder.RecorderOn());
        QVERIFY(!f.recorder.IntervalTimer().isActive());
        QCOMPARE(states.size(), 1);
        QCOMPARE(captions.first().at(0).toString(), QStringLiteral("KAVRIN Terminal"));
        QCOMPARE(f.state.MenuStateDataLogOpen, true);
        QCOMPARE(f.state.MenuStateDataLogClose, false);
        // Nothing can switch it on again, and no poll writes.
        f.recorder.RecorderStart();
        QVERIFY(!f.recorder.RecorderOn());
        f.IntervalThenPoll(QStringLiteral("1.00"), QStringLiteral("L/s"));
        QCOMPARE(Contents(path), QByteArray());
    }

    // A full disk: the system's words with Retry and Cancel and a critical icon;
    // Cancel closes the data log; nothing is reported written.
    void aFailedWriteAsksRetryOrCancel()
    {
        RecorderFixture f;
        f.dialogs.answers = {Answer::No, Answer::Retry, Answer::Cancel};
        QVERIFY(f.Open(QStringLiteral("/dev/full")));
        f.recorder.RecorderStart();
        QVERIFY(!f.recorder.WriteLogLine(QStringLiteral("1.00   L/s")));
        QCOMPARE(f.dialogs.messages.size(), 3);
        for (int i = 1; i < 3; ++i) {
            QCOMPARE(f.dialogs.messages[i].text, QStringLiteral("No space left on device"));
            QCOMPARE(f.dialogs.messages[i].buttons, OperatorDialogs::Buttons::RetryCancel);
            QCOMPARE(f.dialogs.messages[i].icon, OperatorDialogs::Icon::Critical);
        }
        QVERIFY(!f.recorder.DataLogOpen());
        QVERIFY(!f.recorder.RecorderOn());
    }

    void aPathThatCannotBeOpenedLeavesTheLogClosed()
    {
        RecorderFixture f;
        QSignalSpy states(&f.recorder, &DataLogRecorder::StateChanged);
        QVERIFY(!f.Open(f.Path("missing/x.log")));
        QCOMPARE(f.dialogs.Texts(), QStringList{QStringLiteral("No such file or directory")});
        QVERIFY(states.isEmpty());
        QCOMPARE(f.state.MenuStateDataLogClose, false);
    }
};

QTEST_GUILESS_MAIN(TestDataLogRecorder)
#include "tst_data_log_recorder.moc"
