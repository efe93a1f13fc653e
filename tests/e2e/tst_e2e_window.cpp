// The whole main window over a real line to the simulated meter process: the
// start-up connection, live update, Exit, and the meter vanishing mid-run.

#include "WindowOnRealLine.h"

#include <QAction>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace {

// What the reading panel showed at the end of each poll.
struct ShownPoll
{
    QString reading;
    QString total;
};

// The window on a settings file of its own, its port bound to a simulator process.
struct WindowOnSimulator : WindowOnRealLine
{
    bool Start(const QStringList &simOptions = {})
    {
        store.Write(QStringLiteral("Time_ss"), QStringLiteral("0")); // 1000 ms, each second shortened
        if (!Open(simOptions)) return false;
        window->show();
        return true;
    }
    // Update on: from here, while it runs, each routine that ends is one of its polls.
    void StartUpdate()
    {
        window->RunMenu(Command::mnuAutoS);
        QObject::connect(&window->Meter().Talk(), &Conversation::RoutineEnded, window.get(), [this] {
            if (UpdateOn())
                polls.append({Find<QLabel>(QStringLiteral("lblMDRe"))->text(), Find<QLabel>(QStringLiteral("Label7"))->text()});
        });
    }

    bool ReadingPanelShown() const { return !Find(QStringLiteral("fraMD"))->isHidden(); }
    // The indicator shows the port open (the open image on top) and Port Open is checked.
    bool PortShownOpen() const
    {
        const QWidget *indicator = Find(QStringLiteral("Frame1"));
        return indicator->childAt(indicator->rect().center()) == Find(QStringLiteral("imgConnected"))
               && window->Action(Command::mnuOpen)->isChecked();
    }
    bool DistinctReadings() const
    {
        for (const ShownPoll &poll : polls)
            if (poll.reading != polls.first().reading) return true;
        return false;
    }

    QList<ShownPoll> polls;
};

const int StartupWaitMs = 20000;
const int PollsWaitMs = 60000;
const int ShortPollMs = 100;

} // namespace

class TestE2eWindow : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        ShortenIntervalsForRealLine();
        Timing::UpdateRateSecondMs = ShortPollMs;
    }
    void cleanup() { Timing::UpdateRateSecondMs = 1000; }
    void startupUpdateAndExit();
    void simulatorKilledMidRun();
};

void TestE2eWindow::startupUpdateAndExit()
{
    WindowOnSimulator w;
    QVERIFY2(w.Start(), qPrintable(w.sim.ErrorText()));

    QTRY_VERIFY_WITH_TIMEOUT(w.ReadingPanelShown(), StartupWaitMs);
    QVERIFY(w.PortShownOpen());
    QCOMPARE(w.Panel(StatusPanel::Device), QStringLiteral("Device: M30  "));
    QCOMPARE(w.Panel(StatusPanel::SampleTime), QStringLiteral("Sample time: 15 x 20 ms"));
    QCOMPARE(w.Panel(StatusPanel::MaxFlow), QStringLiteral("Max Flow: 20 L/s"));
    QCOMPARE(w.Panel(StatusPanel::EngUnit), QStringLiteral("Enginnering Unit: LTR/Min"));
    QCOMPARE(w.Panel(StatusPanel::Interface), QStringLiteral("Interface: RS232"));
    QCOMPARE(w.Panel(StatusPanel::Update), QStringLiteral("Update: Disabled"));
    QCOMPARE(w.Panel(StatusPanel::UpdateRate), QStringLiteral("Update Rate: 1000 ms"));
    QVERIFY(w.Find(QStringLiteral("fraStart"))->isHidden());

    w.StartUpdate();
    QCOMPARE(w.Panel(StatusPanel::Update), QStringLiteral("Update: Enabled"));
    QVERIFY(w.window->Action(Command::mnuAutoS)->isChecked());
    // The flow swings: two polls in a row may still show the same digits, a few more
    // will not.
    QTRY_VERIFY_WITH_TIMEOUT(w.polls.size() >= 2 && w.DistinctReadings(), PollsWaitMs);
    static const QRegularExpression eightDigits(QStringLiteral("^[0-9]{8}$"));
    for (const ShownPoll &poll : std::as_const(w.polls)) {
        QVERIFY2(!poll.reading.trimmed().isEmpty(), qPrintable(poll.reading));
        QVERIFY2(eightDigits.match(poll.total).hasMatch(), qPrintable(poll.total));
    }

    w.window->RunMenu(Command::mnuAutoS);
    QCOMPARE(w.Panel(StatusPanel::Update), QStringLiteral("Update: Disabled"));
    QVERIFY(!w.UpdateOn());

    w.window->mnuFileExit_Click();
    QVERIFY(w.window->Ended());
    QVERIFY(!w.port->PortOpen());
    QCOMPARE(w.dialogs.Count(QStringLiteral("No connection!")), 0);
    QVERIFY2(w.dialogs.messages.isEmpty(), qPrintable(w.dialogs.Texts().join(u'|')));
}

void TestE2eWindow::simulatorKilledMidRun()
{
    WindowOnSimulator w;
    QVERIFY2(w.Start(), qPrintable(w.sim.ErrorText()));
    QTRY_VERIFY_WITH_TIMEOUT(w.ReadingPanelShown(), StartupWaitMs);
    w.StartUpdate();
    QTRY_VERIFY_WITH_TIMEOUT(!w.polls.isEmpty(), PollsWaitMs);

    QVERIFY2(w.dialogs.messages.isEmpty(), qPrintable(w.dialogs.Texts().join(u'|')));

    w.sim.Kill();
    QTRY_VERIFY_WITH_TIMEOUT(!w.PortShownOpen(), StartupWaitMs);
    QVERIFY(!w.port->PortOpen());
    // The poll under way ends at once, Update stops and says so, and the reading
    // panel shows that its values are no longer live.
    QTRY_VERIFY_WITH_TIMEOUT(!w.UpdateOn(), PollsWaitMs);
    QCOMPARE(w.Panel(StatusPanel::Update), QStringLiteral("Update: Disabled"));
    auto *stale = w.Find<QLabel>(QStringLiteral("lblMDStale"));
    QVERIFY(stale->isVisible());
    QVERIFY(!stale->text().isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(w.window->Meter().Link().CurrentState(), LinkTransport::State::Closed, PollsWaitMs);
    // From here nothing starts: no poll, no reopening.
    QSignalSpy started(&w.window->Meter().Talk(), &Conversation::RoutineStarted);
    QTest::qWait(3 * Timing::ReplyTimeoutMs);
    QCOMPARE(started.count(), 0);

    // The loss is reported once, as a line event with the port's own description,
    // and nothing else: nothing tries to reopen the port.
    const QString portPrefix = QStringLiteral("Com1 (%1): ").arg(w.sim.LinkPath());
    QCOMPARE(w.dialogs.messages.size(), 1);
    const OperatorDialogs::Message &lost = w.dialogs.messages.first();
    QCOMPARE(lost.title, QStringLiteral("Click Cancel to quit, OK to ignore."));
    QVERIFY2(lost.text.startsWith(portPrefix), qPrintable(lost.text));

    // Exit still ends the window with the device gone.
    w.window->mnuFileExit_Click();
    QVERIFY(w.window->Ended());
}

QTEST_MAIN(TestE2eWindow)
#include "tst_e2e_window.moc"
