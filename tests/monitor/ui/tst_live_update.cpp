// Live update on its own in a bare shell: one poll on the wire, the reading card,
// Start and Stop with the commands they disable and restore, the Flow command, the
// start-up connection and its progress box, and the status refresh.

#include "TestShell.h"
#include "device/DeviceParameterMap.h"
#include "monitor/ui/LiveUpdateInstall.h"

#include <QLabel>
#include <QProgressBar>
#include <QtTest>

namespace {
const QList<QByteArray> OnePoll = {"M3002:01014F00", "M3002:0A012A00", "M3002:0101E400", "M3002:02010900",
                                   "M3002:08017400"};

// Live update installed into the bare shell, in front of the simulated meter; the
// test says which logs are open.
struct LiveFixture : ShellFixture
{
    LiveUpdate &Live() { return *parts->live; }
    // The start-up connection, as the window's load runs it.
    void StartUp() { talk.Run(Conversation::Origin::Operator, [this] { Live().StartupConnect(); }); }
    // Started up, with the reading card shown.
    void Start()
    {
        StartUp();
        if (!QTest::qWaitFor([&] { return !Card()->isHidden(); }, 5000)) qWarning("the start-up connection did not finish");
    }
    QWidget *Card() { return shell.findChild<QWidget *>(QStringLiteral("fraMD")); }
    QLabel *Label(const char *name) { return shell.findChild<QLabel *>(QString::fromLatin1(name)); }
    QAction *Menu(Command command) { return shell.Action(command); }
    QString Panel(StatusPanel key) { return panels.Text(key); }
    QList<QByteArray> Commands() const { return port.WrittenCommandBytes(); }

    CommandStates::OpenLogs openLogs;
    std::unique_ptr<LiveUpdateInstall::Live> parts =
        LiveUpdateInstall::Install(shell, meter, state, {[this] { return openLogs; }});
};

// How a start-up connection can fail to reach the meter: the port does not open, or
// the meter does not answer. Either way the meter answers later.
enum class StartUp { PortMissing, MeterSilent };

void failingStartUp(LiveFixture &f, StartUp how)
{
    if (how == StartUp::PortMissing) f.port.RefuseOpen();
    else f.port.Meter().faults().silentAfter = 0;
    f.StartUp();
    QTRY_VERIFY(f.port.OpenAttempts() >= 1 && !f.talk.Busy());
    f.port.AcceptOpen();
    f.port.Meter().faults().silentAfter = -1;
}

void startUpCases()
{
    QTest::addColumn<StartUp>("how");
    QTest::newRow("port missing") << StartUp::PortMissing;
    QTest::newRow("meter silent") << StartUp::MeterSilent;
}
} // namespace
Q_DECLARE_METATYPE(StartUp)

class TestLiveUpdate : public QObject
{
    Q_OBJECT

private slots:
    void onePollReadsInOrderAndFillsThePanel()
    {
        LiveFixture f;
        f.Start();
        MeterModel &meter = f.port.Meter();
        f.shell.RunMenu(Command::mnuAutoS);
        f.port.ClearWrites();
        meter.SetValue(0x0109, 2, 1);
        f.Live().PollTick();
        QCOMPARE(f.Commands(), OnePoll);
        const QString reading = f.Label("lblMDRe")->text();
        QVERIFY2(reading.contains(u'.'), qPrintable(reading));
        QCOMPARE(reading, f.state.FlowReading);
        QCOMPARE(f.Label("lblMDEU")->text(), QStringLiteral("LTR/Min"));
        QCOMPARE(f.Label("Label7")->text().size(), 8);
        QCOMPARE(f.Label("Label12")->text(), QStringLiteral(" K  LTR"));
        QVERIFY(f.Live().PollScheduled()); // one interval after the totalizer read
        QVERIFY(f.dialogs.messages.isEmpty());

        // The reading moves with the meter's flow.
        f.port.AdvanceFlow(60000);
        meter.SetFlowRate(meter.FlowRate() * 1.5);
        f.port.AdvanceFlow(1000);
        f.Live().PollTick();
        QVERIFY(f.Label("lblMDRe")->text() != reading);
    }

