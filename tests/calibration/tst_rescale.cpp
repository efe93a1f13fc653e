// The full-scale rescale: the computation with its checks and messages, the writes
// and their order, the panel's texts, and a meter that fails part way.

#include "CalibrationFixture.h"
#include "calibration/MeterKnown.h"
#include "calibration/RescaleComputation.h"
#include "common/Timing.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

using Answer = OperatorDialogs::Answer;

// These texts are compared in full and in the order the boxes appear, carriage returns included.
const QString Success = QStringLiteral("New Scaling Factor was Successfully Updated!");
const QString NotUpdated = QStringLiteral("WARNING: New Scaling Factor was Not Updated!");
const QString NewMaxMessage =
    QStringLiteral("New Maximum Flow value has to be more than zero! Can not calculate\r new Scaling Factor! Try again.");
const QString OldMaxMessage =
    QStringLiteral("Old Maximum Flow value has to be more than zero! Can not calculate\r new Scaling Factor! Try again.");
const QString FactorAbort = QStringLiteral("ABORT: Error during Scale Factor Update!");
const QString NoConnection = QStringLiteral("No connection!");
const QString NotVerifiedLine = QStringLiteral("Communication ERROR. Can not verify\r data in RAM");

// The question is asked before anything is written, with the new factor already rounded to a whole
// number.
QString Question(qint32 factor)
{
    return QStringLiteral("New Scaling Factor is: %1\rDo you want to Activate New Scaling Factor?").arg(factor);
}

// The values the simulated meter holds before the first synchronisation, as raw numbers. With a
// correction of 202 the maximum flow counts tenths, so 1234 stands for 123.4; with 100 it counts
// whole litres.
struct Meter
{
    qint32 maxFlow = 100;
    qint32 factor = 200000;
    int afCorrection = 100;
    int high = 2000;
    int low = 5;
};

// The rescale panel in front of a meter configured so, opened with the meter's
// password.
struct Rescale
{
    // The values are put into the meter before the port opens and the synchronisation runs, so the
    // program's copy gets them over the line. With synchronised false the copy stays unread.
    explicit Rescale(const Meter &m = {}, bool synchronised = true)
        : c([m](MeterModel &meter) {
              // The address and the length in bytes of each value; the maximum at 0105 and the
              // factor at 0118 are the two that a rescale writes.
              meter.SetValue(0x0105, 4, quint32(m.maxFlow));
              meter.SetValue(0x0118, 4, quint32(m.factor));
              meter.SetValue(0x012D, 2, quint32(m.afCorrection));
              meter.SetValue(0x0134, 2, quint32(m.high));
              meter.SetValue(0x014D, 2, quint32(m.low));
          }, synchronised)
    {
    }

    // Answers the warning with Yes and types the password, then clears the messages and the wire.
    // Clear leaves the counts of prompts and synchronisations alone, so a test can still see what
    // opening did.
    bool Open()
    {
        c.f.dialogs.answers = {Answer::Yes};
        c.entries = {QStringLiteral("123")};
        core.Command();
        c.Clear();
        return core.IsOpen();
    }
    // Types the new maximum, clicks Rescale, answers the questions in turn.
    void Run(const QString &newMaximum, const QList<Answer> &answers = {})
    {
        // The list replaces whatever Open left over, so the first answer goes to the first box of
        // the rescale.
        c.f.dialogs.answers = answers;
        core.EditMaxFlowNew(newMaximum);
        core.Rescale();
    }
    // Reads the simulated meter's memory directly, without a command on the line, so the program's
    // copy can be compared with what the meter really holds.
    quint32 MeterValue(int address) { return c.f.port.Meter().Value(address, 4); }

    // The controller is built from parts of c and must come after it; it is also destroyed first.
    CalibrationFixture c;
    FullScaleRescale core{c.f.state, c.f.memory, c.f.talk, c.f.guarded, c.status, c.Prompt(), c.f.sync};
};

} // namespace

class TestRescale : public QObject
{
    Q_OBJECT
private slots:
    void init() { ShortenIntervals(); }

