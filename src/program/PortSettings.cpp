/*
 * Keeps the choice lists of the port dialog and turns line settings into one text and back.
 * ReadSettingsText splits a settings text through SerialSettings::Parse into strings and a parity
 * index; SettingsText joins them again. The lists are built at their first use and shared from
 * then on, and parity and flow control are held as positions in them.
 */
#include "program/PortSettings.h"

#include "link/SerialSettings.h"

const QStringList &PortSettings::Interfaces()
{
    static const QStringList list = {QStringLiteral("RS232"), QStringLiteral("RS485")};
    return list;
}

const QStringList &PortSettings::Ports()
{
    static const QStringList list = [] {
        QStringList ports;
        for (int port = SerialSettings::FirstPort; port <= SerialSettings::LastPort; ++port)
            ports << QStringLiteral("Com%1").arg(port);
        return ports;
    }();
    return list;
}

const QStringList &PortSettings::Speeds()
{
    static const QStringList list = {"110",   "300",   "600",   "1200",  "2400",   "4800",   "9600",   "14400",
                                     "19200", "28800", "38400", "56000", "57600", "115200", "128000", "256000"};
    return list;
}

const QStringList &PortSettings::DataBitsList()
{
    static const QStringList list = {"4", "5", "6", "7", "8"};
    return list;
}

const QStringList &PortSettings::Parities()
{
    // The order gives the stored index its meaning, and the initials must stay distinct, since the
    // parity is matched by its first letter.
    static const QStringList list = {"Even", "Odd", "None", "Mark", "Space"};
    return list;
}

const QStringList &PortSettings::StopBitsList()
{
    static const QStringList list = {"1", "1.5", "2"};
    return list;
}

const QStringList &PortSettings::FlowControls()
{
    // The position is passed to the component as its handshaking code, so a reordering would
    // change what is set.
    static const QStringList list = {"None", "Xon/Xoff", "RTS", "Xon/RTS"};
    return list;
}

const QStringList &PortSettings::EchoChoices()
{
    static const QStringList list = {"Off", "On"};
    return list;
}

bool PortSettings::ReadSettingsText(const QString &settings)
{
    LineSettings line;
    // Parsing fills a local first, so a refused text changes no field.
    if (!SerialSettings::Parse(settings, &line)) return false;
    speed = QString::number(line.baudRate);
    // A parsed letter o matches "Odd" and gives index 1.
    for (int i = 0; i < Parities().size(); ++i) {
        if (Parities().at(i).at(0).toLower() == QChar::fromLatin1(line.parity)) parity = i;
    }
    dataBits = QString::number(line.dataBits);
    switch (line.stopBits) {
    case LineSettings::StopBits::One: stopBits = QStringLiteral("1"); break;
    case LineSettings::StopBits::OneAndHalf: stopBits = QStringLiteral("1.5"); break;
    case LineSettings::StopBits::Two: stopBits = QStringLiteral("2"); break;
    }
    return true;
}

QString PortSettings::SettingsText() const
{
    // Index 2 gives N; an index outside the list gives an empty parity field.
    const QString parityInitial = Parities().value(parity).left(1);
    return speed.trimmed() + u',' + parityInitial + u',' + dataBits.trimmed() + u',' + stopBits.trimmed();
}
