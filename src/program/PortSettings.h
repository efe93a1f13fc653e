#pragma once
// The choices of the port settings dialog as values: interface, Com number and the
// device it stands for, line settings, flow control, echo and the two interval
// indexes. The dialog edits one of these; PortProperties fills it and applies it.

#include <QString>
#include <QStringList>

struct PortSettings
{
    bool interfaceRS232 = true;
    int port = 1;            // Com number, 1 to 16
    QString device;          // the device path that Com number stands for
    QString speed = QStringLiteral("9600");
    int parity = 2;          // index into Parities(): Even, Odd, None, Mark, Space
    QString dataBits = QStringLiteral("8");
    QString stopBits = QStringLiteral("1");
    int flowControl = 0;     // index into FlowControls(), the component's code
    bool echo = false;
    int updateRateIndex = 1;
    int logIntervalIndex = 4;

    // The dialog's lists, in order.
    static const QStringList &Interfaces();   // "RS232", "RS485"
    static const QStringList &Ports();        // "Com1" .. "Com16"
    static const QStringList &Speeds();       // "110" .. "256000"
    static const QStringList &DataBitsList(); // "4" .. "8"
    static const QStringList &Parities();     // "Even", "Odd", "None", "Mark", "Space"
    static const QStringList &StopBitsList(); // "1", "1.5", "2"
    static const QStringList &FlowControls(); // "None", "Xon/Xoff", "RTS", "Xon/RTS"
    static const QStringList &EchoChoices();  // "Off", "On"

    // Takes speed, parity, data bits and stop bits from the serial component's
    // settings text ("9600,o,8,1", "19200,n,8,1.5"). A text the component would not
    // report leaves them as they were and gives false.
    bool ReadSettingsText(const QString &settings);
    // The settings text OK gives the component: the speed, the parity's initial,
    // the data bits and the stop bits, each without surrounding blanks: 9600,N,8,1.
    QString SettingsText() const;
};