    // The expected numbers follow from new factor = old factor x new maximum / old maximum, and
    // frequency = new factor / 1000, both rounded to whole numbers. A refused computation leaves
    // the panel open for another try; a question answered either way closes it.
    void cases_data()
    {
        QTest::addColumn<Meter>("meter");
        QTest::addColumn<QString>("newMaximum");
        QTest::addColumn<QList<Answer>>("answers");
        QTest::addColumn<QString>("shownFactor"); // lblSFNew; empty when hidden
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("writes");
        QTest::addColumn<bool>("stillOpen");
        QTest::addColumn<QString>("status");
        const QList<Answer> yes = {Answer::Yes};

        // 200000 x 150 / 100 = 300000, which gives 300 Hz against a limit of 250. The factor stays
        // on show, no question is asked, and the Yes lies unused.
        QTest::newRow("high cut-off")
            << Meter{100, 200000, 100, 250, 5} << "150" << yes << "300000"
            << QStringList{QStringLiteral("New value of the Frequency: 300 is more than High Frequency Cut off: 250 Hz\r"
                                          " Decrease New Flow Rate value and try again.")}
            << QStringList() << true << "Status: ";
        // 123457 x 50 / 100 = 61728.5, a tie that goes to the even 61728. The frequency 61.728
        // rounds to 62, one below the cut-off.
        QTest::newRow("half to even, 62 Hz below a cut-off of 63")
            << Meter{100, 123457, 100, 2000, 63} << "50" << yes << "61728"
            << QStringList{QStringLiteral("New value of the Frequency: 62 is less than Low Frequency Cut off: 63 Hz\r"
                                          " Increase New Flow Rate value and try again.")}
            << QStringList() << true << "Status: ";
        // The same numbers with the cut-off at 62 pass, so a frequency equal to the limit is
        // accepted. The factor 61728 is F120 and is written first, then the maximum 50 as 32.
        QTest::newRow("half to even, 62 Hz at a cut-off of 62")
            << Meter{100, 123457, 100, 2000, 62} << "50" << yes << ""
            << QStringList{Question(61728), Success}
            << QStringList{"M3000:04011800" "0000F120", "M3000:04010500" "00000032"} << false
            << "Status: 04 0105 00000032   50";
        // In tenths the old maximum is 123.4, so 246.8 doubles the factor to 400000, or 61A80. The
        // maximum is written as the count 2468, or 9A4, not as 246.8.
        QTest::newRow("tenths")
            << Meter{1234, 200000, 202, 2000, 5} << "246.8" << yes << ""
            << QStringList{Question(400000), Success}
            << QStringList{"M3000:04011800" "00061A80", "M3000:04010500" "000009A4"} << false
            << "Status: 04 0105 000009A4   2468";
        // The question is asked even when nothing changes; after Yes there is no write and no
        // success message, and the panel closes.
        QTest::newRow("factor unchanged")
            << Meter{100, 200000, 100, 2000, 5} << "100" << yes << "" << QStringList{Question(200000)}
            << QStringList() << false << "Status: ";
        QTest::newRow("negative new maximum")
            << Meter{100, 200000, 100, 2000, 5} << "-5" << yes << "" << QStringList{NewMaxMessage} << QStringList()
            << true << "Status: ";
        // Text that is no number ends in the same message as a value that is not above zero.
        QTest::newRow("no number typed")
            << Meter{100, 200000, 100, 2000, 5} << "abc" << yes << "" << QStringList{NewMaxMessage} << QStringList()
            << true << "Status: ";
        // The old maximum is the divisor, so zero is refused before any factor is computed.
        QTest::newRow("old maximum zero")
            << Meter{0, 200000, 100, 2000, 5} << "10" << yes << "" << QStringList{OldMaxMessage} << QStringList()
            << true << "Status: ";
        // The factor becomes 200800, or 31060, but 100.4 rounds to the count 100 the meter already
        // has. The maximum is therefore not written, and no success message follows.
        QTest::newRow("maximum count unchanged: the factor alone")
            << Meter{100, 200000, 100, 2000, 5} << "100.4" << yes << "" << QStringList{Question(200800)}
            << QStringList{"M3000:04011800" "00031060"} << false << "Status: 04 0118 00031060   200800";
        QTest::newRow("declined")
            << Meter{100, 200000, 100, 2000, 5} << "150" << QList<Answer>{Answer::No} << ""
            << QStringList{Question(300000), NotUpdated} << QStringList() << false << "Status: ";
        // 1 x 10 / 100 = 0.1 rounds to a factor of 0. The low cut-off is 0 here so that the
        // frequency of 0 gets as far as the question; even after Yes nothing is written.
        QTest::newRow("factor below the meter's range")
            << Meter{100, 1, 100, 2000, 0} << "10" << yes << "" << QStringList{Question(0)} << QStringList() << false
            << "Status: ";
        // 200000 x 999999 is about 2 x 10^11, far above 2147483647. The frequency would be over
        // its cut-off as well, so the single message shows that the range is checked first, and no
        // factor is shown.
        QTest::newRow("new factor beyond 32 bits")
            << Meter{1, 200000, 100, 2000, 5} << "999999" << yes << ""
            << QStringList{QStringLiteral("New Scaling Factor is out of the range of the device!\r"
                                          " Change New Flow Rate value and try again.")}
            << QStringList() << true << "Status: ";
    }
    void cases()
    {
        QFETCH(Meter, meter);
        QFETCH(QString, newMaximum);
        QFETCH(QList<Answer>, answers);
        QFETCH(QString, shownFactor);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, writes);
        QFETCH(bool, stillOpen);
        QFETCH(QString, status);
        Rescale r(meter);
        QVERIFY(r.Open());
        r.Run(newMaximum, answers);
        QCOMPARE(r.c.f.dialogs.Texts(), messages);
        QCOMPARE(r.c.Writes(), writes);
        QCOMPARE(r.core.IsOpen(), stillOpen);
        // A hidden factor is an empty optional and is compared as an empty text, which is how the
        // table writes it.
        QCOMPARE(r.core.NewFactor().value_or(QString()), shownFactor);
        QCOMPARE(r.c.Status(), status);
        // The copy holds what the meter holds.
        QCOMPARE(quint32(r.c.f.state.Device.ScaleFactor), r.MeterValue(0x0118));
        QCOMPARE(quint32(r.c.f.state.Device.MaxFlow), r.MeterValue(0x0105));
        // A panel that has closed keeps no values, so the next opening cannot show old ones.
        if (!stillOpen) {
            QVERIFY(r.core.MaxFlowOld().isEmpty());
            QVERIFY(r.core.ScaleFactorOld().isEmpty());
            QVERIFY(r.core.MaxFlowNew().isEmpty());
        }
    }

    // Each row puts at least one result exactly halfway between two whole numbers, or has a
    // fraction to drop. Ties go to the even neighbour, up or down: 61728.5 becomes 61728, while
    // 61729.5 becomes 61730.
    void computationRounding_data()
    {
        QTest::addColumn<double>("newMaximum");
        QTest::addColumn<double>("oldFactor");
        QTest::addColumn<bool>("tenths");
        QTest::addColumn<int>("factor");
        QTest::addColumn<int>("frequency");
        QTest::addColumn<int>("count");
        QTest::newRow("61728.5 to even") << 50.0 << 123457.0 << false << 61728 << 62 << 50;
        QTest::newRow("61729.5 to even") << 50.0 << 123459.0 << false << 61730 << 62 << 50;
        // The frequency is a thousandth of the factor: 2500 gives 2.5 and goes down to 2, 3500 in
        // the next row gives 3.5 and goes up to 4.
        QTest::newRow("frequency 2.5 to 2") << 100.0 << 2500.0 << false << 2500 << 2 << 100;
        QTest::newRow("frequency 3.5 to 4") << 100.0 << 3500.0 << false << 3500 << 4 << 100;
        QTest::newRow("count 100.5 to 100") << 100.5 << 1000.0 << false << 1005 << 1 << 100;
        // Two ties in one row: the factor 1000 x 24.25 / 100 = 242.5 and the count 24.25 x 10 =
        // 242.5 both become 242.
        QTest::newRow("tenths count 24.25 x 10 to 242") << 24.25 << 1000.0 << true << 242 << 0 << 242;
    }
    void computationRounding()
    {
        QFETCH(double, newMaximum);
        QFETCH(double, oldFactor);
        QFETCH(bool, tenths);
        QFETCH(int, factor);
        QFETCH(int, frequency);
        QFETCH(int, count);
        // The old maximum is fixed at 100, and the cut-offs of 30000 and 0 are wide enough that no
        // row is refused for its frequency.
        const auto out = RescaleComputation::Compute({newMaximum, 100.0, oldFactor, tenths, 30000, 0});
        // A refusal may come without a factor, so acceptance is checked before the optional is
        // read; the refusal's text explains a failure.
        QVERIFY2(out.Accepted(), qPrintable(out.refusal));
        QCOMPARE(*out.newFactor, factor);
        QCOMPARE(out.newFrequency, frequency);
        QCOMPARE(out.newMaxCount, count);
    }

    // A maximum count that does not fit 32 bits is refused too, the factor shown.
    void maximumCountBeyond32Bits()
    {
        // Equal maxima keep the factor at 1000 and the frequency at 1, so the count of 3000000000,
        // above 2147483647, is all that can be refused.
        const auto out = RescaleComputation::Compute({3e9, 3e9, 1000.0, false, 30000, 0});
        QVERIFY(!out.Accepted());
        QCOMPARE(*out.newFactor, 1000);
        QVERIFY(out.refusal.startsWith(QStringLiteral("New Maximum Flow value is out of the range")));
    }

    void openingShowsTheOldValues_data()
    {
        QTest::addColumn<Meter>("meter");
        QTest::addColumn<QString>("maxFlowOld");
        QTest::newRow("litres") << Meter{1234, 200000} << "1234";
        // The correction of 202 alone turns the same stored 1234 into 123.4.
        QTest::newRow("tenths") << Meter{1234, 200000, 202} << "123.4";
    }
    void openingShowsTheOldValues()
    {
        QFETCH(Meter, meter);
        QFETCH(QString, maxFlowOld);
        Rescale r(meter);
        // The spies are connected before the panel opens, because opening it is what sends both
        // signals.
        QSignalSpy shown(&r.core, &FullScaleRescale::Shown);
        QSignalSpy focus(&r.core, &FullScaleRescale::FocusMaxFlowNew);
        QVERIFY(r.Open());
        QCOMPARE(r.core.MaxFlowOld(), maxFlowOld);
        QCOMPARE(r.core.ScaleFactorOld(), QStringLiteral("200000"));
        QVERIFY(r.core.MaxFlowNew().isEmpty());
        QVERIFY(!r.core.NewFactor());
        QCOMPARE(shown.size(), 1);
        QCOMPARE(focus.size(), 1);
        QVERIFY(r.c.Commands().isEmpty());
        // Cancel closes it with nothing written.
        r.core.Cancel();
        QVERIFY(!r.core.IsOpen());
        QCOMPARE(shown.last().first().toBool(), false);
        QVERIFY(r.c.Commands().isEmpty());
    }

    // The warning answered No, a wrong password, Cancel: the panel stays closed.
    void openingRefused()
    {
        Rescale r;
        // With the warning declined the password is not even asked for, which the prompt count of
        // 0 below confirms. No is also the box's default button, so going on takes a deliberate
        // choice.
        r.c.f.dialogs.answers = {Answer::No};
        r.core.Command();
        QCOMPARE(r.c.f.dialogs.Texts(), QStringList{FullScaleRescale::Warning()});
        QCOMPARE(r.c.f.dialogs.messages.first().defaultAnswer, Answer::No);
        QCOMPARE(r.c.prompts, 0);
        r.c.Clear();
        r.c.f.dialogs.answers = {Answer::Yes};
        r.c.entries = {QStringLiteral("12")};
        r.core.Command();
        QCOMPARE(r.c.f.dialogs.Texts(), QStringList({FullScaleRescale::Warning(), ServiceAccess::RescaleRefusal()}));
        r.c.Clear();
        r.c.f.dialogs.answers = {Answer::Yes};
        // A cancelled password dialog adds no message of its own, unlike the wrong password before
        // it.
        r.c.entries = {std::nullopt};
        r.core.Command();
        QCOMPARE(r.c.f.dialogs.Texts(), QStringList{FullScaleRescale::Warning()});
        QVERIFY(!r.core.IsOpen());
    }

    // Before any synchronisation the copy holds zeros: the command reads the meter
    // first and asks for its real password; without a meter it says so and stops.
    void beforeAnySynchronisation()
    {
        Rescale r(Meter{}, false);
        QVERIFY(!r.c.f.sync.ConfigEverRead());
        QVERIFY(r.Open());
        // The count starts after the fixture's set-up, so this one synchronisation was started by
        // the command itself.
        QCOMPARE(r.c.synchronisations, 1);
        QCOMPARE(r.core.MaxFlowOld(), QStringLiteral("100"));

        Rescale silent(Meter{}, false);
        // The meter answers no command from here on, so the synchronisation that the command
        // starts must fail.
        silent.c.SilentAfter(0);
        silent.c.f.dialogs.answers = {Answer::Yes};
        // An entry lies ready, yet the prompt count stays at 0: the command gives up before it
        // asks for a password.
        silent.c.entries = {QStringLiteral("000")};
        silent.core.Command();
        QVERIFY(!silent.core.IsOpen());
        QCOMPARE(silent.c.prompts, 0);
        // The failed synchronisation may show messages of its own first, so the last one is
        // compared.
        QCOMPARE(silent.c.f.dialogs.Texts().last(), MeterKnown::NeedsMeterText(QStringLiteral("Rescale")));
        QVERIFY(silent.c.Writes().isEmpty());
    }

    // A configuration read once is the meter's until a synchronisation reads it
    // again: the command does not read it afresh after the port has been reopened.
    void readOnceIsEnough()
    {
        Rescale r;
        // The first click closes the port and the second opens it again. ConfigKnown is lost by
        // that, but the values once read are still enough for the command.
        r.c.f.link.mnuOpen_Click();
        r.c.f.link.mnuOpen_Click();
        QVERIFY(!r.c.f.sync.ConfigKnown());
        QVERIFY(r.Open());
        QCOMPARE(r.c.synchronisations, 0);
        QCOMPARE(r.core.MaxFlowOld(), QStringLiteral("100"));
    }

    // The factor confirmed, the maximum not: the operator is told which values the
    // meter now holds and may put the old factor back.
    void maximumNotConfirmed_data()
    {
        // The factor expected afterwards is the one in the program's copy, which follows what was
        // confirmed: a write-back whose read-back fails leaves it at 300000.
        QTest::addColumn<Answer>("writeBack");
        QTest::addColumn<bool>("writeBackConfirmed");
        QTest::addColumn<qint32>("factorAfter");
        QTest::newRow("old factor written back") << Answer::Yes << true << 200000;
        QTest::newRow("new factor kept") << Answer::No << true << 300000;
        QTest::newRow("write-back not confirmed") << Answer::Yes << false << 300000;
    }
    void maximumNotConfirmed()
    {
        QFETCH(Answer, writeBack);
        QFETCH(bool, writeBackConfirmed);
        QFETCH(qint32, factorAfter);
        Rescale r;
        QVERIFY(r.Open());
        QSignalSpy changed(&r.core, &FullScaleRescale::ConfigChanged);
        // The factor's write and read-back are answered; the maximum's read-back is
        // changed by the line.
        QObject::connect(&r.c.f.link, &LinkTransport::TransmittedTextChanged, &r.core, [&](const QString &command) {
            // The signal comes as the command is sent, so the fault is in place before the
            // read-back of this write.
            if (command.startsWith(QStringLiteral("M3000:040105"))) r.c.f.port.Meter().faults().wrongReadback = true;
            // The factor is written twice, first as the new value and later as the write-back. At
            // the first write the list holds no more than that one; at the write-back two earlier
            // writes are in it, so the count keeps the fault away from the first.
            if (command.startsWith(QStringLiteral("M3000:040118")) && r.c.Writes().size() > 1)
                r.c.f.port.Meter().faults().wrongReadback = !writeBackConfirmed;
        });
        // Yes activates the new factor, Ok closes the failed verification's box, and the third
        // answer decides on the offer to write the old factor back.
        r.Run(QStringLiteral("150"), {Answer::Yes, Answer::Ok, writeBack});
        const QStringList texts = r.c.f.dialogs.Texts();
        // The texts are read by index below, so their number is checked first.
        QVERIFY2(texts.size() >= 3, qPrintable(texts.join(u'|')));
        QVERIFY(texts[1].startsWith(QStringLiteral("Verify data is failed!")));
        const QString offer = texts[2];
        QVERIFY2(offer.startsWith(QStringLiteral("ABORT: Error during Maximum Flow Update!\r")), qPrintable(offer));
        QVERIFY2(offer.contains(QStringLiteral("new Scaling Factor 300000 and the old Maximum Flow 100 L/s")),
                 qPrintable(offer));
        QVERIFY(offer.contains(QStringLiteral("old Scaling Factor 200000 back?")));
        QCOMPARE(r.c.f.dialogs.messages[2].buttons, OperatorDialogs::Buttons::YesNo);
        QVERIFY(!texts.contains(Success));
        QVERIFY(!r.core.IsOpen());
        QCOMPARE(r.c.f.state.Device.ScaleFactor, factorAfter);
        // The meter did store 150, which is 96 in hexadecimal, but the copy keeps 100 because the
        // read-back never confirmed the new value.
        QCOMPARE(r.c.f.state.Device.MaxFlow, 100);
        QCOMPARE(r.MeterValue(0x0105), 0x96u); // the line changed only the read-back
        // A confirmed write-back is the last write to succeed, so its own text, with 200000 as
        // 30D40, takes the place of the error in the status panel.
        if (writeBack == Answer::Yes && writeBackConfirmed) {
            QCOMPARE(r.MeterValue(0x0118), 200000u);
            QCOMPARE(r.c.Status(), QStringLiteral("Status: 04 0118 00030D40   200000"));
        } else {
            QCOMPARE(r.c.Status(), QStringLiteral("Status: Error during Memory Write Operation"));
        }
        if (writeBack == Answer::Yes && !writeBackConfirmed)
            QVERIFY(texts.last().startsWith(QStringLiteral("The old Scaling Factor was not written back")));
        QVERIFY(changed.size() >= 1);
    }

    // A silent meter during the factor's write: its failure is reported, the
    // maximum is not tried, the copy keeps what the meter confirmed.
    void silentMeterDuringTheFactor()
    {
        Rescale r;
        QVERIFY(r.Open());
        // The silence begins after the panel has opened, so the factor's write is the first
        // command to go unanswered.
        r.c.SilentAfter(0);
        r.Run(QStringLiteral("150"), {Answer::Yes});
        QCOMPARE(r.c.f.dialogs.Texts(), QStringList({Question(300000), NoConnection, NotVerifiedLine, FactorAbort}));
        // One write in the list shows both that the factor was not sent again and that the maximum
        // was not attempted.
        QCOMPARE(r.c.Writes().size(), 1);
        QCOMPARE(r.c.f.state.Device.ScaleFactor, 200000);
        QCOMPARE(r.c.Status(), QStringLiteral("Status: Error during Memory Write Operation"));
        QVERIFY(!r.core.IsOpen());
        // Nothing waits for the meter any more (a line that fell silent settles).
        QVERIFY(r.c.f.link.CurrentState() != LinkTransport::State::AwaitingReply);
        QVERIFY(!r.c.f.talk.InRoutine());
    }

    // The failure's Status text comes once its message has been answered: a box kept
    // open longer than the panel's clearing interval does not take it away unseen.
    void theStatusTextFollowsTheAbortMessage_data()
    {
        QTest::addColumn<bool>("factorFails"); // else the maximum's write fails
        QTest::newRow("factor not confirmed") << true;
        QTest::newRow("maximum not confirmed") << false;
    }
    void theStatusTextFollowsTheAbortMessage()
    {
        QFETCH(bool, factorFails);
        Rescale r;
        QVERIFY(r.Open());
        const QString failed = QStringLiteral("Status: Error during Memory Write Operation");
        // The fault is tied to one of the two writes; when it is the maximum's, the factor before
        // it is still confirmed.
        QObject::connect(&r.c.f.link, &LinkTransport::TransmittedTextChanged, &r.core, [&](const QString &command) {
            if (command.startsWith(factorFails ? QStringLiteral("M3000:040118") : QStringLiteral("M3000:040105")))
                r.c.f.port.Meter().faults().wrongReadback = true;
        });
        QStringList statusAtAbort;
        // The hook sees each box as it is asked and notes what the status panel says at the moment
        // the abort message appears.
        r.c.f.dialogs.onAsk = [&](const OperatorDialogs::Message &message) {
            if (message.text.startsWith(QStringLiteral("ABORT:"))) statusAtAbort << r.c.Status();
        };
        // Each box stays open for three clearing intervals. A status text set before the abort box
        // would be gone by the time the box closes, and the final comparison would fail.
        r.c.f.dialogs.holdMs = 3 * Timing::StatusClearMs;
        // When the maximum fails, the last No declines the offer to write the old factor back, so
        // no further write changes the status.
        r.Run(QStringLiteral("150"), {Answer::Yes, Answer::Ok, Answer::No});
        QCOMPARE(statusAtAbort.size(), 1);
        QVERIFY2(statusAtAbort[0] != failed, qPrintable(statusAtAbort[0]));
        QCOMPARE(r.c.Status(), failed);
    }

    // The device lost during the maximum's write: the loss is the one message; the
    // copy holds the factor the meter confirmed.
    void deviceLostDuringTheMaximum()
    {
        Rescale r;
        QVERIFY(r.Open());
        QObject::connect(&r.c.f.link, &LinkTransport::TransmittedTextChanged, &r.core, [&](const QString &command) {
            // The port is lost as the maximum's write goes out, when the factor has already been
            // written and read back.
            if (command.startsWith(QStringLiteral("M3000:040105"))) r.c.f.port.LoseDevice();
        });
        r.Run(QStringLiteral("150"), {Answer::Yes});
        const QStringList texts = r.c.f.dialogs.Texts();
        // The question and the report of the loss make two; a failed verification, an abort or an
        // offer to write back would add a third.
        QCOMPARE(texts.size(), 2);
        QCOMPARE(texts.first(), Question(300000));
        QVERIFY(!texts.contains(Success));
        QCOMPARE(r.c.f.state.Device.ScaleFactor, 300000);
        QCOMPARE(r.c.f.state.Device.MaxFlow, 100);
        QVERIFY(!r.core.IsOpen());
        QVERIFY(!r.c.f.port.PortOpen());
    }

    // A Rescale clicked while another routine talks to the meter waits for it.
    void rescaleWaitsForTheConversation()
    {
        Rescale r;
        QVERIFY(r.Open());
        // The steps of Run are taken apart here, because Rescale itself has to be called from
        // inside the other routine.
        r.c.f.dialogs.answers = {Answer::Yes};
        r.core.EditMaxFlowNew(QStringLiteral("150"));
        r.c.f.talk.Run(Conversation::Origin::Operator, [&] {
            // The routine has a read of its own still to do, so the rescale must wait both before
            // that read and after its reply: no question may appear until the routine has
            // returned. A QVERIFY that fails in here leaves the lambda, not the test function.
            ReplyWait wait(r.c.f.talk);
            r.core.Rescale();
            QVERIFY(r.c.f.dialogs.messages.isEmpty());
            (void)wait.Read(QStringLiteral("M3002:01010000"));
            QVERIFY(r.c.f.dialogs.messages.isEmpty());
        });
        // The rescale gets its turn from the event loop after the routine ends, so its outcome is
        // polled for.
        QTRY_VERIFY(!r.core.IsOpen());
        QCOMPARE(r.c.Writes().size(), 2);
        // The routine's read went out ahead of both writes, so the rescale did not cut into it.
        QCOMPARE(r.c.Commands().first(), QStringLiteral("M3002:01010000"));
    }
};

QTEST_MAIN(TestRescale)
#include "tst_rescale.moc"
