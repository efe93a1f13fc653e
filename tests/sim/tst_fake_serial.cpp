// The in-process serial component: the wire form it records, the order and timing
// of its events, and the faults it plays.

#include "sim/FakeSerialComponent.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Drives an opened FakeSerialComponent through Output() and checks what comes back through OnComm
// events, Input() and the simulated meter behind the port. Events come from the event loop and not
// from inside the call that causes them, so a check right after a send sees the state before
// transmission, while the QTRY_ macros run the loop until the result arrives. Steps within a test
// share one port and one Recorder, so later expectations include what earlier steps left there.
const char Eoc = 0x1A;

// What a test sees of the component: its events in order, and the bytes that
// Input() returned at each Receive.
struct Recorder
{
    // The lambda holds this Recorder's address and the connection lasts as long as the port, so a
    // Recorder must stay in place while events can still be raised.
    explicit Recorder(FakeSerialComponent &port) : port(port)
    {
        QObject::connect(&port, &SerialComponent::OnComm, &port, [this](int code) {
            events.append(code);
            if (code == CommEvent::Receive) {
                // Reading at each Receive empties the input buffer, which keeps the chunk
                // boundaries visible. The this-> is needed because the constructor parameter hides
                // the member and is not captured.
                const QByteArray chunk = this->port.Input();
                chunks.append(chunk);
                received += chunk;
            }
        });
    }
    FakeSerialComponent &port;
    QList<int> events;
    QList<QByteArray> chunks;
    QByteArray received;
};

void send(SerialComponent &port, const QByteArray &bytes)
{
    for (char c : bytes) port.Output(c);
}

} // namespace

class TestFakeSerial : public QObject
{
    Q_OBJECT
private slots:
    // A new port for each test keeps faults, held bytes and recorded writes from leaking into the
    // next one.
    void init() { port = std::make_unique<FakeSerialComponent>(); QVERIFY(port->SetPortOpen(true)); }
    void cleanup() { port.reset(); }

    void recordsEveryCharacterAsOneWrite();
    void sendThenReceiveAreQueued();
    void writeCommandHasNoAnswer();
    void chunkedAndLateAnswer();
    void stuckTransmitBuffer();
    void openRefusal();
    void deviceLostMidReply();
    void injectedEventsAndText();
    void settingsValidation();
    void flowClockMovesTheMeter();

private:
    std::unique_ptr<FakeSerialComponent> port;
};

void TestFakeSerial::recordsEveryCharacterAsOneWrite()
{
    send(*port, QByteArray("M3002:0101E400") + Eoc);
    // Fourteen command characters plus the 0x1A make 15 writes.
    QCOMPARE(port->Writes().size(), 15);
    for (const QByteArray &write : port->Writes()) QCOMPARE(write.size(), 1);
    QCOMPARE(port->Written(), QByteArray("M3002:0101E400") + Eoc);
    // The event loop has not run since the send, so all 15 characters still wait in the transmit
    // buffer.
    QCOMPARE(port->OutBufferCount(), 15);

    // Nothing is recorded while the port is closed.
    port->SetPortOpen(false);
    port->Output('x');
    QCOMPARE(port->Writes().size(), 15);
}

void TestFakeSerial::sendThenReceiveAreQueued()
{
    Recorder rec(*port);
    send(*port, QByteArray("M3002:0101E400") + Eoc);
    QVERIFY(rec.events.isEmpty()); // never raised inside Output()
    QTRY_COMPARE(rec.events.size(), 2);
    QCOMPARE(rec.events, (QList<int>{CommEvent::Send, CommEvent::Receive}));
    QCOMPARE(rec.received, QByteArray(":05\n"));
    QCOMPARE(port->OutBufferCount(), 0);
    QVERIFY(port->Input().isEmpty());
}

void TestFakeSerial::writeCommandHasNoAnswer()
{
    Recorder rec(*port);
    send(*port, QByteArray("M3000:0101E9001E") + Eoc + '\r');
    QTRY_COMPARE(rec.events, QList<int>{CommEvent::Send});
    // Reading the address back shows that 1E was stored. Had the write been answered, an extra
    // Receive would appear in the list below.
    send(*port, QByteArray("M3002:0101E900") + Eoc);
    QTRY_COMPARE(rec.received, QByteArray(":1E\n"));
    QCOMPARE(rec.events, (QList<int>{CommEvent::Send, CommEvent::Send, CommEvent::Receive}));
}

void TestFakeSerial::chunkedAndLateAnswer()
{
    Recorder rec(*port);
    port->Meter().faults().chunkSize = 3;
    port->Meter().faults().chunkGapMs = 5;
    port->Meter().faults().replyDelayMs = 50;
    send(*port, QByteArray("M3002:04010500") + Eoc);
    QTRY_COMPARE(rec.received, QByteArray(":00000014\n"));
    // The ten-character answer cut every three characters gives pieces of 3, 3, 3 and 1.
    QCOMPARE(rec.chunks, (QList<QByteArray>{":00", "000", "014", "\n"}));
    QCOMPARE(rec.events.first(), int(CommEvent::Send));
}

