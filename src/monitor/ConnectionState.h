#pragma once
// What the window says about the line to the meter, in words, in one place: the port
// closed; open but the meter not yet read; the meter answering (since when, on which
// device, at which line settings); no reply (since when, and what to check); the
// device lost. It follows the link's own signals only, so it never claims a meter
// that did not answer: a start-up connection whose reads failed leaves it at "no
// reply". A note of the reconnect after a replug may stand beneath it.

#include <QObject>
#include <QString>
#include <QTime>

class LinkTransport;
class SerialComponent;

class ConnectionState : public QObject
{
    Q_OBJECT
public:
    enum class Kind { PortClosed, NotYetRead, Answering, NoReply, DeviceLost };

    // The small model the view shows.
    struct View
    {
        Kind kind = Kind::PortClosed;
        QString text;  // the state in words
        QString check; // what to check when the meter does not answer; empty otherwise
        bool retry = false; // the view offers Retry (a synchronisation)
        QString note;  // the reconnect's word on the loss; empty when it has none
    };

    ConnectionState(LinkTransport &link, SerialComponent &port, QObject *parent = nullptr);

    const View &Current() const { return view_; }

    // The reconnect's note; empty clears it.
    void SetNote(const QString &note);

signals:
    void Changed();

private:
    void portSwitched(bool open);
    void readFinished(bool answered);
    void enter(Kind kind);
    void show();

    LinkTransport &link_;
    SerialComponent &port_;
    View view_;
    QTime since_;
    QString device_;   // the device path (or Com number) and line settings at the opening
};
