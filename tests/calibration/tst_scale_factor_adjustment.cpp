// The scale factor adjustment: the command, each commit and what it writes, the
// status texts, a refused write, and the poll's turn.

#include "CalibrationFixture.h"
#include "program/AppState.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

using Answer = OperatorDialogs::Answer;
const QString OutOfRange =
    QStringLiteral("Status: The value of the parameter is out of permissible range [1-999999000] Try again!");

// The panel in front of a meter whose factor is `factor`, opened with Yes; the
// Start/Stop Update it asks for is counted.
struct Adjustment
{
    explicit Adjustment(qint32 factor = 250000)
        : c([factor](MeterModel &meter) { meter.SetValue(0x0118, 4, quint32(factor)); })
    {
    }
    bool Open()
    {
        c.f.dialogs.answers = {Answer::Yes};
        core.Command();
        c.Clear();
        return core.IsOpen();
    }
    void Type(const QString &text)
    {
        core.Edit(text);
        core.Commit();
    }

    CalibrationFixture c;
    ConfirmedValues confirmed;
    int startStops = 0;
    ScaleFactorAdjustment core{c.f.state, confirmed, c.f.memory, c.f.talk, c.status, c.f.guarded,
                               [this] {
                                   ++startStops;
                                   c.f.state.UpdateActive = !c.f.state.UpdateActive;
                               },
                               c.f.sync};
};

} // namespace

class TestScaleFactorAdjustment : public QObject
{
    Q_OBJECT
private slots:
    void init() { ShortenIntervals(); }

    void commandOpensAndStartsUpdate()
    {
        Adjustment a;
        QSignalSpy shown(&a.core, &ScaleFactorAdjustment::Shown);
        QSignalSpy text(&a.core, &ScaleFactorAdjustment::TextShown);
        a.c.f.dialogs.answers = {Answer::Yes};
        a.core.Command();
        QCOMPARE(a.c.f.dialogs.Texts(), QStringList{ScaleFactorAdjustment::Warning()});
        QCOMPARE(a.c.f.dialogs.messages.first().icon, OperatorDialogs::Icon::Exclamation);
        QCOMPARE(a.c.f.dialogs.messages.first().defaultAnswer, Answer::No);
        QVERIFY(a.core.IsOpen());
        QCOMPARE(text.first().first().toString(), QStringLiteral("250000"));
        QCOMPARE(a.confirmed.Text(Param::ScaleFactor), QStringLiteral("250000"));
        QCOMPARE(shown.size(), 1);
        QCOMPARE(a.startStops, 1);
        QVERIFY(a.c.Commands().isEmpty());

        // Cancel closes the panel and stops Update; No opens nothing.
        a.core.Cancel();
        QVERIFY(!a.core.IsOpen());
        QCOMPARE(a.startStops, 2);
        a.c.f.dialogs.answers = {Answer::No};
        a.core.Command();
        QVERIFY(!a.core.IsOpen());
        QCOMPARE(a.startStops, 2);
    }

