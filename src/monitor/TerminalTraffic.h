#pragma once
// The line's traffic as the terminal pane was given it, kept so that switching a
// display option can show again, in the new way, what is already there: received
// chunks, commands the program sent and keys typed, each with its time. The oldest
// go once the record passes its length, about the pane view's own.

#include "monitor/TerminalDisplay.h"

#include <QList>
#include <QString>
#include <QTime>
#include <deque>

class TerminalTraffic
{
public:
    enum class Kind { Received, SentCommand, Typed };
    struct Entry
    {
        Kind kind;
        QString text;
        QTime time;
    };

    static constexpr qsizetype MaxCharacters = 256 * 1024;

    void Add(Kind kind, const QString &text, const QTime &time);
    void Clear();
    qsizetype Characters() const { return characters_; }

    // Hands the whole record to `display`, in order, as it came: what it shows. A fresh
    // display with the new options shows it as if they had been on all along, and goes
    // on from there.
    QList<TerminalDisplay::Piece> Replay(TerminalDisplay &display) const;

private:
    std::deque<Entry> entries_;
    qsizetype characters_ = 0;
};
