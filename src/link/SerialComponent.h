#pragma once
// The serial communications component the main window owns. The program relies on
// these members and nothing else; the real port and the in-process fake meter both
// implement them.

#include <QByteArray>
#include <QObject>
#include <QString>

// A refusal of the component, with its own description text for the operator.
struct SerialResult
{
    bool ok = true;
    QString description;

    static SerialResult Success() { return {}; }
    static SerialResult Failure(const QString &text) { return {false, text}; }
    explicit operator bool() const { return ok; }
};

// Codes of the component's event.
namespace CommEvent {
enum Code : int {
    Send = 1,         // transmit buffer drained
    Receive = 2,      // characters received
    CTS = 3,
    DSR = 4,
    CD = 5,
    Ring = 6,
    EOFReceived = 7,
    Break = 1001,
    CTSTimeout = 1002,
    DSRTimeout = 1003,
    Frame = 1004,
    Overrun = 1006,
    CDTimeout = 1007,
    RxOver = 1008,
    RxParity = 1009,
    TxFull = 1010,
    DCB = 1011,
    // The device failed or went away (read or write error, hang-up). The component
    // has closed the port; ErrorDescription() tells what happened.
    DeviceLost = 1100,
};
} // namespace CommEvent

class SerialComponent : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~SerialComponent() override = default;

    // Opening uses the current CommPort, Settings and Handshaking.
    virtual bool PortOpen() const = 0;
    virtual SerialResult SetPortOpen(bool open) = 0;

    // Port number 1 to 16; may be changed only while the port is closed.
    virtual int CommPort() const = 0;
    virtual SerialResult SetCommPort(int port) = 0;

    // "speed,parity,data,stop", e.g. 9600,N,8,1 on writing; reading gives the parity
    // as one lower-case letter: 9600,n,8,1.
    virtual QString Settings() const = 0;
    virtual SerialResult SetSettings(const QString &settings) = 0;

    // Flow control: 0 none, 1 Xon/Xoff, 2 RTS, 3 Xon/RTS.
    virtual int Handshaking() const = 0;
    virtual SerialResult SetHandshaking(int code) = 0;

    // One character per write; characters leave in the order written.
    virtual void Output(char character) = 0;
    // Every byte received so far; empties the receive buffer.
    virtual QByteArray Input() = 0;
    // Characters still waiting to be transmitted.
    virtual int OutBufferCount() const = 0;

    // The description that goes with the last DeviceLost event.
    virtual QString ErrorDescription() const = 0;

    // The device path of the open port; empty while closed or where there is none.
    virtual QString DevicePath() const { return {}; }

    // How soon received characters are signalled. 0: at once, each chunk as it comes
    // (a read awaits its reply); characters the component holds already are
    // signalled within the call. Above 0: a component may gather what comes for up
    // to that many milliseconds and signal it in one or two Receive events, so a
    // stream nobody waits for wakes the program a few dozen times a second rather
    // than at every chunk.
    virtual void SetReceiveGathering(int milliseconds) { Q_UNUSED(milliseconds) }

signals:
    // The one event: Receive whenever received characters are waiting, Send each time
    // the transmit buffer has emptied after characters were written, and the line
    // and error codes of CommEvent.
    void OnComm(int commEvent);
};
