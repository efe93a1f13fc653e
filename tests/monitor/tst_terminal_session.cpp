// The terminal session on the link in front of the fake meter: what the pane is
// given and the communications log holds, typed keys on the line, and Terminal
// Open and Close.

#include "LinkFixture.h"
#include "common/Latin1.h"
#include "monitor/TerminalSession.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {
using Answer = OperatorDialogs::Answer;

QByteArray Contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

struct SessionFixture : LinkFixture
{
    SessionFixture()
    {
        QObject::connect(&session, &TerminalSession::Show, &session, [this](const QList<TerminalText::Filtered> &chunks) {
            for (const TerminalText::Filtered &chunk : chunks) shown += chunk.text;
        });
        QObject::connect(&link, &LinkTransport::Received, &session,
                         [this](const QString &chunk) { gotBytes += chunk.size(); });
        Open();
    }
    // Sends text from the meter's side and waits until the pane has been given it.
    void Arrive(const QByteArray &bytes)
    {
        const qsizetype until = gotBytes + bytes.size();
        port.InjectText(bytes);
        QVERIFY(QTest::qWaitFor([&] { return gotBytes >= until && session.ChunksWaiting() == 0; }, 2000));
    }
    bool OpenLog(const QString &path)
    {
        dialogs.openPaths << path;
        session.OpenLogFile();
        return session.LogOpen();
    }

    TerminalSession session{state, link, talk, guarded};
    QString shown;           // everything the pane was given, in order
    qsizetype gotBytes = 0;  // characters the line delivered
    QTemporaryDir dir;
};

} // namespace

class TestTerminalSession : public QObject
{
    Q_OBJECT
private slots:
    void init() { ShortenIntervals(); }

    // The log holds, byte for byte, what the pane was given: every byte value the
    // line delivers, line ends and backspaces applied, chunk after chunk.
    void theLogHoldsExactlyWhatThePaneWasGiven()
    {
        SessionFixture f;
        const QString path = f.dir.filePath(QStringLiteral("traffic.tlg"));
        QVERIFY(f.OpenLog(path));
        QVERIFY(f.session.LogOpen());

        QByteArray all;
        for (int b = 0; b < 256; ++b) all += char(b);
        for (const QByteArray &bytes : {all, QByteArray("AB\bC\r"), QByteArray("\nD"), QByteArray("\b\bE\n"),
                                        QByteArray(3000, 'x'), QByteArray("\xff\xfe\x80\r\n")})
            f.Arrive(bytes);
        f.session.CloseLogFile();

        QVERIFY(f.shown.contains(QStringLiteral("AC\r\n")));
        QVERIFY(f.shown.contains(QChar(0xFF)));
        QCOMPARE(Contents(path), Latin1::ToBytes(f.shown));
        QVERIFY(!f.session.LogOpen());
    }

    void onlyTextAfterTheLogOpensIsLogged()
    {
        SessionFixture f;
        f.Arrive("before\r\n");
        const QString path = f.dir.filePath(QStringLiteral("later.tlg"));
        QVERIFY(f.OpenLog(path));
        f.Arrive("after\r");
        f.session.CloseLogFile();
        QCOMPARE(Contents(path), QByteArray("after\r\n"));
        QCOMPARE(f.shown, QStringLiteral("before\r\nafter\r\n"));
    }

    // A chunk after a quiet line is shown at once; chunks that follow within the
    // frame are shown together at its end, each filtered on its own.
    void chunksAreShownAtOnceOrAtTheFramesEnd()
    {
        SessionFixture f;
        QSignalSpy frames(&f.session, &TerminalSession::Show);
        emit f.link.Received(QStringLiteral("ab"));
        QCOMPARE(frames.size(), 1);
        emit f.link.Received(QString(QChar(8)) + u'B');
        emit f.link.Received(QString(QChar(8)) + QChar(8) + u'C');
        QCOMPARE(frames.size(), 1);
        QCOMPARE(f.session.ChunksWaiting(), 2);
        QTRY_COMPARE(frames.size(), 2);
        const auto chunks = frames.last().at(0).value<QList<TerminalText::Filtered>>();
        QCOMPARE(chunks.size(), 2);
        QVERIFY(chunks[0].replacesLast && chunks[1].replacesLast);
        QCOMPARE(f.shown, QStringLiteral("abBC"));
    }

