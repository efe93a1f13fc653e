// The conversation with the meter under a random storm: Update's polls at a short
// update rate, operator commands
// (Flow, Synchronize, Update, Port Open, verified writes, Device Properties with an
// edit, the port dialog's OK, typed terminal keys, the recorder, a reader started
// inside another's wait), lost devices (also as a command starts), refused
// reopens, line errors, late, chunked, CR LF and missing replies, a meter on the other
// interface, boxes left open and window closes at random moments. Every round checks each rule of
// the conversation:
// - no command (nor typed key) goes on the wire while a read awaits its reply or the
//   line settles after a read that did not get its own, nor while the meter's reply
//   to an earlier command is still on its way;
// - every wait ends (a watchdog thread, independent of the event loop, aborts a round
//   that never ends, after printing its seed);
// - each read ends with its own reply or a failure, never another read's data;
// - nothing goes on the wire after the close was accepted;
// - one message per lost device;
// - after a loss nothing opens the port until the operator gives a command;
// - no routine starts and nothing is sent while a box is open; never two boxes.
// (That a poll is a routine of its own, never a step inside another routine's wait,
// live update's own test shows, where its polls can be seen starting.)
// Each round prints its seed first; KAVRIN_SEED=<n> repeats a storm, KAVRIN_ROUNDS=<n>
// sets the number of rounds (each round has a seed of its own), KAVRIN_ROUND_SEED=<n>
// repeats one round.

#include "WhenShown.h"
#include "WindowFixture.h"
#include "program/ui/frmProperties.h"
#include "properties/ui/frmDProp.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtTest>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

constexpr int DefaultRounds = 24;
constexpr int RoundMs = 700;
constexpr auto WatchdogLimit = std::chrono::seconds(60);
const QRegularExpression CommandForm(QStringLiteral("^M300[02]:[0-9A-F]+$"));

// A round that has not ended within its limit is a wait that never ends: the seed is
// printed and the program aborts. It runs on a thread of its own, so a wait that
// blocks the event loop (or a timer that never fires) cannot hold it back.
class Watchdog
{
public:
    Watchdog() : thread_([this] { watch(); }) {}
    ~Watchdog()
    {
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    void Arm(const QByteArray &where)
    {
        std::lock_guard lock(mutex_);
        where_ = where;
        deadline_ = std::chrono::steady_clock::now() + WatchdogLimit;
        armed_ = true;
        changed_.notify_all();
    }
    void Disarm()
    {
        std::lock_guard lock(mutex_);
        armed_ = false;
        changed_.notify_all();
    }

private:
    void watch()
    {
        std::unique_lock lock(mutex_);
        while (!quit_) {
            if (!armed_) {
                changed_.wait(lock);
                continue;
            }
            if (changed_.wait_until(lock, deadline_) == std::cv_status::timeout && armed_ && !quit_
                && std::chrono::steady_clock::now() >= deadline_) {
                std::fprintf(stderr, "%s: a wait never ended (watchdog)\n", where_.constData());
                std::fflush(stderr);
                std::abort();
            }
        }
    }
    std::mutex mutex_;
    std::condition_variable changed_;
    bool armed_ = false;
    bool quit_ = false;
    QByteArray where_;
    std::chrono::steady_clock::time_point deadline_;
    std::thread thread_;
};

// One thing on the wire: a command (from its "M" to its 0x1A) or a typed key.
struct Sent
{
    qsizetype start = 0; // index of its first character in the port's writes
    QByteArray text;
    bool command = false;
};

// The commands and keys as they left, from the port's one-character writes. Keys
// typed in the terminal are lower-case letters, so they never look like a command.
QList<Sent> Parse(const QList<QByteArray> &writes)
{
    QList<Sent> sent;
    qsizetype start = -1;
    QByteArray text;
    for (qsizetype i = 0; i < writes.size(); ++i) {
        const char c = writes[i].isEmpty() ? '\0' : writes[i][0];
        if (start < 0) {
            if (c == 'M') {
                start = i;
                text = "M";
            } else if (c >= 'a' && c <= 'z') {
                sent.append({i, QByteArray(1, c), false});
            }
            continue;
        }
        if (c == '\x1A') {
            sent.append({start, text, true});
            start = -1;
        } else {
            text.append(c);
        }
    }
    return sent;
}

class Round
{
public:
    Round(quint64 seed, QTemporaryDir &dir) : random_(seed), seed_(seed), dir_(dir) {}

