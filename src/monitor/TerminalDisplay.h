#pragma once
// The terminal pane's display options and what they make of the line's traffic: a
// time stamp at the start of each received line, what the program sent shown between
// the received text, and a hex view. They change only what the operator reads: the
// pane's own text and the communications log keep the received bytes as they are.
//
// Received text is shown as lines: a carriage return ends one, a line feed after it is
// dropped, other control characters show as <hh>. The hex view shows every received
// character as two hexadecimal digits and ends a line after each carriage return.
// Sent commands stand on lines of their own; typed characters are shown where they
// were typed.

#include <QList>
#include <QString>
#include <QTime>

class TerminalDisplay
{
public:
    struct Options
    {
        bool timeStamps = false;
        bool sentShown = false;
        bool hex = false;
        bool Any() const { return timeStamps || sentShown || hex; }
    };

    struct Piece
    {
        enum class Kind { Received, Sent, Stamp };
        Kind kind;
        QString text;
        bool operator==(const Piece &other) const = default;
    };

    void SetOptions(const Options &options);
    const Options &CurrentOptions() const { return options_; }

    // What a received chunk adds to the view.
    QList<Piece> Received(const QString &chunk, const QTime &time);
    // A command the program put on the line; nothing unless sent text is shown.
    QList<Piece> SentCommand(const QString &command, const QTime &time);
    // Characters the operator typed, as they went out.
    QList<Piece> Typed(const QString &keys, const QTime &time);

    static QString StampText(const QTime &time);

private:
    void add(QList<Piece> &pieces, Piece::Kind kind, const QString &text, const QTime &time);

    Options options_;
    bool atLineStart_ = true;
    bool lastWasCarriageReturn_ = false;
};