    // A poll is a routine of its own: one that falls due while another routine waits
    // on the operator (a box open) is not run inside that wait; Update polls again
    // once the conversation is free, each poll starting a routine before its reads.
    void aDuePollWaitsForTheRoutineUnderWay()
    {
        LiveFixture f;
        f.Start();
        f.shell.RunMenu(Command::mnuAutoS);
        f.Live().SetPollInterval(20);
        bool fresh = false;
        bool boxOpen = false;
        int polls = 0;
        QStringList faults;
        QObject::connect(&f.talk, &Conversation::RoutineStarted, &f.talk, [&] { fresh = true; });
        QObject::connect(&f.link, &LinkTransport::TransmittedTextChanged, &f.link, [&] { fresh = false; });
        QObject::connect(&f.Live(), &LiveUpdate::PollStarted, &f.talk, [&] {
            if (boxOpen) faults << QStringLiteral("a poll ran while a box was open");
            if (!fresh) faults << QStringLiteral("a poll ran inside another routine");
            fresh = false;
            ++polls;
        });
        f.dialogs.holdMs = 200; // several poll intervals
        f.dialogs.onAsk = [&](const OperatorDialogs::Message &) {
            boxOpen = true;
            f.Live().PollTick(); // a poll falls due meanwhile
        };
        f.talk.Run(Conversation::Origin::Operator, [&] {
            OperatorDialogs::Message message;
            message.text = QStringLiteral("A question of another routine");
            f.guarded.Ask(message);
            boxOpen = false;
        });
        QVERIFY(!boxOpen);
        QTRY_VERIFY(polls >= 2);
        QCOMPARE(faults, QStringList());
    }

    // A poll whose totalizer read gets no answer: the reading it read looks live, the
    // totalizer before it stays, dimmed, and a line says the dimmed values are old.
    void aValueThePollDidNotReadIsShownNotLive()
    {
        LiveFixture f;
        f.Start();
        f.shell.RunMenu(Command::mnuAutoS);
        f.Live().PollTick();
        QLabel *reading = f.Label("lblMDRe");
        QLabel *total = f.Label("Label7");
        QLabel *note = f.Label("lblMDStale");
        const QString liveStyle = reading->styleSheet();
        QCOMPARE(total->styleSheet(), liveStyle);
        QVERIFY(note->isHidden());
        const QString totalRead = total->text();
        f.port.Meter().faults().silentAfter = f.port.Meter().CommandCount() + 3;
        f.Live().PollTick();
        QCOMPARE(reading->styleSheet(), liveStyle);
        QVERIFY(total->styleSheet() != liveStyle);
        QCOMPARE(total->text(), totalRead);
        QVERIFY(!note->isHidden());
        // The meter answers again: the next poll reads it all, and all is live.
        f.port.Meter().faults().silentAfter = -1;
        QTest::qWait(3 * Timing::LineSettleMs);
        f.Live().PollTick();
        QCOMPARE(total->styleSheet(), liveStyle);
        QVERIFY(note->isHidden());
    }

    void aMultiplierOutsideItsTableKeepsTheCaption()
    {
        LiveFixture f;
        f.Start();
        f.shell.RunMenu(Command::mnuAutoS);
        f.port.Meter().SetValue(0x0109, 2, 1);
        f.Live().PollTick();
        QCOMPARE(f.Label("Label12")->text(), QStringLiteral(" K  LTR"));
        f.port.Meter().SetValue(0x0109, 2, 3);
        f.Live().PollTick();
        QCOMPARE(f.Label("Label12")->text(), QStringLiteral(" K  LTR"));
    }

    void aMissingDisplayReadingShowsTwelveBlanks()
    {
        LiveFixture f;
        f.Start();
        // The point code is answered, the digits are not.
        f.port.Meter().faults().silentAfter = f.port.Meter().CommandCount() + 1;
        QString reading;
        f.talk.Run(Conversation::Origin::Operator, [&] { reading = f.Live().GetDispFlowEU(); });
        QCOMPARE(reading, QString(12, u' '));
        QVERIFY(f.dialogs.Texts().contains(QStringLiteral("Communication ERROR. Can not get\r device F.S. Flow!")));
    }

    void aPointCodeOutsideItsTableGivesAnEmptyReading()
    {
        LiveFixture f;
        f.Start();
        f.port.Meter().SetValue(0x014F, 1, 9);
        f.shell.RunMenu(Command::mnuCommandsFlow);
        QCOMPARE(f.Label("lblMDRe")->text(), QString());
        QCOMPARE(f.Label("Label12")->text(), QStringLiteral("LTR"));
    }