    QString Where() const { return QStringLiteral("round seed %1: ").arg(seed_); }

    void Run()
    {
        ShortenIntervals();
        Timing::SettlePauseMs = 20;
        WindowFixture f;
        // Update polls every 15 to 60 ms: the shortest update rate, each of its
        // seconds shortened.
        f.store.Write(QStringLiteral("Time_ss"), QStringLiteral("0"));
        Timing::UpdateRateSecondMs = pick(15, 60);
        MeterModel &meter = f.port.Meter();
        meter.SetFlowRate(0); // a still meter: every read has one right answer
        f.dialogs.holdMs = pick(0, 40);
        if (pick(0, 5) == 0) meter.SetInterface(MeterModel::Interface::RS485); // the other interface
        if (pick(0, 3) == 0) meter.faults().crlf = true;

        frmTerminal &w = f.Load();
        LinkTransport &link = w.Meter().Link();
        Conversation &talk = w.Meter().Talk();
        f.dialogs.savePaths << dir_.filePath(QStringLiteral("round%1.log").arg(seed_));

        // The link's state as each write count was reached: a command may start only
        // where the line was free. Keys go out from inside the link's own signal, so
        // their state is taken at the write itself.
        states_.append({0, link.CurrentState()});
        QObject::connect(&link, &LinkTransport::StateChanged, &link,
                         [&] { states_.append({f.port.Writes().size(), link.CurrentState()}); });
        f.port.OnWrite = [&](char c) {
            atWrite_.append(link.CurrentState());
            // Seen from the meter's side, not the link's: a command starts only once
            // every earlier reply has come (the meter here is never later than one
            // time-out and one settle interval together). Chunked answers are left
            // out: the simulated meter starts an answer's delay only once the one
            // before it has gone out whole, so behind a slow chunked answer the next
            // one comes later than that. So are rounds with an answer later than the
            // time-out and the settle interval together: the link cannot know it is
            // still to come, and may only refuse it.
            if (c == 'M' && !chunkedRound_ && !beyondSettleRound_ && f.port.ReplyOnItsWay())
                fail(QStringLiteral("a command went out while an earlier reply was on its way"));
        };
        QObject::connect(&link, &LinkTransport::ReadFinished, &link,
                         [&](quint64, const LinkTransport::Reply &reply) {
                             if (reply.outcome == LinkTransport::Reply::Outcome::Data) checkOwn(meter, link, reply.data);
                         });
        // A box in front of the operator keeps the conversation.
        QObject::connect(&link, &LinkTransport::TransmittedTextChanged, &link, [&](const QString &command) {
            if (f.dialogs.open > 0) fail(command + QStringLiteral(" went out while a box was open"));
        });
        QObject::connect(&talk, &Conversation::RoutineStarted, &talk, [&] {
            if (f.dialogs.open > 0) fail(QStringLiteral("a routine started while a box was open"));
        });
        // Losses, their messages, and what opens the port after one.
        int losses = 0;
        // (As the link reports it, before its message box: commands asked while the
        // box is open come after the loss.)
        QObject::connect(&link, &LinkTransport::PortLost, &link, [&] {
            ++losses;
            lossPending_ = true;
        });
        int attemptsSeen = 0;
        QObject::connect(&link, &LinkTransport::PortSwitched, &link, [&] {
            if (f.port.OpenAttempts() > attemptsSeen && lossPending_) {
                fail(QStringLiteral("the port was opened after a loss with no operator command"));
                if (qEnvironmentVariableIsSet("KAVRIN_TRAP")) qFatal("trap");
            }
            attemptsSeen = f.port.OpenAttempts();
        });
        // The operator's dialogs: the port dialog is answered with OK, Device
        // Properties gets an edit and is cancelled, whatever is left open closes.
        QTimer dialogDriver;
        int dialogTicks = 0;
        QObject::connect(&dialogDriver, &QTimer::timeout, &dialogDriver, [&] { driveDialog(dialogTicks, f.dialogs); });
        dialogDriver.start(10);

        f.Start();
        attemptsSeen = f.port.OpenAttempts();
        if (pick(0, 5) == 0) { // an RS-232 meter on an RS-485 setting, chosen in the port dialog
            WhenModalShown<frmProperties>([](frmProperties &ports) {
                ports.findChild<QComboBox *>(QStringLiteral("cboInterface"))->setCurrentIndex(1);
                QTest::mouseClick(ports.cmdOK, Qt::LeftButton);
            });
            w.RunMenu(Command::mnuProperties);
        }
        if (pick(0, 3) == 0) {
            // Live update against a meter that answers after 1.2 to 1.9 time-outs: each
            // late reply comes while a later read of the poll could wait for its own
            // (the operator answers the messages at once).
            meter.faults().replyDelayMs = Timing::ReplyTimeoutMs * pick(12, 19) / 10;
            f.dialogs.holdMs = 0;
            w.RunMenu(Command::mnuAutoS);
        }

        qsizetype writesAtClose = -1;
        const int actions = pick(6, 14);
        for (int i = 0; i < actions; ++i) {
            QTimer::singleShot(pick(0, RoundMs), &w, [&, kind = pick(0, 25)] {
                if (w.Ended()) return;
                act(kind, f, w, writesAtClose);
            });
        }
        QTest::qWait(RoundMs + 20);
        // Everything still under way comes to its end (the watchdog guards this wait
        // too), then the window closes.
        f.dialogs.holdMs = 0;
        meter.faults().replyDelayMs = 0;
        meter.faults().lateAnswerAt = -1;
        f.port.HoldTransmit(false);
        (void)QTest::qWaitFor([&] { return !talk.Busy() || w.Ended(); }, 30000);
        if (!talk.Busy() && !w.Ended()) {
            QTest::qWait(10);
            if (!w.Ended() && !lossPending_ && losses != f.dialogs.Count(lossText(f)))
                fail(QStringLiteral("%1 losses, %2 messages").arg(losses).arg(f.dialogs.Count(lossText(f))));
        }
        if (!w.Ended()) {
            f.dialogs.answers.clear();
            w.close();
            if (w.Ended() && writesAtClose < 0) writesAtClose = f.port.Writes().size();
        }
        if (!QTest::qWaitFor([&] { return !talk.Busy(); }, 30000)) fail(QStringLiteral("a wait never ended"));
        QTest::qWait(30);
        dialogDriver.stop();

        if (!w.Ended()) fail(QStringLiteral("the window did not close"));
        if (writesAtClose >= 0 && f.port.Writes().size() != writesAtClose)
            fail(QStringLiteral("%1 characters went on the wire after the close").arg(f.port.Writes().size() - writesAtClose));
        if (f.dialogs.mostOpen > 1) fail(QStringLiteral("two boxes were open at once"));
        if (f.dialogs.Count(lossText(f)) > losses)
            fail(QStringLiteral("%1 messages for %2 losses").arg(f.dialogs.Count(lossText(f))).arg(losses));
        checkLineFree(Parse(f.port.Writes()));
    }

