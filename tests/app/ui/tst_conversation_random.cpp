// The conversation with the meter under a random storm: poll ticks, operator commands,
// lost devices, late, chunked and missing replies, boxes left open and window closes
// at random moments. After each round:
// - no command went on the wire while another read awaited its reply;
// - every wait ended (a watchdog);
// - every reply taken was the read's own data (or, the one case the protocol cannot
//   tell apart, the late reply of an earlier read of the same count that failed);
// - nothing went on the wire after the close was accepted;
// - never two boxes were open at once, and nothing was sent while one was.
// The seed is printed when a round fails; KAVRIN_SEED=<n> repeats it.

#include "WindowFixture.h"

#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <QtTest>

namespace {

constexpr int Rounds = 24;
constexpr int RoundMs = 700;
constexpr int WatchdogMs = 15000;

struct Command
{
    qsizetype start = 0; // index of its first character in the port's writes
    qsizetype end = 0;   // index of its 0x1A
    bool read = false;
};

// The commands as they left, from the port's one-character writes.
QList<Command> Parse(const QList<QByteArray> &writes)
{
    QList<Command> commands;
    QByteArray text;
    qsizetype start = -1;
    for (qsizetype i = 0; i < writes.size(); ++i) {
        const char c = writes[i].isEmpty() ? '\0' : writes[i][0];
        if (start < 0) {
            if (c == '\r' || c == '\n') continue;
            start = i;
            text.clear();
        }
        if (c == '\x1A') {
            commands.append({start, i, !(text.size() >= 5 && text[4] == '0')});
            start = -1;
        } else {
            text.append(c);
        }
    }
    return commands;
}

class Round
{
public:
    Round(quint64 seed, int round) : random_(seed * 1000003ULL + round), seed_(seed), round_(round) {}

    QString Where() const { return QStringLiteral("seed %1, round %2: ").arg(seed_).arg(round_); }

    void Run()
    {
        ShortenIntervals();
        Timing::SettlePauseMs = 20;
        WindowFixture f;
        MeterModel &meter = f.port.Meter();
        meter.SetFlowRate(0); // a still meter: every read has one right answer
        f.dialogs.holdMs = pick(0, 40);
        if (pick(0, 5) == 0) meter.SetInterface(MeterModel::Interface::RS485); // the other interface

        frmTerminal &w = f.Load();
        LinkTransport &link = w.Link();

        QList<qsizetype> finishedAt; // the port's write count as each read ended
        QObject::connect(&link, &LinkTransport::ReadFinished, &link,
                         [&](quint64, const LinkTransport::Reply &reply) {
                             finishedAt.append(f.port.Writes().size());
                             if (reply.outcome == LinkTransport::Reply::Outcome::Data) checkOwn(meter, link, reply.data);
                             else noteFailed(meter, link);
                         });
        // A box in front of the operator keeps the conversation: nothing is sent.
        QObject::connect(&link, &LinkTransport::TransmittedTextChanged, &link, [&](const QString &command) {
            if (f.dialogs.open > 0) failures_ << Where() + command + QStringLiteral(" went out while a box was open");
        });
        qsizetype writesAtClose = -1;
        f.Start();
        w.Timer4.setInterval(pick(15, 60));

        const int actions = pick(6, 14);
        for (int i = 0; i < actions; ++i) {
            QTimer::singleShot(pick(0, RoundMs), &w, [&, kind = pick(0, 11)] {
                if (w.Ended()) return;
                act(kind, f, w, writesAtClose);
            });
        }
        QTest::qWait(RoundMs + 20);
        if (!w.Ended()) {
            f.dialogs.answers.clear();
            f.dialogs.holdMs = 0;
            f.port.HoldTransmit(false);
            w.close();
            if (w.Ended() && writesAtClose < 0) writesAtClose = f.port.Writes().size();
        }
        // The watchdog: every routine and every box has come to its end.
        if (!QTest::qWaitFor([&] { return !w.Talk().Busy(); }, WatchdogMs))
            failures_ << Where() + QStringLiteral("a wait never ended");
        QTest::qWait(30);

        if (!w.Ended()) failures_ << Where() + QStringLiteral("the window did not close");
        if (writesAtClose >= 0 && f.port.Writes().size() != writesAtClose)
            failures_ << Where() + QStringLiteral("%1 characters went on the wire after the close")
                                       .arg(f.port.Writes().size() - writesAtClose);
        if (f.dialogs.mostOpen > 1) failures_ << Where() + QStringLiteral("two boxes were open at once");
        checkNoOverlap(Parse(f.port.Writes()), finishedAt);
    }