void TestFakeSerial::stuckTransmitBuffer()
{
    Recorder rec(*port);
    port->HoldTransmit(true);
    send(*port, QByteArray("M3002:0101E400") + Eoc);
    // Keeps the event loop running for a while, so that a Send or an answer that slipped past the
    // hold would show up.
    QTest::qWait(50);
    QCOMPARE(port->OutBufferCount(), 15);
    QVERIFY(rec.events.isEmpty());
    QCOMPARE(port->Meter().CommandCount(), 0);

    port->HoldTransmit(false);
    QTRY_COMPARE(rec.received, QByteArray(":05\n"));
    QCOMPARE(port->OutBufferCount(), 0);

    // Closing discards what is still held.
    port->HoldTransmit(true);
    port->Output('M');
    port->SetPortOpen(false);
    QCOMPARE(port->OutBufferCount(), 0);
}

void TestFakeSerial::openRefusal()
{
    // The port number can only be changed while the port is closed, and init() left it open.
    port->SetPortOpen(false);
    QVERIFY(port->SetCommPort(3));
    port->RefuseOpen();
    SerialResult result = port->SetPortOpen(true);
    QVERIFY(!result);
    QCOMPARE(result.description, QStringLiteral("Com3 (/dev/ttyS2): No such file or directory"));
    QVERIFY(!port->PortOpen());

    port->RefuseOpen(QStringLiteral("Com3 (/dev/ttyS2): Device or resource busy"));
    QCOMPARE(port->SetPortOpen(true).description, QStringLiteral("Com3 (/dev/ttyS2): Device or resource busy"));

    port->AcceptOpen();
    QVERIFY(port->SetPortOpen(true));
    QVERIFY(port->PortOpen());
    QCOMPARE(port->SetPortOpen(true).description, QStringLiteral("Port already open"));
    QCOMPARE(port->SetCommPort(4).description, QStringLiteral("Port already open"));
}

void TestFakeSerial::deviceLostMidReply()
{
    Recorder rec(*port);
    // Three characters of the answer get through, ":00", and then the device goes.
    port->LoseDeviceMidReply(3);
    send(*port, QByteArray("M3002:04010500") + Eoc);
    QTRY_VERIFY(rec.events.contains(CommEvent::DeviceLost));
    // Leaves time for the rest of the answer to arrive, so the exact comparisons below would catch
    // it.
    QTest::qWait(50);
    QCOMPARE(rec.events, (QList<int>{CommEvent::Send, CommEvent::Receive, CommEvent::DeviceLost}));
    QCOMPARE(rec.received, QByteArray(":00"));
    QVERIFY(!port->PortOpen());
    QVERIFY(!port->ErrorDescription().isEmpty());

    // Open again, the meter answers as before.
    QVERIFY(port->SetPortOpen(true));
    send(*port, QByteArray("M3002:0101E400") + Eoc);
    // The Recorder still holds ":00" from the broken answer, so the new ":05\n" is appended to it.
    QTRY_COMPARE(rec.received, QByteArray(":00:05\n"));
}

void TestFakeSerial::injectedEventsAndText()
{
    Recorder rec(*port);
    port->InjectEvent(CommEvent::CTS);
    port->InjectText("> hello");
    QVERIFY(rec.events.isEmpty());
    QTRY_COMPARE(rec.events, (QList<int>{CommEvent::CTS, CommEvent::Receive}));
    QCOMPARE(rec.received, QByteArray("> hello"));

    // A closed port raises nothing.
    port->InjectEvent(CommEvent::DSR);
    // The DSR event is still queued here; closing before the event loop runs drops it, and the
    // count stays at the two earlier events.
    port->SetPortOpen(false);
    QTest::qWait(20);
    QCOMPARE(rec.events.size(), 2);
}

void TestFakeSerial::settingsValidation()
{
    QCOMPARE(port->Settings(), QStringLiteral("9600,n,8,1"));
    QVERIFY(port->SetSettings(QStringLiteral("19200,E,7,1.5")));
    QCOMPARE(port->Settings(), QStringLiteral("19200,e,7,1.5"));
    const SerialResult bad = port->SetSettings(QStringLiteral("19200,X,7,1"));
    QCOMPARE(bad.description, QStringLiteral("Invalid property value"));
    // A refused string leaves the previous settings whole, including the parts that were valid.
    QCOMPARE(port->Settings(), QStringLiteral("19200,e,7,1.5"));
    QVERIFY(!port->SetHandshaking(4));
    QVERIFY(port->SetHandshaking(3));
    QCOMPARE(port->Handshaking(), 3);
    // Closed first, since an open port would answer "Port already open" instead of judging the
    // number.
    port->SetPortOpen(false);
    QCOMPARE(port->SetCommPort(17).description, QStringLiteral("Invalid port number"));
    QCOMPARE(port->CommPort(), 1);
}

void TestFakeSerial::flowClockMovesTheMeter()
{
    port->AdvanceFlow(1000);
    // AdvanceFlow() takes effect at once, so this total is a baseline that only the running clock
    // can raise.
    const double total = port->Meter().TotalLitres();
    QVERIFY(total > 0);
    port->StartFlowClock(10);
    QTRY_VERIFY(port->Meter().TotalLitres() > total);
    port->StopFlowClock();
}

// Supplies a QCoreApplication, whose event loop delivers the queued events without needing a
// display.
QTEST_GUILESS_MAIN(TestFakeSerial)
#include "tst_fake_serial.moc"
