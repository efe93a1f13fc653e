// Reconnect after a replug over a real line: the simulated meter's process ends (its
// terminal goes, as a pulled adapter's does) and a new one comes up behind the same
// path. The same meter resumes Update; a meter with one configuration parameter
// changed is named as different and nothing resumes; the window's close while the
// watch waits ends it cleanly; nothing reopens the port while a box waits.

#include "WindowOnRealLine.h"
#include "app/frmTerminalUi.h"
#include "monitor/ui/ConnectionBar.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QTest>

namespace {

const int StartupWaitMs = 20000;
const int WaitMs = 30000;
const int ShortPollMs = 100;
const QString LossTitle = QStringLiteral("Click Cancel to quit, OK to ignore.");

struct Replug : WindowOnRealLine
{
    // The window goes before the meter that came back.
    ~Replug() { window.reset(); }

    bool Start()
    {
        Timing::ReconnectLookMs = 100;
        store.Write(QStringLiteral("Time_ss"), QStringLiteral("0"));
        if (!Open()) return false;
        QObject::connect(&window->Live(), &LiveUpdate::PollStarted, window.get(), [this] { ++polls; });
        window->show();
        return QTest::qWaitFor([this] { return window->Sync().ConfigKnown() && !window->Talk().Busy(); },
                               StartupWaitMs);
    }
    void StartUpdate()
    {
        window->Live().SetPollInterval(ShortPollMs);
        window->RunMenu(Command::mnuAutoS);
    }
    // Pulls the plug and waits until the loss has been told and the watch runs.
    bool Unplug()
    {
        sim.Kill();
        return QTest::qWaitFor([this] { return window->Reconnect().Watching() && !window->Talk().Busy(); }, WaitMs);
    }
    QString Note() const { return window->Connection().Current().note; }

    SimulatedMeterProcess replugged{QStringLiteral(KAVRIN_METER_SIM)};
    int polls = 0;
};

} // namespace

class TestE2eReconnect : public QObject
{
    Q_OBJECT
private slots:
    void init() { ShortenIntervalsForRealLine(); }
    void cleanup() { Timing::ReconnectLookMs = 1000; }
    void sameMeterResumesUpdate();
    void differentMeterResumesNothing();
    void failedSynchronisationResumesNothing();
    void anOpenDialogHoldsTheReconnect();
    void closingWhileWaitingEndsCleanly();
    void closingWhileTheReconnectWaitsForAReplyEndsCleanly();
    void switchedOffNothingReopens();
};

void TestE2eReconnect::sameMeterResumesUpdate()
{
    Replug r;
    QVERIFY2(r.Start(), qPrintable(r.sim.ErrorText()));
    const QString logPath = r.dir.filePath(QStringLiteral("readings.log"));
    r.dialogs.openPaths << logPath;
    r.window->RunMenu(Command::mnuFileALogO);
    r.window->RunMenu(Command::mnuDRecStart);
    QVERIFY(r.window->Recorder().RecorderOn());
    r.StartUpdate();
    QTRY_VERIFY_WITH_TIMEOUT(r.polls >= 2, WaitMs);

    // The loss's box stays open a while, and the meter is back meanwhile: nothing
    // opens the port before the operator has answered.
    r.dialogs.holdMs = 10 * Timing::ReconnectLookMs;
    bool openedUnderBox = false;
    bool replugged = false;
    r.dialogs.onAsk = [&](const OperatorDialogs::Message &message) {
        if (message.title == LossTitle) replugged = r.replugged.Start(r.Link());
    };
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] { openedUnderBox |= r.dialogs.open > 0 && r.port->PortOpen(); });
    watch.start(10);
    r.sim.Kill();
    QTRY_VERIFY_WITH_TIMEOUT(replugged, WaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(r.window->State().UpdateActive, WaitMs);
    QVERIFY(!openedUnderBox);
    QVERIFY(r.port->PortOpen());
    QVERIFY2(r.Note().contains(QStringLiteral("to the same meter; Update resumed")), qPrintable(r.Note()));
    const int pollsBack = r.polls;
    QTRY_VERIFY_WITH_TIMEOUT(r.polls >= pollsBack + 2, WaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(r.window->Connection().Current().kind, ConnectionState::Kind::Answering, WaitMs);
    QVERIFY(r.window->Live().Panel().Live());
    // The recorder goes on with Update: the next poll after its interval writes a line.
    QVERIFY(r.window->Recorder().RecorderOn());
    QVERIFY(r.window->Recorder().IntervalTimer().isActive());
    const qint64 logged = QFileInfo(logPath).size();
    r.window->Recorder().Timer5Tick();
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(logPath).size() > logged, WaitMs);
    // The loss was told once; the reconnect itself asked nothing.
    QCOMPARE(r.dialogs.messages.size(), 1);
    QCOMPARE(r.dialogs.messages.first().title, LossTitle);

    r.window->mnuFileExit_Click();
    QVERIFY(r.window->Ended());
}

