#pragma once
// The port and interface settings behind the "CommPort Properties" dialog: the
// values the dialog opens with, the choices that take effect as soon as they are
// made (interface, sampling and recording intervals), and OK's apply step, which
// gives the port its new number, device, settings and flow control and then stores
// everything.
//
// A Com number stands for a device path (PortBindings, in the same settings store).
// A new device is tried before anything changes: one that is not a serial device,
// or that the account may not open, is refused with the component's description and
// is not stored, and the port stays as it was.

#include "program/PortAccess.h"
#include "program/PortSettings.h"
#include "common/StatusPanel.h"
#include "link/SerialComponent.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <functional>

struct AppState;
class LinkTransport;
class OperatorDialogs;
class SettingsStore;

class PortProperties : public QObject
{
    Q_OBJECT
public:
    // The intervals the two timing lists offer, in milliseconds.
    struct Intervals
    {
        QList<int> updateRates;
        QList<int> logIntervals;
    };

    PortProperties(AppState &state, SerialComponent &port, LinkTransport &link, SettingsStore &store,
                   OperatorDialogs &dialogs, Intervals intervals,
                   QObject *parent = nullptr);

    const Intervals &IntervalChoices() const { return intervals_; }

    // The values the dialog opens with: the state, the component's port number,
    // settings text and flow control, the Com number's device.
    PortSettings Load() const;
    // The device a Com number stands for in this run: DeviceInEffect's answer (the
    // program's: --device for Com1), otherwise the bound or the default path.
    QString DeviceFor(int port) const;
    std::function<QString(int port)> DeviceInEffect;
    bool IsBound(int port) const;
    // The serial devices the system reports (replaceable for tests).
    std::function<QList<PortAccess::SerialDevice>()> SystemDevices = &PortAccess::SystemDevices;
    // Tries a device before a Com number is bound to it (replaceable for tests).
    std::function<SerialResult(int port, const QString &path)> TryDevice = &PortAccess::TryOpen;

    // Choices that take effect at once.
    void ChooseInterface(bool rs232);
    void ChooseUpdateRate(int index);  // UpdateRateChosen and the "UpdateRate" panel
    void ChooseLogInterval(int index); // LogIntervalChosen

    // OK. False when the component refused something: its description has been
    // shown, nothing is stored and the dialog stays open.
    bool Apply(const PortSettings &chosen);

    // What OK stores, in the order it is written.
    QList<QPair<QString, QString>> StoredValues(const PortSettings &chosen) const;

signals:
    void PanelText(StatusPanel panel, const QString &text);
    // The interval now chosen, in milliseconds: the window gives it to the poll timer
    // and to the recorder's timer.
    void UpdateRateChosen(int ms);
    void LogIntervalChosen(int ms);

private:
    bool applyPortAndDevice(const PortSettings &chosen);

    AppState &state_;
    SerialComponent &port_;
    LinkTransport &link_;
    SettingsStore &store_;
    OperatorDialogs &dialogs_;
    Intervals intervals_;
};