    void nothingIsShownOrLoggedWhileUpdateRuns()
    {
        SessionFixture f;
        const QString path = f.dir.filePath(QStringLiteral("quiet.tlg"));
        QVERIFY(f.OpenLog(path));
        f.state.UpdateActive = true;
        f.port.InjectText("polled reply\r\n");
        QTest::qWait(3 * Timing::TerminalFrameMs);
        f.session.CloseLogFile();
        QCOMPARE(f.shown, QString());
        QCOMPARE(Contents(path), QByteArray());
    }

    // The traffic for the display options' view: each received chunk as it comes,
    // unfiltered and ahead of the pane's frame, and each command sent; nothing while
    // Update runs, as the pane takes nothing.
    void theTrafficShownFollowsUpdate_data()
    {
        QTest::addColumn<bool>("updateActive");
        QTest::newRow("Update off") << false;
        QTest::newRow("Update on") << true;
    }
    void theTrafficShownFollowsUpdate()
    {
        QFETCH(bool, updateActive);
        SessionFixture f;
        QSignalSpy received(&f.session, &TerminalSession::TrafficReceived);
        QSignalSpy sent(&f.session, &TerminalSession::TrafficSent);
        f.state.UpdateActive = updateActive;
        emit f.link.TransmittedTextChanged(QStringLiteral("M3002:0201FE00"));
        const QString backspaced = QStringLiteral("a") + QChar(8) + u'b';
        emit f.link.Received(QStringLiteral("first"));
        emit f.link.Received(backspaced);
        if (updateActive) {
            QCOMPARE(received.size(), 0);
            QCOMPARE(sent.size(), 0);
            QCOMPARE(f.session.ChunksWaiting(), 0);
            return;
        }
        QCOMPARE(f.session.ChunksWaiting(), 1); // the pane's frame still holds the second
        QCOMPARE(received.size(), 2);
        QCOMPARE(received.at(0).at(0).toString(), QStringLiteral("first"));
        QCOMPARE(received.at(1).at(0).toString(), backspaced);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.at(0).at(0).toString(), QStringLiteral("M3002:0201FE00"));
    }

    // A log on a full disk: the system's words with Retry and Cancel; Retry writes
    // again, Cancel closes the log; the pane has the text all the same.
    void aFailedWriteAsksRetryOrCancel()
    {
        SessionFixture f;
        f.dialogs.answers = {Answer::No, Answer::Retry, Answer::Cancel};
        QSignalSpy captions(&f.session, &TerminalSession::CaptionChanged);
        QVERIFY(f.OpenLog(QStringLiteral("/dev/full")));
        QCOMPARE(captions.takeFirst().at(0).toString(), QStringLiteral("KAVRIN Terminal - full"));
        f.Arrive("lost\r\n");
        QTRY_VERIFY(!f.session.LogOpen());

        QCOMPARE(f.dialogs.messages.size(), 3); // the replace question, two failures
        for (int i = 1; i < 3; ++i) {
            const OperatorDialogs::Message &failure = f.dialogs.messages[i];
            QCOMPARE(failure.text, QStringLiteral("No space left on device"));
            QCOMPARE(failure.buttons, OperatorDialogs::Buttons::RetryCancel);
            QCOMPARE(failure.icon, OperatorDialogs::Icon::Critical);
        }
        QCOMPARE(f.shown, QStringLiteral("lost\r\n"));
        QCOMPARE(captions.last().at(0).toString(), QStringLiteral("KAVRIN Terminal"));
        QVERIFY(!f.session.LogOpen());
    }

    void typedKeys_data()
    {
        QTest::addColumn<bool>("open");
        QTest::addColumn<bool>("echo");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<bool>("swallowed");
        QTest::newRow("port open, no echo: only the meter's answer shows") << true << false << true << true;
        QTest::newRow("port open, echo: shown as typed") << true << true << true << false;
        QTest::newRow("port closed: an ordinary text box") << false << false << false << false;
    }
    void typedKeys()
    {
        QFETCH(bool, open);
        QFETCH(bool, echo);
        QFETCH(bool, sent);
        QFETCH(bool, swallowed);
        SessionFixture f;
        if (!open) (void)f.port.SetPortOpen(false);
        f.state.EchoEnabled = echo;
        f.port.ClearWrites();
        QCOMPARE(f.session.KeyTyped('a'), swallowed);
        QCOMPARE(f.session.KeyTyped('\r'), swallowed);
        QCOMPARE(f.port.Written(), sent ? QByteArray("a\r") : QByteArray());
    }

    // A key typed while a read waits for its reply waits too, and goes out once the
    // routine has ended: the read gets its own reply.
    void keysWaitForTheMetersRoutine()
    {
        SessionFixture f;
        f.port.Meter().faults().replyDelayMs = 40;
        f.port.ClearWrites();
        QTimer::singleShot(10, &f.session, [&] { QVERIFY(f.session.KeyTyped('k')); });
        const std::optional<QString> reply = f.Read(QStringLiteral("M3002:0101E400"));
        QVERIFY(reply && reply->size() == 2);
        QTRY_COMPARE(f.port.Written(), QByteArray("M3002:0101E400\x1A" "k"));
        QCOMPARE(f.session.KeysWaiting(), 0);
    }

    // A whole line from the command line keeps the same rule: it waits for the read
    // in flight and goes out after it, whole; with the port closed nothing is sent.
    void aLineWaitsForTheMetersRoutine()
    {
        SessionFixture f;
        f.port.Meter().faults().replyDelayMs = 40;
        f.port.ClearWrites();
        QTimer::singleShot(10, &f.session, [&] { QVERIFY(f.session.SendLine(QByteArray("M3002:0101E500\x1A"))); });
        const std::optional<QString> reply = f.Read(QStringLiteral("M3002:0101E400"));
        QVERIFY(reply && reply->size() == 2);
        QTRY_COMPARE(f.port.Written(), QByteArray("M3002:0101E400\x1A" "M3002:0101E500\x1A"));
        QCOMPARE(f.session.KeysWaiting(), 0);
        f.link.mnuOpen_Click();
        QVERIFY(!f.port.PortOpen());
        QVERIFY(!f.session.SendLine(QByteArray("X")));
    }

    void terminalOpenNeedsThePort()
    {
        SessionFixture f;
        (void)f.port.SetPortOpen(false);
        f.port.RefuseOpen();
        QSignalSpy views(&f.session, &TerminalSession::ViewChanged);
        f.session.TerminalOpen();
        QVERIFY(views.isEmpty());
        QVERIFY(!f.session.TerminalShown());
        QCOMPARE(f.dialogs.Texts(), QStringList{QStringLiteral("Com1 (/dev/ttyS0): No such file or directory")});

        f.port.AcceptOpen();
        f.state.ComMonitorSetting = 1;
        QSignalSpy monitor(&f.session, &TerminalSession::MonitorFrameShown);
        f.session.TerminalOpen();
        QCOMPARE(views.size(), 1);
        QCOMPARE(views.first().at(0).toBool(), true);
        QCOMPARE(monitor.size(), 1);
        QCOMPARE(monitor.first().at(0).toBool(), false);
        QVERIFY(f.state.MonitorVisible()); // hidden, still wanted
    }

    // Terminal Close lets the transmit buffer drain; when it does not, the operator
    // chooses: Abort keeps everything, Retry waits again, Ignore closes.
    void terminalCloseWaitsForTheBuffer()
    {
        SessionFixture f;
        f.session.TerminalOpen();
        f.port.HoldTransmit(true);
        f.port.Output('x');
        QSignalSpy views(&f.session, &TerminalSession::ViewChanged);
        QSignalSpy closed(&f.session, &TerminalSession::PortClosed);

        f.dialogs.answers = {Answer::Abort};
        f.session.TerminalClose();
        QVERIFY(f.port.PortOpen());
        QVERIFY(f.session.TerminalShown());
        QVERIFY(views.isEmpty());
        const OperatorDialogs::Message box = f.dialogs.messages.last();
        QCOMPARE(box.text, QStringLiteral("Data cannot be sent"));
        QCOMPARE(box.buttons, OperatorDialogs::Buttons::AbortRetryIgnore);
        QCOMPARE(box.icon, OperatorDialogs::Icon::Question);

        f.dialogs.messages.clear();
        f.dialogs.answers = {Answer::Retry, Answer::Ignore};
        f.session.TerminalClose();
        QCOMPARE(f.dialogs.Count(QStringLiteral("Data cannot be sent")), 2);
        QVERIFY(!f.port.PortOpen());
        QCOMPARE(closed.size(), 1);
        QCOMPARE(views.size(), 1);
        QVERIFY(!f.session.TerminalShown());
    }

    void terminalCloseOnADrainedLineAsksNothing()
    {
        SessionFixture f;
        f.session.TerminalOpen();
        f.session.TerminalClose();
        QVERIFY(f.dialogs.messages.isEmpty());
        QVERIFY(!f.port.PortOpen());
        QVERIFY(!f.session.TerminalShown());
    }
};

QTEST_GUILESS_MAIN(TestTerminalSession)
#include "tst_terminal_session.moc"