    QStringList Failures() const { return failures_; }

private:
    int pick(int low, int high) { return random_.bounded(low, high + 1); }

    void act(int kind, WindowFixture &f, frmTerminal &w, qsizetype &writesAtClose)
    {
        MeterModel &meter = f.port.Meter();
        auto menu = [&](const char *name) {
            if (f.Menu(name)->isEnabled()) w.RunMenu(QLatin1String(name));
        };
        switch (kind) {
        case 0: w.Live().PollTick(); break;
        case 1: menu("mnuCommandsFlow"); break;
        case 2: menu("mnuDeviceSinhronize"); break;
        case 3:
        case 4: menu("mnuAutoS"); break;
        case 5: menu("mnuOpen"); break;
        case 6: f.port.LoseDevice(); break;
        case 7: meter.faults().replyDelayMs = pick(0, 2 * Timing::ReplyTimeoutMs); break;
        case 8: meter.faults().chunkSize = pick(0, 4); break;
        case 9: meter.faults().silentAfter = pick(0, 1) ? meter.CommandCount() + pick(0, 3) : -1; break;
        case 10: f.dialogs.holdMs = pick(0, 60); break;
        case 11:
            w.close();
            if (w.Ended()) writesAtClose = f.port.Writes().size();
            break;
        }
    }

    // What the meter holds for the read last sent, and its count.
    static QPair<int, QString> Expected(const MeterModel &meter, const LinkTransport &link)
    {
        const QString command = link.TransmittedText();
        const int count = command.mid(6, 2).toInt(nullptr, 16);
        const int address = command.mid(8, 4).toInt(nullptr, 16);
        return {count, QString::fromLatin1(meter.Bytes(address, count).toHex().toUpper())};
    }

    // A read that failed may still be answered late.
    void noteFailed(const MeterModel &meter, const LinkTransport &link)
    {
        const auto [count, data] = Expected(meter, link);
        lateAnswers_[count].insert(data);
    }

    // A reply taken is the read's own: the meter's memory at the address and count the
    // read asked for.
    void checkOwn(const MeterModel &meter, const LinkTransport &link, const QString &data)
    {
        const auto [count, expected] = Expected(meter, link);
        if (data.toUpper() == expected || lateAnswers_.value(count).contains(data.toUpper())) return;
        failures_ << Where() + QStringLiteral("%1 took %2, the meter holds %3").arg(link.TransmittedText(), data, expected);
    }

    void checkNoOverlap(const QList<Command> &commands, const QList<qsizetype> &finishedAt)
    {
        qsizetype read = 0;
        for (qsizetype i = 0; i < commands.size(); ++i) {
            if (!commands[i].read) continue;
            if (read >= finishedAt.size()) {
                failures_ << Where() + QStringLiteral("read %1 never ended").arg(read);
                return;
            }
            const qsizetype nextStart = i + 1 < commands.size() ? commands[i + 1].start : -1;
            if (nextStart >= 0 && finishedAt[read] > nextStart)
                failures_ << Where() + QStringLiteral("command %1 left while read %2 awaited its reply").arg(i + 1).arg(read);
            ++read;
        }
    }

    QRandomGenerator random_;
    quint64 seed_;
    int round_;
    QStringList failures_;
    QHash<int, QSet<QString>> lateAnswers_; // by count
};

} // namespace

class TestConversationRandom : public QObject
{
    Q_OBJECT
private slots:
    void randomStorm()
    {
        bool fixed = false;
        quint64 seed = qEnvironmentVariable("KAVRIN_SEED").toULongLong(&fixed);
        if (!fixed) seed = QRandomGenerator::global()->generate();
        for (int r = 0; r < Rounds; ++r) {
            Round round(seed, r);
            round.Run();
            const QStringList failures = round.Failures();
            QVERIFY2(failures.isEmpty(), qPrintable(QStringLiteral("KAVRIN_SEED=%1\n").arg(seed)
                                                    + failures.mid(0, 5).join(u'\n')));
        }
    }
};

QTEST_MAIN(TestConversationRandom)
#include "tst_conversation_random.moc"