    QStringList Failures() const { return failures_; }

private:
    int pick(int low, int high) { return random_.bounded(low, high + 1); }
    void fail(const QString &what) { failures_ << Where() + what; }
    static QString lossText(const WindowFixture &f)
    {
        return QStringLiteral("Com%1 (fake meter): Input/output error").arg(f.port.CommPort());
    }

    // An operator's command: from now on it may open the port.
    void operatorAsks() { lossPending_ = false; }

    void act(int kind, WindowFixture &f, frmTerminal &w, qsizetype &writesAtClose)
    {
        MeterModel &meter = f.port.Meter();
        auto menu = [&](Command command) {
            if (!f.Menu(command)->isEnabled()) return;
            operatorAsks();
            w.RunMenu(command);
        };
        switch (kind) {
        case 0: // Update on or off: while it is on, its polls come at random moments of their own
        case 3:
        case 4: menu(Command::mnuAutoS); break;
        case 1: menu(Command::mnuCommandsFlow); break;
        case 2: menu(Command::mnuDeviceSinhronize); break;
        case 5: menu(Command::mnuOpen); break;
        case 6: f.port.LoseDevice(); break;
        case 7: // up to just inside the time-out and the settle interval together
            meter.faults().replyDelayMs = pick(0, Timing::ReplyTimeoutMs + Timing::SettleIntervalMs() - 2);
            break;
        case 8:
            meter.faults().chunkSize = pick(0, 4);
            if (meter.faults().chunkSize > 0) chunkedRound_ = true;
            break;
        case 9: meter.faults().silentAfter = pick(0, 1) ? meter.CommandCount() + pick(0, 3) : -1; break;
        case 10: f.dialogs.holdMs = pick(0, 60); break;
        case 11:
            w.close();
            if (w.Ended()) writesAtClose = f.port.Writes().size();
            break;
        case 12: // a verified write of the value the meter holds
            operatorAsks();
            w.Meter().Talk().Run(Conversation::Origin::Operator, [&w, &meter] {
                const QString held = QString::fromLatin1(meter.Bytes(0x01E9, 1).toHex().toUpper());
                (void)w.Meter().Memory().WriteRamData(QStringLiteral("01"), QStringLiteral("01E9"), held);
            });
            break;
        case 13: menu(Command::mnuDProperties); break;
        case 14: menu(Command::mnuProperties); break;
        case 15: // typed keys go to the terminal (and the line) as they are
            for (int i = pick(1, 3); i > 0; --i) QTest::keyClick(w.TerminalText(), char('a' + pick(0, 25)));
            break;
        case 16:
            if (f.port.PortOpen()) f.port.RefuseOpen(); // the device is gone for a while
            else f.port.AcceptOpen();
            break;
        case 17: menu(Command::mnuFileALogO); break;
        case 18: menu(Command::mnuDRecStart); break;
        case 19: meter.faults().crlf = !meter.faults().crlf; break;
        case 20: // a meter that answers after 1.2 to 1.9 time-outs
            meter.faults().replyDelayMs = Timing::ReplyTimeoutMs * pick(12, 19) / 10;
            break;
        case 22: { // a reader started from the event loop, inside whatever wait runs now
            operatorAsks();
            ReplyWait wait(w.Meter().Talk());
            (void)wait.Read(QStringLiteral("M3002:0101E400"));
            break;
        }
        case 23: // an unplug as an operator's command starts: the loss comes inside its
                 // first wait, or while it waits its turn behind another routine
            f.port.LoseDevice();
            menu(pick(0, 1) ? Command::mnuCommandsFlow : Command::mnuDeviceSinhronize);
            break;
        case 24: { // an in-order meter: one of the next commands is answered later than
                   // the time-out and the settle interval together, and every answer
                   // after it waits behind it
            const int bound = Timing::ReplyTimeoutMs + Timing::SettleIntervalMs();
            meter.faults().lateAnswerAt = meter.CommandCount() + pick(1, 3);
            meter.faults().lateAnswerMs = pick(bound * 7 / 6, bound * 10 / 3);
            beyondSettleRound_ = true;
            break;
        }
        case 25: // every answer far later than the time-out (8 s against 3 s)
            meter.faults().replyDelayMs = Timing::ReplyTimeoutMs * 8 / 3;
            beyondSettleRound_ = true;
            break;
        case 21: // line errors, one or two in a row (the second comes while the first
                 // one's box is open): their boxes come from no routine, and keep the
                 // conversation too
            for (int i = pick(1, 2); i > 0; --i) f.port.InjectEvent(pick(0, 1) ? CommEvent::Overrun : CommEvent::CTS);
            break;
        }
    }