    void theFlowCommandReadsOnceWithoutTheTotalizer()
    {
        LiveFixture f;
        f.Start();
        f.port.ClearWrites();
        f.shell.RunMenu(Command::mnuCommandsFlow);
        QCOMPARE(f.Commands(), OnePoll.mid(0, 3));
        QVERIFY(!f.Label("lblMDRe")->text().isEmpty());
        QVERIFY(!f.Live().PollScheduled());
    }

    void startAndStopSetAndRestoreTheCommands()
    {
        LiveFixture f;
        f.Start();
        QWidget *indicator = f.shell.findChild<QWidget *>(QStringLiteral("Frame1"));
        QList<bool> heard; // by the features that follow Update
        f.shell.OnUpdateSwitched(&f.shell, [&heard](bool active) { heard.append(active); });
        f.shell.RunMenu(Command::mnuAutoS);
        QCOMPARE(heard, QList<bool>{true});
        QVERIFY(f.state.UpdateActive);
        QCOMPARE(f.Panel(StatusPanel::Update), QStringLiteral("Update: Enabled"));
        QVERIFY(f.Menu(Command::mnuAutoS)->isChecked());
        QCOMPARE(f.state.DevInfoFlag, 1);
        QVERIFY(f.Live().PollScheduled());
        for (Command menu : {Command::mnuOpen, Command::mnuMSComm, Command::mnuProperties, Command::mnuDeviceSinhronize,
                             Command::mnuOptionsBackDoor, Command::mnuOptionsMemExport, Command::mnuOptionsMemImport,
                             Command::mnuOptionsCalibrate, Command::mnuOptionsView, Command::mnuOptionRescale,
                             Command::mnuDProperties, Command::mnuOpenLog, Command::mnuFileALogO, Command::mnuOALF}) {
            QVERIFY2(!f.Menu(menu)->isEnabled(), qPrintable(Commands::Of(menu).name));
            QCOMPARE(f.Menu(menu)->toolTip(), UpdateCommands::OffDuringUpdateTip());
        }
        for (ToolButton button : {ToolButton::DialPhoneNumber, ToolButton::HangUpPhone, ToolButton::Properties,
                                  ToolButton::OpenLogFile, ToolButton::ALogO})
            QVERIFY2(!f.shell.Button(button)->isEnabled(), qPrintable(Commands::Of(button).key));
        QVERIFY(!indicator->isEnabled());
        for (Command menu : {Command::mnuCommandsFlow, Command::mnuMonitor, Command::mnuFileExit, Command::mnuHelpA})
            QVERIFY2(f.Menu(menu)->isEnabled(), qPrintable(Commands::Of(menu).name));

        // A log opened meanwhile: once stopped, the file commands come back as the
        // logs stand.
        f.openLogs.communications = true;
        f.shell.RunMenu(Command::mnuAutoS);
        QVERIFY(!f.state.UpdateActive);
        QCOMPARE(f.Panel(StatusPanel::Update), QStringLiteral("Update: Disabled"));
        QVERIFY(!f.Menu(Command::mnuAutoS)->isChecked());
        QCOMPARE(f.state.DevInfoFlag, 0);
        QVERIFY(f.Menu(Command::mnuOpen)->isEnabled());
        QVERIFY(f.Menu(Command::mnuOpen)->toolTip() != UpdateCommands::OffDuringUpdateTip());
        QVERIFY(!f.Menu(Command::mnuOpenLog)->isEnabled());
        QVERIFY(f.Menu(Command::mnuCloseLog)->isEnabled());
        QVERIFY(!f.Menu(Command::mnuFileALogC)->isEnabled());
        QVERIFY(f.shell.Button(ToolButton::CloseLogFile)->isEnabled());
        QVERIFY(!f.shell.Button(ToolButton::ALogC)->isEnabled());
        QVERIFY(indicator->isEnabled());
        QCOMPARE(heard, (QList<bool>{true, false}));
    }

    void stoppingWhileAPollWaitsLetsItFinishAndEndsThePolling()
    {
        LiveFixture f;
        f.Start();
        f.shell.RunMenu(Command::mnuAutoS);
        f.Live().SetPollInterval(20);
        f.port.Meter().faults().replyDelayMs = 30;
        f.port.ClearWrites();
        QTimer::singleShot(40, &f.shell, [&] { f.shell.RunMenu(Command::mnuAutoS); });
        f.Live().PollTick();
        QCOMPARE(f.Commands(), OnePoll); // the poll finished its reads
        QVERIFY(!f.Live().PollScheduled());
        const qsizetype after = f.port.Writes().size();
        QTest::qWait(100);
        QCOMPARE(f.port.Writes().size(), after);
    }

