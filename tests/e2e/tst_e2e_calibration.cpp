// The scale factor adjustment over a real line to the simulated meter process, with
// live update polling: commits asked for in the middle of a poll wait for it, each
// write and its read-back stand together, and no command leaves while a read awaits
// its reply.

#include "WindowOnRealLine.h"
#include "calibration/ui/FilteredBox.h"
#include "common/SettingsKeys.h"
#include "link/ReplyWait.h"

#include <QAction>
#include <QFrame>
#include <QGroupBox>
#include <QTest>

namespace {

const int StartupWaitMs = 20000;
const int RunWaitMs = 60000;
const QString ShortestUpdateRate = QStringLiteral("0"); // the first of the update rates: a poll a second
const QString PollStart = QStringLiteral("M3002:01014F00");
const QString FactorWrite = QStringLiteral("M3000:04011800");
const QString FactorReadBack = QStringLiteral("M3002:04011800");

// The commands of one meter routine, as they left.
struct Routine
{
    QStringList commands;
};

} // namespace

class TestE2eCalibration : public QObject
{
    Q_OBJECT
private slots:
    void init() { ShortenIntervalsForRealLine(); }
    void commitsTakeTheirTurnWithThePoll();
};

void TestE2eCalibration::commitsTakeTheirTurnWithThePoll()
{
    WindowOnRealLine w;
    w.store.Write(SettingsKeys::TimeSs(), ShortestUpdateRate);
    QVERIFY2(w.Open(), qPrintable(w.sim.ErrorText()));
    frmTerminal &window = *w.window;
    ScriptedDialogs &dialogs = w.dialogs;
    window.show();
    QTRY_VERIFY_WITH_TIMEOUT(!window.findChild<QFrame *>(QStringLiteral("fraMD"))->isHidden(), StartupWaitMs);
    QCOMPARE(window.State().Device.ScaleFactor, 100000);
    auto *box = window.findChild<FilteredBox *>(QStringLiteral("txtScaleFactor"));
    QVERIFY(box);
    auto *panel = window.findChild<QGroupBox *>(QStringLiteral("fraCalibrate"));
    QVERIFY(panel);

    LinkTransport &link = window.Meter().Link();
    Conversation &talk = window.Meter().Talk();
    QList<Routine> routines;
    int depth = 0;
    int overlaps = 0;
    int nested = 0;
    quint64 readsSent = 0;
    quint64 readsEnded = 0;
    connect(&talk, &Conversation::RoutineStarted, this, [&] {
        if (depth++ > 0) ++nested;
        routines.append(Routine{});
    });
    connect(&talk, &Conversation::RoutineEnded, this, [&] { --depth; });
    connect(&link, &LinkTransport::ReadFinished, this, [&] { ++readsEnded; });

    // Commits typed at the start of a poll, while it waits for the meter.
    const QList<qint32> factors = {101000, 102500, 99000, 100250, 100000};
    qsizetype next = 0;
    int polls = 0;
    int commitsInsidePolls = 0;
    connect(&link, &LinkTransport::TransmittedTextChanged, this, [&](const QString &command) {
        if (readsSent != readsEnded) ++overlaps;
        if (!command.startsWith(QStringLiteral("M3000"))) ++readsSent;
        if (!routines.isEmpty()) routines.last().commands.append(command);
        if (command != PollStart) return;
        ++polls;
        // Every other poll; the one in between shows the new factor's effect.
        if (next < factors.size() && polls % 2 == 0) {
            if (talk.InRoutine()) ++commitsInsidePolls;
            box->selectAll();
            QTest::keyClicks(box, QString::number(factors[next++]));
            QTest::keyClick(box, Qt::Key_Return);
        }
    });

    dialogs.answers = {OperatorDialogs::Answer::Yes};
    window.RunMenu(Command::mnuOptionsCalibrate);
    QVERIFY(panel->isVisible());
    QVERIFY(window.Action(Command::mnuAutoS)->isChecked());

    QTRY_VERIFY_WITH_TIMEOUT(next == factors.size() && !talk.InRoutine() && polls > 2 * factors.size() + 1,
                             RunWaitMs);
    QVERIFY2(dialogs.messages.size() == 1, qPrintable(dialogs.Texts().join(u'|'))); // the warning only
    QCOMPARE(commitsInsidePolls, factors.size());
    QCOMPARE(overlaps, 0);
    QCOMPARE(nested, 0);

    // Each routine is a whole poll or a whole commit: a write and its read-back.
    int commits = 0;
    for (const Routine &routine : std::as_const(routines)) {
        const bool writes = std::any_of(routine.commands.begin(), routine.commands.end(),
                                        [](const QString &c) { return c.startsWith(QStringLiteral("M3000")); });
        if (!writes) continue;
        ++commits;
        QCOMPARE(routine.commands.size(), 2);
        QVERIFY2(routine.commands[0].startsWith(FactorWrite), qPrintable(routine.commands.join(u' ')));
        QCOMPARE(routine.commands[1], FactorReadBack);
    }
    // The last commit writes 100000 again: the meter's own factor after the first.
    QCOMPARE(commits, factors.size());
    QCOMPARE(window.State().Device.ScaleFactor, 100000);

    // The meter holds what the program says it confirmed.
    window.RunMenu(Command::mnuAutoS);
    QTRY_VERIFY_WITH_TIMEOUT(!window.Action(Command::mnuAutoS)->isChecked() && !talk.InRoutine(), RunWaitMs);
    QVERIFY(panel->isHidden());
    std::optional<QString> factor;
    talk.Run(Conversation::Origin::Operator, [&] {
        ReplyWait wait(talk);
        factor = wait.Read(FactorReadBack);
    });
    QCOMPARE(factor, std::optional<QString>(QStringLiteral("000186A0")));

    window.RunMenu(Command::mnuFileExit);
    QTRY_VERIFY(window.Ended());
}

QTEST_MAIN(TestE2eCalibration)
#include "tst_e2e_calibration.moc"