void TestE2eReconnect::differentMeterResumesNothing()
{
    Replug r;
    QVERIFY2(r.Start(), qPrintable(r.sim.ErrorText()));
    r.StartUpdate();
    QTRY_VERIFY_WITH_TIMEOUT(r.polls >= 1, WaitMs);
    QVERIFY(r.Unplug());
    QVERIFY(!r.window->State().UpdateActive);

    // Another meter behind the same path: its TimeOut (0x01E9) is 10, not 5.
    QVERIFY(r.replugged.Start(r.Link(), {QStringLiteral("--poke"), QStringLiteral("01E9=0A")}));
    QTRY_VERIFY_WITH_TIMEOUT(r.Note().contains(QStringLiteral("different meter")), WaitMs);
    QVERIFY2(r.Note().contains(QStringLiteral("(TimeOut differ)")), qPrintable(r.Note()));
    QVERIFY(!r.window->Reconnect().Watching());
    QCOMPARE(r.window->State().Device.TimeOut, qint16(10));
    const int polls = r.polls;
    QTest::qWait(5 * ShortPollMs);
    QVERIFY(!r.window->State().UpdateActive);
    QCOMPARE(r.polls, polls);
    QVERIFY(r.window->findChild<ConnectionBar *>()->lblConnNote->text().contains(QStringLiteral("TimeOut")));

    r.window->mnuFileExit_Click();
    QVERIFY(r.window->Ended());
}

void TestE2eReconnect::failedSynchronisationResumesNothing()
{
    Replug r;
    QVERIFY2(r.Start(), qPrintable(r.sim.ErrorText()));
    r.StartUpdate();
    QTRY_VERIFY_WITH_TIMEOUT(r.polls >= 1, WaitMs);
    QVERIFY(r.Unplug());

    // The device is back but the meter behind it does not answer.
    QVERIFY(r.replugged.Start(r.Link(), {QStringLiteral("--silent-after"), QStringLiteral("0")}));
    QTRY_VERIFY_WITH_TIMEOUT(r.Note().contains(QStringLiteral("the synchronisation failed; nothing resumed")), WaitMs);
    QVERIFY(r.port->PortOpen());
    QVERIFY(!r.window->State().UpdateActive);
    QVERIFY(!r.window->Reconnect().Watching());
    QCOMPARE(r.window->Connection().Current().kind, ConnectionState::Kind::NoReply);
    QVERIFY(r.dialogs.Count(QStringLiteral("No connection!")) >= 1);

    r.window->mnuFileExit_Click();
    QVERIFY(r.window->Ended());
}

