#pragma once
// Short results of meter writes in the "Status" panel, shown by the link, which
// clears them after the status interval.

#include <QString>

class LinkTransport;

class StatusLine
{
public:
    explicit StatusLine(LinkTransport &link) : link_(link) {}

    // Shows the text until the status interval has passed.
    void Show(const QString &text);

    // The status text of a confirmed write: count, address, data, three blanks and the
    // value in decimal ("04 0118 0003D478   251000").
    static QString WriteText(const QString &count, const QString &address, const QString &data, qint64 value);
    static QString WriteFailed() { return QStringLiteral("Error during Memory Write Operation"); }

private:
    LinkTransport &link_;
};
