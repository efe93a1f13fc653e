// Live update in the main window: one poll on the wire, the reading panel, Start and
// Stop with the commands they disable and restore, and the Flow command.

#include "WindowFixture.h"
#include "device/DeviceParameterMap.h"

#include <QLabel>
#include <QProgressBar>

namespace {
const QList<QByteArray> OnePoll = {"M3002:01014F00", "M3002:0A012A00", "M3002:0101E400", "M3002:02010900",
                                   "M3002:08017400"};


// How a start-up connection can fail to reach the meter: the port does not open, or
// the meter does not answer. Either way the meter answers later.
enum class StartUp { PortMissing, MeterSilent };

void failingStartUp(WindowFixture &f, StartUp how)
{
    if (how == StartUp::PortMissing) f.port.RefuseOpen();
    else f.port.Meter().faults().silentAfter = 0;
    f.Load();
    QTRY_VERIFY(f.port.OpenAttempts() >= 1 && !f.window->Talk().Busy());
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
    void init() { ShortenIntervals(); }

    void onePollReadsInOrderAndFillsThePanel()
    {
        WindowFixture f;
        frmTerminal &w = f.Start();
        MeterModel &meter = f.port.Meter();
        w.RunMenu(Command::mnuAutoS);
        w.Live().PollTimer().stop();
        f.port.ClearWrites();
        meter.SetValue(0x0109, 2, 1);
        w.Live().PollTick();
        QCOMPARE(f.Commands(), OnePoll);
        const QString reading = w.Ui().lblMDRe->text();
        QVERIFY2(reading.contains(u'.'), qPrintable(reading));
        QCOMPARE(reading, w.State().FlowReading);
        QCOMPARE(w.Ui().lblMDEU->text(), QStringLiteral("LTR/Min"));
        QCOMPARE(w.Ui().Label7->text().size(), 8);
        QCOMPARE(w.Ui().Label12->text(), QStringLiteral(" K  LTR"));
        QVERIFY(w.Live().PollTimer().isActive()); // one interval after the totalizer read
        QVERIFY(f.dialogs.messages.isEmpty());

        // The reading moves with the meter's flow.
        f.port.AdvanceFlow(60000);
        meter.SetFlowRate(meter.FlowRate() * 1.5);
        f.port.AdvanceFlow(1000);
        w.Live().PollTick();
        QVERIFY(w.Ui().lblMDRe->text() != reading);
    }

    // A poll whose totalizer read gets no answer: the reading it read looks live, the
    // totalizer before it stays, dimmed, and a line says the dimmed values are old.
    void aValueThePollDidNotReadIsShownNotLive()
    {
        WindowFixture f;
        frmTerminal &w = f.Start();
        w.RunMenu(Command::mnuAutoS);
        w.Live().PollTimer().stop();
        w.Live().PollTick();
        const QString liveStyle = w.Ui().lblMDRe->styleSheet();
        QCOMPARE(w.Ui().Label7->styleSheet(), liveStyle);
        QVERIFY(w.Ui().lblMDStale->isHidden());
        const QString total = w.Ui().Label7->text();
        f.port.Meter().faults().silentAfter = f.port.Meter().CommandCount() + 3;
        w.Live().PollTick();
        QCOMPARE(w.Ui().lblMDRe->styleSheet(), liveStyle);
        QVERIFY(w.Ui().Label7->styleSheet() != liveStyle);
        QCOMPARE(w.Ui().Label7->text(), total);
        QVERIFY(!w.Ui().lblMDStale->isHidden());
        // The meter answers again: the next poll reads it all, and all is live.
        f.port.Meter().faults().silentAfter = -1;
        QTest::qWait(3 * Timing::LineSettleMs);
        w.Live().PollTick();
        QCOMPARE(w.Ui().Label7->styleSheet(), liveStyle);
        QVERIFY(w.Ui().lblMDStale->isHidden());
    }

    void aMultiplierOutsideItsTableKeepsTheCaption()
    {
        WindowFixture f;
        frmTerminal &w = f.Start();
        w.RunMenu(Command::mnuAutoS);
        f.port.Meter().SetValue(0x0109, 2, 1);
        w.Live().PollTick();
        QCOMPARE(w.Ui().Label12->text(), QStringLiteral(" K  LTR"));
        f.port.Meter().SetValue(0x0109, 2, 3);
        w.Live().PollTick();
        QCOMPARE(w.Ui().Label12->text(), QStringLiteral(" K  LTR"));
    }

    void aMissingDisplayReadingShowsTwelveBlanks()
    {
        WindowFixture f;
        frmTerminal &w = f.Start();
        // The point code is answered, the digits are not.
        f.port.Meter().faults().silentAfter = f.port.Meter().CommandCount() + 1;
        QString reading;
        w.Talk().Run(Conversation::Origin::Operator, [&] { reading = w.Live().GetDispFlowEU(); });
        QCOMPARE(reading, QString(12, u' '));
        QVERIFY(f.dialogs.Texts().contains(QStringLiteral("Communication ERROR. Can not get\r device F.S. Flow!")));
    }

    void aPointCodeOutsideItsTableGivesAnEmptyReading()
    {
        WindowFixture f;
        frmTerminal &w = f.Start();
        f.port.Meter().SetValue(0x014F, 1, 9);
        w.RunMenu(Command::mnuCommandsFlow);
        QCOMPARE(w.Ui().lblMDRe->text(), QString());
        QCOMPARE(w.Ui().Label12->text(), QStringLiteral("LTR"));
    }

    void theFlowCommandReadsOnceWithoutTheTotalizer()
    {
        WindowFixture f;
        frmTerminal &w = f.Start();
        f.port.ClearWrites();
        w.RunMenu(Command::mnuCommandsFlow);
        QCOMPARE(f.Commands(), OnePoll.mid(0, 3));
        QVERIFY(!w.Ui().lblMDRe->text().isEmpty());
        QVERIFY(!w.Live().PollTimer().isActive());
    }

    void startAndStopSetAndRestoreTheCommands()
    {
        WindowFixture f;
        frmTerminal &w = f.Start();
        w.RunMenu(Command::mnuAutoS);
        QVERIFY(w.State().UpdateActive);
        QCOMPARE(f.Panel(StatusPanel::Update), QStringLiteral("Update: Enabled"));
        QVERIFY(f.Menu(Command::mnuAutoS)->isChecked());
        QCOMPARE(w.State().DevInfoFlag, 1);
        QVERIFY(w.Live().PollTimer().isActive());
        for (Command menu : {Command::mnuOpen, Command::mnuMSComm, Command::mnuProperties, Command::mnuDeviceSinhronize,
                             Command::mnuOptionsBackDoor, Command::mnuOptionsMemExport, Command::mnuOptionsMemImport,
                             Command::mnuOptionsCalibrate, Command::mnuOptionsView, Command::mnuOptionRescale,
                             Command::mnuDProperties, Command::mnuOpenLog, Command::mnuFileALogO, Command::mnuOALF})
            QVERIFY2(!f.Menu(menu)->isEnabled(), qPrintable(Commands::Of(menu).name));
        for (ToolButton button : {ToolButton::DialPhoneNumber, ToolButton::HangUpPhone, ToolButton::Properties,
                                  ToolButton::OpenLogFile, ToolButton::ALogO})
            QVERIFY2(!f.Button(button)->isEnabled(), qPrintable(Commands::Of(button).key));
        QVERIFY(!w.Ui().Frame1->isEnabled());
        for (Command menu : {Command::mnuCommandsFlow, Command::mnuMonitor, Command::mnuFileExit, Command::mnuHelpA})
            QVERIFY2(f.Menu(menu)->isEnabled(), qPrintable(Commands::Of(menu).name));

        // A log opened meanwhile keeps its commands off while Update runs; once
        // stopped, the file commands come back as the logs stand.
        f.dialogs.openPaths << f.dir.filePath(QStringLiteral("during.tlg"));
        w.Session().OpenLogFile();
        QVERIFY(w.Session().LogOpen());
        QVERIFY(!f.Menu(Command::mnuCloseLog)->isEnabled());
        w.RunMenu(Command::mnuAutoS);
        QVERIFY(!w.State().UpdateActive);
        QCOMPARE(f.Panel(StatusPanel::Update), QStringLiteral("Update: Disabled"));
        QVERIFY(!f.Menu(Command::mnuAutoS)->isChecked());
        QCOMPARE(w.State().DevInfoFlag, 0);
        QVERIFY(f.Menu(Command::mnuOpen)->isEnabled());
        QVERIFY(!f.Menu(Command::mnuOpenLog)->isEnabled());
        QVERIFY(f.Menu(Command::mnuCloseLog)->isEnabled());
        QVERIFY(!f.Menu(Command::mnuFileALogC)->isEnabled());
        QVERIFY(f.Button(ToolButton::CloseLogFile)->isEnabled());
        QVERIFY(!f.Button(ToolButton::ALogC)->isEnabled());
        QVERIFY(w.Ui().Frame1->isEnabled());
    }

    void stoppingWhileAPollWaitsLetsItFinishAndEndsThePolling()
    {
        WindowFixture f;
        frmTerminal &w = f.Start();
        w.RunMenu(Command::mnuAutoS);
        w.Live().SetPollInterval(20);
        f.port.Meter().faults().replyDelayMs = 30;
        f.port.ClearWrites();
        QTimer::singleShot(40, &w, [&] { w.RunMenu(Command::mnuAutoS); });
        w.Live().PollTick();
        QCOMPARE(f.Commands(), OnePoll); // the poll finished its reads
        QVERIFY(!w.Live().PollTimer().isActive());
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
        WindowFixture f;
        failingStartUp(f, how);
        frmTerminal &w = *f.window;
        QStringList units;
        QObject::connect(&w.Live(), &LiveUpdate::PanelChanged, [&] {
            if (!w.Live().Panel().unit.isEmpty()) units.append(w.Live().Panel().unit);
        });
        w.RunMenu(Command::mnuAutoS);
        QTRY_VERIFY(!w.Ui().Label7->text().isEmpty());
        w.RunMenu(Command::mnuAutoS);
        QCOMPARE(w.Ui().lblMDEU->text(), QStringLiteral("LTR/Min"));
        QCOMPARE(QSet<QString>(units.begin(), units.end()), QSet<QString>{QStringLiteral("LTR/Min")});
        QCOMPARE(f.Panel(StatusPanel::EngUnit), QStringLiteral("Enginnering Unit: LTR/Min"));
    }

    // However the start-up ends, its progress box goes with it.
    void theProgressBoxGoesWhenTheStartUpEnds_data() { startUpCases(); }
    void theProgressBoxGoesWhenTheStartUpEnds()
    {
        QFETCH(StartUp, how);
        WindowFixture f;
        failingStartUp(f, how);
        QVERIFY(f.window->Ui().fraStart->isHidden());
        QVERIFY(f.window->Ui().PrgBar1->isHidden());
    }

    // A meter that did not answer the start-up is said so in the Status panel, between
    // the short messages, until it answers a synchronisation.
    void theStatusPanelSaysTheMeterDidNotAnswerUntilItDoes()
    {
        WindowFixture f;
        failingStartUp(f, StartUp::MeterSilent);
        frmTerminal &w = *f.window;
        const QString silent = QStringLiteral("Status: The meter did not answer");
        QCOMPARE(f.Panel(StatusPanel::Status), silent);
        f.port.InjectEvent(CommEvent::CTS); // a short message, cleared after its time
        QTRY_COMPARE(f.Panel(StatusPanel::Status), QStringLiteral("Status: Change in CTS Detected"));
        QTRY_COMPARE(f.Panel(StatusPanel::Status), silent);
        w.RunMenu(Command::mnuDeviceSinhronize);
        QTRY_COMPARE(f.Panel(StatusPanel::Status), QStringLiteral("Status: "));
    }

    // Nothing could be polled: Update does not claim to run.
    void startingWhenThePortCannotOpenLeavesUpdateOff()
    {
        WindowFixture f;
        frmTerminal &w = f.Start();
        f.Menu(Command::mnuOpen)->trigger(); // close
        f.port.RefuseOpen();
        f.dialogs.messages.clear();
        w.RunMenu(Command::mnuAutoS);
        QVERIFY(!w.State().UpdateActive);
        QCOMPARE(f.Panel(StatusPanel::Update), QStringLiteral("Update: Disabled"));
        QVERIFY(!f.Menu(Command::mnuAutoS)->isChecked());
        QVERIFY(!w.Live().PollTimer().isActive());
        QCOMPARE(f.dialogs.messages.size(), 1);
        QVERIFY(f.Menu(Command::mnuOpen)->isEnabled()); // nothing was disabled
    }

    void theStatusRefreshShowsTenthsMode()
    {
        WindowFixture f;
        frmTerminal &w = f.Start();
        w.State().Device.AFCorrection = TenthsModeAFCorrection;
        w.State().Device.MaxFlow = 1234;
        w.Live().RefreshStatusSoon();
        QTRY_COMPARE(f.Panel(StatusPanel::MaxFlow), QStringLiteral("Max Flow: 123.4 L/s"));
        QVERIFY(!w.Live().StatusRefreshTimer().isActive());
    }
};

QTEST_MAIN(TestLiveUpdate)
#include "tst_live_update.moc"