void TestE2eReconnect::closingWhileTheReconnectWaitsForAReplyEndsCleanly()
{
    Replug r;
    QVERIFY2(r.Start(), qPrintable(r.sim.ErrorText()));
    QVERIFY(r.Unplug());
    // The reconnect's synchronisation meets a silent meter; the window closes while
    // its next read waits for the reply.
    bool closing = false;
    r.dialogs.onAsk = [&](const OperatorDialogs::Message &message) {
        if (closing || message.text != QStringLiteral("No connection!")) return;
        closing = r.Note().contains(QStringLiteral("reconnecting"));
        if (closing) QTimer::singleShot(0, r.window.get(), [&] { r.window->close(); });
    };
    QVERIFY(r.replugged.Start(r.Link(), {QStringLiteral("--silent-after"), QStringLiteral("0")}));
    QTRY_VERIFY_WITH_TIMEOUT(r.window->Ended() && !r.window->Talk().Busy(), WaitMs);
    QVERIFY(closing);
    QVERIFY(!r.port->PortOpen());
    QVERIFY(!r.window->Reconnect().Watching());
    const qsizetype told = r.dialogs.messages.size();
    QTest::qWait(5 * Timing::ReconnectLookMs);
    QCOMPARE(r.dialogs.messages.size(), told);
    QVERIFY(!r.port->PortOpen());
    r.window.reset();
}

void TestE2eReconnect::anOpenDialogHoldsTheReconnect()
{
    Replug r;
    QVERIFY2(r.Start(), qPrintable(r.sim.ErrorText()));
    QVERIFY(r.Unplug());
    QVERIFY(r.replugged.Start(r.Link()));

    // The About box runs no routine; while it is open the meter stays unopened.
    bool openedUnderDialog = false;
    bool dialogSeen = false;
    QTimer::singleShot(0, r.window.get(), [&] {
        QTimer::singleShot(10 * Timing::ReconnectLookMs, r.window.get(), [&] {
            QWidget *dialog = QApplication::activeModalWidget();
            dialogSeen = dialog != nullptr;
            openedUnderDialog = r.port->PortOpen();
            if (dialog) dialog->close();
        });
        r.window->RunMenu(Command::mnuHelpA);
    });
    QTRY_VERIFY_WITH_TIMEOUT(dialogSeen, WaitMs);
    QVERIFY(!openedUnderDialog);
    QTRY_VERIFY_WITH_TIMEOUT(r.Note().contains(QStringLiteral("to the same meter")), WaitMs);
    QVERIFY(r.port->PortOpen());
    r.window->mnuFileExit_Click();
}

void TestE2eReconnect::closingWhileWaitingEndsCleanly()
{
    Replug r;
    QVERIFY2(r.Start(), qPrintable(r.sim.ErrorText()));
    QVERIFY(r.Unplug());
    const qsizetype told = r.dialogs.messages.size();

    r.window->close();
    QVERIFY(r.window->Ended());
    QVERIFY(!r.window->Reconnect().Watching());
    QVERIFY(r.replugged.Start(r.Link()));
    QTest::qWait(5 * Timing::ReconnectLookMs);
    QVERIFY(!r.port->PortOpen());
    QCOMPARE(r.dialogs.messages.size(), told);
    r.window.reset();
}

void TestE2eReconnect::switchedOffNothingReopens()
{
    Replug r;
    r.store.WriteIn(SettingsKeys::Options(), SettingsKeys::Reconnect(), QStringLiteral("0"));
    QVERIFY2(r.Start(), qPrintable(r.sim.ErrorText()));
    r.sim.Kill();
    QTRY_COMPARE_WITH_TIMEOUT(r.window->Connection().Current().kind, ConnectionState::Kind::DeviceLost, WaitMs);
    QVERIFY(!r.window->Reconnect().Watching());
    QVERIFY(r.replugged.Start(r.Link()));
    QTest::qWait(5 * Timing::ReconnectLookMs);
    QVERIFY(!r.port->PortOpen());
    QVERIFY(r.Note().contains(QStringLiteral("Reconnect is off")));
    r.window->mnuFileExit_Click();
}

QTEST_MAIN(TestE2eReconnect)
#include "tst_e2e_reconnect.moc"