    void driveDialog(int &ticks, const ScriptedDialogs &boxes)
    {
        QWidget *modal = QApplication::activeModalWidget();
        // A message box in front of the dialog takes the operator's input first.
        if (!modal || boxes.open > 0) {
            ticks = 0;
            return;
        }
        if (++ticks < 3) return;
        ticks = 0;
        if (auto *ports = qobject_cast<frmProperties *>(modal)) {
            QTest::mouseClick(ports->cmdOK, Qt::LeftButton);
            if (ports->isVisible()) ports->reject();
        } else if (auto *device = qobject_cast<frmDProp *>(modal)) {
            if (auto *box = device->findChild<QLineEdit *>(QStringLiteral("txtTimeOut"))) {
                operatorAsks();
                device->tabSettings->setCurrentIndex(2);
                box->selectAll();
                QTest::keyClicks(box, QString::number(pick(1, 9)));
                QTest::keyClick(box, Qt::Key_Return);
            }
            if (device->isVisible()) device->reject();
        } else if (auto *dialog = qobject_cast<QDialog *>(modal)) {
            dialog->reject();
        }
    }

    // A reply taken is the read's own: the meter's memory at the address and count the
    // read asked for.
    void checkOwn(const MeterModel &meter, const LinkTransport &link, const QString &data)
    {
        const QString command = link.TransmittedText();
        const int count = command.mid(6, 2).toInt(nullptr, 16);
        const int address = command.mid(8, 4).toInt(nullptr, 16);
        const QString expected = QString::fromLatin1(meter.Bytes(address, count).toHex().toUpper());
        if (data != expected) fail(QStringLiteral("%1 took %2, the meter holds %3").arg(command, data, expected));
    }

