// The whole main window over a real line to the simulated meter process: the
// start-up connection, live update, Exit, and the meter vanishing mid-run.

#include "WindowOnRealLine.h"
#include "app/frmTerminalUi.h"
#include "app/CommandSet.h"

#include <QAction>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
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
        store.Write(QStringLiteral("Time_ss"), QStringLiteral("0")); // 1000 ms, shortened below
        if (!Open(simOptions)) return false;
        // What each poll left shown, once it has ended.
        QObject::connect(&window->Live(), &LiveUpdate::PollEnded, window.get(), [this] {
            polls.append({window->Ui().lblMDRe->text(), window->Ui().Label7->text()});
        });
        window->show();
        return true;
    }

    QString Panel(StatusPanel key) const { return window->Ui().Panel(key)->text(); }
    bool ReadingPanelShown() const { return !window->Ui().fraMD->isHidden(); }
    bool PortShownOpen() const
    {
        return window->Ui().ConnectedShown() && window->Action(Command::mnuOpen)->isChecked();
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
    void init() { ShortenIntervalsForRealLine(); }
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
    QVERIFY(w.window->Ui().fraStart->isHidden());

    w.window->Live().SetPollInterval(ShortPollMs);
    w.window->RunMenu(Command::mnuAutoS);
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
    QVERIFY(!w.window->State().UpdateActive);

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
    w.window->Live().SetPollInterval(ShortPollMs);
    w.window->RunMenu(Command::mnuAutoS);
    QTRY_VERIFY_WITH_TIMEOUT(!w.polls.isEmpty(), PollsWaitMs);

    QVERIFY2(w.dialogs.messages.isEmpty(), qPrintable(w.dialogs.Texts().join(u'|')));

    w.sim.Kill();
    QTRY_VERIFY_WITH_TIMEOUT(!w.PortShownOpen(), StartupWaitMs);
    QVERIFY(!w.port->PortOpen());
    // The poll under way ends at once, Update stops and says so, and the reading
    // panel shows that its values are no longer live.
    QTRY_VERIFY_WITH_TIMEOUT(!w.window->State().UpdateActive, PollsWaitMs);
    QVERIFY(!w.window->Live().PollScheduled());
    QCOMPARE(w.Panel(StatusPanel::Update), QStringLiteral("Update: Disabled"));
    QVERIFY(!w.window->Action(Command::mnuAutoS)->isChecked());
    QVERIFY(!w.window->Live().Panel().Live());
    QVERIFY(w.window->Ui().lblMDStale->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(w.window->Link().CurrentState(), LinkTransport::State::Closed, PollsWaitMs);
    QTest::qWait(3 * Timing::ReplyTimeoutMs);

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
