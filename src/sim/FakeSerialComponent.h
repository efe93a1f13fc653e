#pragma once
// The serial component in process, in front of a simulated meter: what the program
// writes goes to a MeterModel, and the meter's answer comes back as Receive events.
// Every event is queued (never raised inside the call that caused it), as on a real
// port. Tests use the controls below to record the wire form and to make the line
// misbehave.

#include "link/SerialComponent.h"
#include "link/SerialSettings.h"
#include "sim/MeterModel.h"

#include <QElapsedTimer>
#include <QList>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

class FakeSerialComponent : public SerialComponent
{
    Q_OBJECT
public:
    // With a meter of its own.
    explicit FakeSerialComponent(QObject *parent = nullptr);
    // In front of the given meter, which must outlive the component.
    explicit FakeSerialComponent(MeterModel *meter, QObject *parent = nullptr);
    ~FakeSerialComponent() override;

    bool PortOpen() const override { return open_; }
    SerialResult SetPortOpen(bool open) override;
    int CommPort() const override { return port_; }
    SerialResult SetCommPort(int port) override;
    QString Settings() const override { return SerialSettings::Format(line_); }
    SerialResult SetSettings(const QString &settings) override;
    int Handshaking() const override { return handshaking_; }
    SerialResult SetHandshaking(int code) override;
    void Output(char character) override;
    QByteArray Input() override;
    int OutBufferCount() const override { return static_cast<int>(transmit_.size()); }
    QString ErrorDescription() const override { return errorDescription_; }

    MeterModel &Meter() { return *meter_; }

    // Every Output() call as a write of its own, in order (kept across close).
    const QList<QByteArray> &Writes() const { return writes_; }
    // All written characters joined.
    QByteArray Written() const;
    // The commands written, each without its end characters (0x1A, carriage return).
    QStringList WrittenCommands() const;
    QList<QByteArray> WrittenCommandBytes() const; // the same, as the bytes sent
    void ClearWrites() { writes_.clear(); }
    // Runs for every write as it is made, before it is recorded (a test's hook into
    // the moment, e.g. to note the link's state then).
    std::function<void(char)> OnWrite;

    // Opening fails with this description until AcceptOpen(); an empty text gives
    // the description of a missing device ("Com1 (/dev/ttyS0): No such file or
    // directory").
    void RefuseOpen(const QString &description = {});
    void AcceptOpen() { refusal_.reset(); }
    // Times the port was asked to open, refused or not.
    int OpenAttempts() const { return openAttempts_; }

    // The next answer is cut after `characters` characters and the device is lost:
    // one DeviceLost event with ErrorDescription(), and the port is closed.
    void LoseDeviceMidReply(int characters = 3);
    // Loses the device now (queued, like every event).
    void LoseDevice(const QString &description = {});

    // The meter has answered a command and some of the answer, other than its line
    // ends, has not reached the program yet.
    bool ReplyOnItsWay() const;

    // While held, written characters stay in the transmit buffer (OutBufferCount()
    // stays above 0, no Send event, the meter hears nothing); releasing sends them.
    void HoldTransmit(bool hold);

    // Raises the event with this code (e.g. CommEvent::CTS), queued.
    void InjectEvent(int code);
    // Text that arrives from the line unrequested, queued.
    void InjectText(const QByteArray &text);
    // The answer the meter holds back (a late one) comes now, queued, and those behind
    // it follow as they would: a test puts a late answer at the moment it means
    // instead of at a time it hopes the program reaches first.
    void AnswerNow();

    // Moves the meter's flow on by the given time (deterministic), or from the
    // clock every intervalMs while the clock runs.
    void AdvanceFlow(int milliseconds) { meter_->Advance(milliseconds); }
    void StartFlowClock(int intervalMs = 100);
    void StopFlowClock() { flowClock_.stop(); }

private:
    void init();
    void scheduleFlush();
    void flush();
    void deliverNext();
    void receive(const QByteArray &bytes);
    QString missingDeviceText() const;

    std::unique_ptr<MeterModel> ownMeter_;
    MeterModel *meter_ = nullptr;
    bool open_ = false;
    int port_ = 1;
    LineSettings line_;
    int handshaking_ = 0;
    QString errorDescription_;

    QByteArray transmit_;
    QByteArray received_;
    QList<QByteArray> writes_;
    bool holdTransmit_ = false;
    bool flushQueued_ = false;

    QList<MeterModel::Piece> answerQueue_;
    QTimer answerTimer_;
    int openAttempts_ = 0;
    int loseAfter_ = -1; // characters of the next answer before the device is lost

    std::optional<QString> refusal_;
    QTimer flowClock_;
    QElapsedTimer flowElapsed_;
};