    // The time base comes only from a synchronisation: Update after a start-up that
    // did not reach the meter synchronises first, and shows no unit it has not read.
    void aUnitIsShownOnlyOnceTheConfigurationIsRead_data() { startUpCases(); }
    void aUnitIsShownOnlyOnceTheConfigurationIsRead()
    {
        QFETCH(StartUp, how);
        LiveFixture f;
        failingStartUp(f, how);
        QStringList units;
        QObject::connect(&f.Live(), &LiveUpdate::PanelChanged, [&] {
            if (!f.Live().Panel().unit.isEmpty()) units.append(f.Live().Panel().unit);
        });
        f.shell.RunMenu(Command::mnuAutoS);
        QTRY_VERIFY(!f.Label("Label7")->text().isEmpty());
        f.shell.RunMenu(Command::mnuAutoS);
        QCOMPARE(f.Label("lblMDEU")->text(), QStringLiteral("LTR/Min"));
        QCOMPARE(QSet<QString>(units.begin(), units.end()), QSet<QString>{QStringLiteral("LTR/Min")});
        QCOMPARE(f.Panel(StatusPanel::EngUnit), QStringLiteral("Enginnering Unit: LTR/Min"));
    }

    // However the start-up ends, its progress box goes with it.
    void theProgressBoxGoesWhenTheStartUpEnds_data() { startUpCases(); }
    void theProgressBoxGoesWhenTheStartUpEnds()
    {
        QFETCH(StartUp, how);
        LiveFixture f;
        auto *box = f.shell.findChild<QWidget *>(QStringLiteral("fraStart"));
        auto *bar = f.shell.findChild<QProgressBar *>(QStringLiteral("PrgBar1"));
        QVERIFY(!box->isHidden() && !bar->isHidden()); // as the window's load shows it
        failingStartUp(f, how);
        QVERIFY(box->isHidden());
        QVERIFY(bar->isHidden());
    }

    // Nothing could be polled: Update does not claim to run.
    void startingWhenThePortCannotOpenLeavesUpdateOff()
    {
        LiveFixture f;
        f.Start();
        f.link.mnuOpen_Click(); // close
        f.port.RefuseOpen();
        f.dialogs.messages.clear();
        f.shell.RunMenu(Command::mnuAutoS);
        QVERIFY(!f.state.UpdateActive);
        QCOMPARE(f.Panel(StatusPanel::Update), QStringLiteral("Update: Disabled"));
        QVERIFY(!f.Menu(Command::mnuAutoS)->isChecked());
        QVERIFY(!f.Live().PollScheduled());
        QCOMPARE(f.dialogs.messages.size(), 1);
        QVERIFY(f.Menu(Command::mnuOpen)->isEnabled()); // nothing was disabled
    }

    // Exit ends Update without a word, the window closing behind it: the settings it
    // saves remember that Update ran, and no poll follows.
    void exitEndsUpdateQuietly()
    {
        LiveFixture f;
        f.Start();
        f.shell.RunMenu(Command::mnuAutoS);
        QSignalSpy switched(&f.Live(), &LiveUpdate::UpdateSwitched);
        f.Live().StopForExit();
        QVERIFY(!f.state.UpdateActive);
        QCOMPARE(f.state.DevInfoFlag, 1);
        QVERIFY(switched.isEmpty());
        f.port.ClearWrites();
        f.Live().PollTick();
        QVERIFY(f.port.Writes().isEmpty());
    }

    void theStatusRefreshShowsTenthsMode()
    {
        LiveFixture f;
        f.Start();
        f.state.Device.AFCorrection = TenthsModeAFCorrection;
        f.state.Device.MaxFlow = 1234;
        f.Live().RefreshStatusSoon();
        QTRY_COMPARE(f.Panel(StatusPanel::MaxFlow), QStringLiteral("Max Flow: 123.4 L/s"));
        QVERIFY(!f.Live().StatusRefreshTimer().isActive());
    }
};

QTEST_MAIN(TestLiveUpdate)
#include "tst_live_update.moc"
