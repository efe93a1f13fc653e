// Whether the reading panel's values are live, and the reason shown when they are not.

#include "monitor/ReadingLiveness.h"

#include <QSignalSpy>
#include <QtTest>

using Reason = ReadingLiveness::Reason;
// Lets QVariant hold the enum, which the data table's Reason column and QFETCH need.
Q_DECLARE_METATYPE(Reason)

class TestReadingLiveness : public QObject
{
    Q_OBJECT
private slots:
    // Events in order: "ok" and "failed" polls, "stop" (Update), "close" and "lost"
    // (the port), "terminal".
    void reasonAfterEvents_data()
    {
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<Reason>("reason");
        QTest::newRow("nothing polled yet") << QStringList{} << Reason::NotYetPolled;
        // Before the first poll there is no value that could have gone stale, so these events
        // leave the starting reason alone.
        QTest::newRow("the hint stays through a stop and a close") << QStringList{"stop", "close", "terminal"}
                                                                  << Reason::NotYetPolled;
        QTest::newRow("a good poll") << QStringList{"ok"} << Reason::Live;
        // A failed poll counts as a poll: it ends NotYetPolled even when no good one came before.
        QTest::newRow("a failed first poll") << QStringList{"failed"} << Reason::PollFailed;
        QTest::newRow("a failed poll") << QStringList{"ok", "failed"} << Reason::PollFailed;
        QTest::newRow("good again") << QStringList{"ok", "failed", "ok"} << Reason::Live;
        QTest::newRow("Update stopped") << QStringList{"ok", "stop"} << Reason::UpdateStopped;
        // A stop replaces PollFailed, whereas a lost port is not replaced by a failed poll, as a
        // later row shows.
        QTest::newRow("stopped after a failure") << QStringList{"ok", "failed", "stop"} << Reason::UpdateStopped;
        QTest::newRow("port closed while Update ran") << QStringList{"ok", "stop", "close"} << Reason::PortClosed;
        // The stop and the close may arrive in either order; this row and the one before it must
        // both end at PortClosed.
        QTest::newRow("closed, then Update's stop") << QStringList{"ok", "close", "stop"} << Reason::PortClosed;
        // A loss outranks the close that follows it, so the more telling reason stays.
        QTest::newRow("port lost") << QStringList{"ok", "stop", "lost", "close"} << Reason::PortLost;
        QTest::newRow("lost before the failed poll") << QStringList{"ok", "lost", "failed"} << Reason::PortLost;
        QTest::newRow("the terminal had the line") << QStringList{"ok", "stop", "terminal"} << Reason::TerminalShown;
        // A close does replace TerminalShown, unlike PortLost.
        QTest::newRow("terminal closed its port") << QStringList{"ok", "stop", "terminal", "close"} << Reason::PortClosed;
        // A good poll clears even a loss, as it proves that values are arriving again.
        QTest::newRow("a new poll after all") << QStringList{"ok", "lost", "ok"} << Reason::Live;
    }

    void reasonAfterEvents()
    {
        QFETCH(QStringList, events);
        QFETCH(Reason, reason);
        ReadingLiveness liveness;
        // Every event is followed by the three calls that switch things back on. So "ok", "stop"
        // really ends with Update on again, and the reason must still be UpdateStopped.
        for (const QString &event : events) {
            if (event == QLatin1String("ok")) liveness.PollEnded(true);
            else if (event == QLatin1String("failed")) liveness.PollEnded(false);
            else if (event == QLatin1String("stop")) liveness.UpdateSwitched(false);
            else if (event == QLatin1String("close")) liveness.PortSwitched(false);
            else if (event == QLatin1String("lost")) liveness.PortLost();
            else if (event == QLatin1String("terminal")) liveness.TerminalShown(true);
            else QFAIL("unknown event");
            // Switching on again changes nothing until a poll has come.
            liveness.UpdateSwitched(true);
            liveness.PortSwitched(true);
            // Leaving the terminal does not make the old values live: the row ending in "terminal"
            // still expects TerminalShown after this call.
            liveness.TerminalShown(false);
        }
        QCOMPARE(liveness.Why(), reason);
        QCOMPARE(liveness.Live(), reason == Reason::Live);
        // The note is empty exactly when the values are live, so an empty note can stand for that
        // state.
        QCOMPARE(liveness.Note().isEmpty(), reason == Reason::Live);
    }

    void changedOnlyWhenTheReasonChanges()
    {
        ReadingLiveness liveness;
        // A spy records only what is emitted after its construction, so it has to precede the
        // first event.
        QSignalSpy changed(&liveness, &ReadingLiveness::Changed);
        liveness.PollEnded(true);
        liveness.PollEnded(true);
        // The first good poll moves NotYetPolled to Live; the second leaves Live as it is and
        // emits nothing.
        QCOMPARE(changed.count(), 1);
        liveness.UpdateSwitched(false);
        liveness.UpdateSwitched(false);
        // The count is a running total: one for going live, one for the first stop, none for the
        // repeat.
        QCOMPARE(changed.count(), 2);
    }

    void theNotesAreShortAndDistinct()
    {
        QSet<QString> notes;
        // Live is left out because its note is empty, which the check in the loop would reject.
        for (Reason reason : {Reason::NotYetPolled, Reason::PollFailed, Reason::UpdateStopped, Reason::TerminalShown,
                              Reason::PortClosed, Reason::PortLost}) {
            const QString note = ReadingLiveness::Note(reason);
            QVERIFY(!note.isEmpty());
            notes.insert(note);
        }
        // The set drops duplicates, so two reasons sharing a note would leave fewer than six.
        QCOMPARE(notes.size(), 6);
        QCOMPARE(ReadingLiveness::Note(Reason::UpdateStopped), QStringLiteral("Not live: Update stopped"));
    }
};

QTEST_MAIN(TestReadingLiveness)
#include "tst_reading_liveness.moc"