    void commits_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<QString>("status");
        QTest::addColumn<qint32>("factor");
        QTest::newRow("251000")
            << "251000" << QStringList({"M3000:04011800" "0003D478", "M3002:04011800"})
            << "Status: 04 0118 0003D478   251000" << 251000;
        QTest::newRow("1") << "1" << QStringList({"M3000:04011800" "00000001", "M3002:04011800"})
                           << "Status: 04 0118 00000001   1" << 1;
        QTest::newRow("the confirmed value") << "250000" << QStringList() << "Status: " << 250000;
        QTest::newRow("leading zeros of it") << "0250000" << QStringList() << "Status: " << 250000;
        QTest::newRow("0") << "0" << QStringList() << OutOfRange << 250000;
        QTest::newRow("empty") << "" << QStringList() << OutOfRange << 250000;
    }
    void commits()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, commands);
        QFETCH(QString, status);
        QFETCH(qint32, factor);
        Adjustment a;
        QVERIFY(a.Open());
        a.Type(typed);
        QCOMPARE(a.c.Commands(), commands);
        QCOMPARE(a.c.Status(), status);
        QCOMPARE(a.c.f.state.Device.ScaleFactor, factor);
        QCOMPARE(a.c.f.port.Meter().Value(0x0118, 4), quint32(factor));
        QVERIFY(a.c.f.dialogs.messages.isEmpty()); // a commit shows no box of its own
        QVERIFY(a.core.IsOpen());
        QCOMPARE(a.core.Text(), typed);
        if (!commands.isEmpty()) QCOMPARE(a.confirmed.Text(Param::ScaleFactor), typed);
    }

    // The status text clears after the status interval.
    void statusClears()
    {
        Adjustment a;
        QVERIFY(a.Open());
        a.Type(QStringLiteral("251000"));
        QCOMPARE(a.c.Status(), QStringLiteral("Status: 04 0118 0003D478   251000"));
        QTRY_COMPARE(a.c.Status(), QStringLiteral("Status: "));
    }

    void confirmedTextComparedByValue()
    {
        Adjustment a(250);
        QVERIFY(a.Open());
        a.Type(QStringLiteral("000250"));
        QVERIFY(a.c.Commands().isEmpty());
        QCOMPARE(a.c.Status(), QStringLiteral("Status: "));
    }

    // A refused write puts the confirmed text back; Enter again writes nothing.
    void refusedWriteRestoresTheBox()
    {
        Adjustment a;
        QVERIFY(a.Open());
        QSignalSpy text(&a.core, &ScaleFactorAdjustment::TextShown);
        a.c.f.port.Meter().faults().wrongReadback = true;
        a.Type(QStringLiteral("251000"));
        QCOMPARE(a.c.f.dialogs.messages.size(), 1); // the verified write's own
        QCOMPARE(text.size(), 1);
        QCOMPARE(text.first().first().toString(), QStringLiteral("250000"));
        QCOMPARE(a.core.Text(), QStringLiteral("250000"));
        QCOMPARE(a.c.Status(), QStringLiteral("Status: Error during Memory Write Operation"));
        QCOMPARE(a.c.f.state.Device.ScaleFactor, 250000);
        a.c.Clear();
        a.core.Commit();
        QVERIFY(a.c.Commands().isEmpty());
    }

    // A silent meter and a lost device: the box shows the confirmed factor again,
    // nothing hangs, the panel stays open.
    void meterGoneDuringAWrite_data()
    {
        QTest::addColumn<bool>("lost");
        QTest::newRow("silent") << false;
        QTest::newRow("unplugged") << true;
    }
    void meterGoneDuringAWrite()
    {
        QFETCH(bool, lost);
        Adjustment a;
        QVERIFY(a.Open());
        if (lost) a.c.f.port.LoseDeviceMidReply();
        else a.c.SilentAfter(0);
        a.Type(QStringLiteral("251000"));
        QCOMPARE(a.core.Text(), QStringLiteral("250000"));
        QCOMPARE(a.c.f.state.Device.ScaleFactor, 250000);
        QCOMPARE(a.c.Status(), QStringLiteral("Status: Error during Memory Write Operation"));
        QCOMPARE(a.c.f.dialogs.messages.size(), lost ? 1 : 2);
        QVERIFY(a.core.IsOpen());
        QVERIFY(!a.c.f.talk.InRoutine());
    }

    // With the poll running, a commit waits for the poll under way to end and the
    // next poll waits for the commit: the write and its read-back stand together.
    void commitTakesItsTurn()
    {
        Adjustment a;
        QVERIFY(a.Open());
        a.c.f.talk.Run(Conversation::Origin::Program, [&] {
            ReplyWait wait(a.c.f.talk);
            (void)wait.Read(QStringLiteral("M3002:01014F00"));
            a.Type(QStringLiteral("251000"));
            QVERIFY(a.c.Writes().isEmpty());
            (void)wait.Read(QStringLiteral("M3002:0A012A00"));
        });
        QTRY_COMPARE(a.c.Commands().size(), 4);
        QCOMPARE(a.c.Commands().mid(2), QStringList({"M3000:04011800" "0003D478", "M3002:04011800"}));
    }

    // Update stopping closes the panel; Cancel after it does not start Update again.
    void updateStopped()
    {
        Adjustment a;
        QVERIFY(a.Open());
        a.c.f.state.UpdateActive = false;
        a.core.UpdateStopped();
        QVERIFY(!a.core.IsOpen());
        a.core.Cancel();
        QCOMPARE(a.startStops, 1);
    }

    // Before any synchronisation the command reads the meter first: the box never
    // starts from the copy's zero.
    void beforeAnySynchronisation()
    {
        CalibrationFixture c({}, false);
        ConfirmedValues confirmed;
        ScaleFactorAdjustment core{c.f.state, confirmed, c.f.memory, c.f.talk, c.status, c.f.guarded, [] {},
                                   c.f.sync};
        c.f.dialogs.answers = {Answer::Yes};
        core.Command();
        QCOMPARE(c.synchronisations, 1);
        QCOMPARE(core.Text(), QStringLiteral("100000"));
    }

    // A configuration read once is the meter's until a synchronisation reads it
    // again: the command does not read it afresh after the port has been reopened.
    void readOnceIsEnough()
    {
        Adjustment a;
        a.c.f.link.mnuOpen_Click();
        a.c.f.link.mnuOpen_Click();
        QVERIFY(!a.c.f.sync.ConfigKnown());
        QVERIFY(a.Open());
        QCOMPARE(a.c.synchronisations, 0);
        QCOMPARE(a.core.Text(), QStringLiteral("250000"));
    }

    void keyFilter()
    {
        for (QChar ch : QStringLiteral("0123456789")) QVERIFY(ScaleFactorAdjustment::TakesCharacter(ch));
        for (QChar ch : QStringLiteral("aA.-+ e")) QVERIFY(!ScaleFactorAdjustment::TakesCharacter(ch));
    }
};

QTEST_MAIN(TestScaleFactorAdjustment)
#include "tst_scale_factor_adjustment.moc"
