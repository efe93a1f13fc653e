#pragma once
// The serial component on a real serial device (QSerialPort). The port number is
// turned into a device path by a resolver (the program's: the Com bindings of its
// settings store), asked afresh at every open.

#include "link/SerialComponent.h"
#include "link/SerialSettings.h"

#include <QSerialPort>
#include <QTimer>
#include <functional>

class QtSerialComponent : public SerialComponent
{
    Q_OBJECT
public:
    using DeviceResolver = std::function<QString(int port)>;

    explicit QtSerialComponent(DeviceResolver resolver, QObject *parent = nullptr);
    ~QtSerialComponent() override;

    bool PortOpen() const override;
    SerialResult SetPortOpen(bool open) override;
    int CommPort() const override { return port_; }
    SerialResult SetCommPort(int port) override;
    // While open, the settings in effect: a device that refused some of them (a
    // pseudo-terminal without parity) shows what it runs at.
    QString Settings() const override;
    SerialResult SetSettings(const QString &settings) override;
    int Handshaking() const override { return handshaking_; }
    SerialResult SetHandshaking(int code) override;
    void Output(char character) override;
    QByteArray Input() override;
    int OutBufferCount() const override;
    QString ErrorDescription() const override { return errorDescription_; }

    // The device path of the open port (empty while closed).
    QString DevicePath() const override { return devicePath_; }

    // While gathering, the port stops reading after the first character of a batch
    // (a read buffer of one character); the system keeps what follows until the
    // batch's time is up. Then the first character is signalled, and the rest is
    // read in one go at the port's next turn and signalled at once.
    void SetReceiveGathering(int milliseconds) override;

private:
    SerialResult open();
    void close();
    // Applies the line settings and flow control one by one. A device that refuses
    // one (a pseudo-terminal has no parity and no modem lines) keeps its previous
    // value; the port still works at what it accepted.
    void applyLine();
    void onError(QSerialPort::SerialPortError error);
    void reportLost();
    void received();
    void releaseBatch();
    QString describe(const QString &what) const;

    DeviceResolver resolver_;
    QSerialPort port_device_;
    int port_ = 1;
    LineSettings line_;
    int handshaking_ = 0;
    QString devicePath_;
    QString errorDescription_;
    bool configuring_ = false; // refusals while applying settings are not failures
    bool lost_ = false;        // a failure was seen; reported once, then closed
    int gatherMs_ = 0;
    QTimer batch_;             // the gathering batch's time
    bool batchOpen_ = false;   // its first character is in
    bool releasing_ = false;   // a batch was released: its rest comes at once
};
