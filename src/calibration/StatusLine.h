#pragma once
// Short results of meter writes in the "Status" panel: "Status: " and the text, back
// to "Status: " when the link's clearing timer (Timer2) fires.

#include <QString>

class QTimer;
class StatusPanels;

class StatusLine
{
public:
    StatusLine(StatusPanels &panels, QTimer &clearTimer) : panels_(panels), clearTimer_(clearTimer) {}

    // Shows the text and (re)starts the clearing timer.
    void Show(const QString &text);

    // The status text of a confirmed write: count, address, data, three blanks and the
    // value in decimal ("04 0118 0003D478   251000").
    static QString WriteText(const QString &count, const QString &address, const QString &data, qint64 value);
    static QString WriteFailed() { return QStringLiteral("Error during Memory Write Operation"); }

private:
    StatusPanels &panels_;
    QTimer &clearTimer_;
};
