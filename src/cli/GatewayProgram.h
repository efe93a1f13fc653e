#pragma once
// kavrin-gateway: one meter, polled on absolute ticks through the same session as
// kavrin-cli (one conversation, the same reads), each poll published to the broker
// through the on-disk queue. The meter's state follows every poll: a lost device is
// waited for and, once its path is there again, opened, synchronised and compared
// with the configuration known before, as the window's reconnect does; another meter
// is published with its configuration and the state "different meter".
//
// Messages go to standard error (the journal under systemd), each change once.

#include "gateway/GatewaySettings.h"
#include "gateway/GatewayMessages.h"
#include "cli/CliOptions.h"
#include "device/DeviceConfig.h"

#include <QObject>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <optional>

class BrokerLink;
class CliDialogs;
class MeterSession;
class Publisher;
class ReadingQueue;

class GatewayProgram : public QObject
{
    Q_OBJECT
public:
    explicit GatewayProgram(const GatewaySettings &settings, std::FILE *err = stderr, QObject *parent = nullptr);
    ~GatewayProgram() override;

    // Opens the queue and starts publishing and polling. False (the reason told, the
    // status set) when the state folder cannot be used.
    bool Start();
    // A signal to end: offline is published, the connection left cleanly.
    void Interrupt();

    // The exit status, once Finished has been emitted.
    int Status() const { return status_; }

signals:
    void Finished();

private:
    void tick();
    void poll();
    void synchronised(bool afterLoss);
    void setMeterState(GatewayMessages::State state, const QString &note);
    void finish(int status);
    void tell(const QString &text);

    GatewaySettings settings_;
    CliOptions line_;
    std::FILE *err_;
    std::unique_ptr<CliDialogs> dialogs_;
    std::unique_ptr<MeterSession> session_; // ends before the dialogs it reports to
    std::unique_ptr<ReadingQueue> queue_;
    std::unique_ptr<BrokerLink> broker_;
    std::unique_ptr<Publisher> publisher_;
    QTimer ticks_;
    bool polling_ = false;
    bool ending_ = false;
    int status_ = GatewayStatus::Success;
    // The configuration last known to be the meter's, and whether the device was
    // lost since it was read.
    std::optional<DeviceConfig> known_;
    bool lost_ = false;
    bool differentMeter_ = false;
    QString note_; // the last state note told
};