    // Every command and key started where the line was free: no read awaited its
    // reply and the line was not settling. A key never lands inside a command.
    void checkLineFree(const QList<Sent> &sent)
    {
        for (const Sent &s : sent) {
            if (s.command && !CommandForm.match(QString::fromLatin1(s.text)).hasMatch())
                fail(QStringLiteral("a command went out mixed with other characters: ") + QString::fromLatin1(s.text));
            LinkTransport::State before = atWrite_.value(s.start, LinkTransport::State::Closed);
            if (s.command) {
                for (const auto &[at, state] : states_) {
                    if (at > s.start) break;
                    before = state;
                }
            }
            if (before == LinkTransport::State::AwaitingReply || before == LinkTransport::State::Settling) {
                fail(QStringLiteral("%1 left while %2").arg(QString::fromLatin1(s.text),
                                                            before == LinkTransport::State::Settling
                                                                ? QStringLiteral("the line settled")
                                                                : QStringLiteral("a read awaited its reply")));
            }
        }
    }

    QRandomGenerator random_;
    quint64 seed_;
    QTemporaryDir &dir_;
    QStringList failures_;
    QList<QPair<qsizetype, LinkTransport::State>> states_;
    QList<LinkTransport::State> atWrite_; // the link's state at each write, in order
    bool lossPending_ = false; // a device was lost and no operator command came since
    bool chunkedRound_ = false; // the meter has answered in pieces in this round
    bool beyondSettleRound_ = false; // an answer later than the time-out and the settle interval together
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
        bool counted = false;
        int rounds = qEnvironmentVariable("KAVRIN_ROUNDS").toInt(&counted);
        if (!counted || rounds <= 0) rounds = DefaultRounds;
        QTemporaryDir dir;
        Watchdog watchdog;
        bool single = false;
        const quint64 onlyRound = qEnvironmentVariable("KAVRIN_ROUND_SEED").toULongLong(&single);
        if (single) rounds = 1;
        for (int r = 0; r < rounds; ++r) {
            const quint64 roundSeed = single ? onlyRound : seed * 1000003ULL + quint64(r);
            const QByteArray where = QStringLiteral("KAVRIN_SEED=%1 round %2 (round seed %3)")
                                         .arg(seed)
                                         .arg(r)
                                         .arg(roundSeed)
                                         .toLatin1();
            std::fprintf(stderr, "%s\n", where.constData());
            watchdog.Arm(where);
            Round round(roundSeed, dir);
            round.Run();
            watchdog.Disarm();
            const QStringList failures = round.Failures();
            QVERIFY2(failures.isEmpty(), qPrintable(QString::fromLatin1(where) + u'\n' + failures.mid(0, 5).join(u'\n')));
        }
    }
};

QTEST_MAIN(TestConversationRandom)
#include "tst_conversation_random.moc"
