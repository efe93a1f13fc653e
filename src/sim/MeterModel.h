#pragma once
// A simulated flow meter behind its memory protocol, as a plain object: bytes from
// the line go in, the meter's answer comes out as timed pieces. It holds a fully
// configured meter (64 KiB of memory with every parameter at its address), a live
// flow that moves the display digits and the totalizer as time advances, and the
// faults tests need.
//
// Protocol. A command ends at 0x1A; carriage returns and line feeds between
// commands are ignored.
//   "M3002:" count(2 hex) address(4 hex) "00"           read of count bytes
//     RS-232 answer: ":" data "\n"
//     RS-485 answer: ":" "0130" data "\n"   (the meter's unit and command echo)
//     data is 2 x count uppercase hexadecimal characters; the line ends in "\r\n"
//     instead with the crlf fault.
//   "M3000:" count address "00" data                     write
//     stores the data bytes given (fewer than count: only those); no answer.
// Anything else (another prefix, a count of 00, text that is not hexadecimal) is
// ignored and gets no answer.

#include <QByteArray>
#include <QList>
#include <QtGlobal>

class MeterModel
{
public:
    enum class Interface { RS232, RS485 };

    // One piece of an answer: sent delayMs after the previous piece (or after the
    // command for the first one).
    struct Piece
    {
        int delayMs = 0;
        QByteArray bytes;
        bool operator==(const Piece &) const = default;
    };

    struct Faults
    {
        int silentAfter = -1;      // commands taken before the meter goes dead (answers and
                                   // stores nothing after them); -1 never
        int replyDelayMs = 0;      // delay before each answer
        int lateAnswerAt = -1;     // the answer to this command (counted from 1 since the
        int lateAnswerMs = 0;      // meter started) comes this late instead; -1 none
        // Answers leave in order: a late answer delays every answer after it.
        int chunkSize = 0;         // answers cut into pieces of this many characters; 0 whole
        int chunkGapMs = 20;       // gap between two such pieces
        bool wrongReadback = false;// a read that follows a write has its last data character changed
        bool garbage = false;      // reads are answered by text without any ":"
        bool crlf = false;         // answers end with a carriage return and a line feed
    };

    MeterModel();

    void SetInterface(Interface interface) { interface_ = interface; }
    Interface CurrentInterface() const { return interface_; }
    Faults &faults() { return faults_; }
    const Faults &faults() const { return faults_; }

    // Bytes from the line. Returns the answers to the commands they complete.
    QList<Piece> Feed(const QByteArray &bytes);
    // The pieces joined: what reaches the line in the end.
    static QByteArray Joined(const QList<Piece> &pieces);

    // Commands received so far (complete or not, known or not).
    int CommandCount() const { return commands_; }

    // Memory access for tests and for setting up a meter.
    quint8 Byte(int address) const { return memory_[address & 0xFFFF]; }
    QByteArray Bytes(int address, int count) const;
    void SetBytes(int address, const QByteArray &bytes);
    // MSB first, as parameters are stored.
    void SetValue(int address, int bytes, quint32 value);
    quint32 Value(int address, int bytes) const;

    // Flow. By default it swings gently around 6.5 L/s; SetFlowRate fixes it
    // (0 stops the flow, as needed before a totalizer reset).
    void Advance(int milliseconds);
    void SetFlowRate(double litresPerSecond);
    double FlowRate() const; // litres per second now
    double TotalLitres() const { return totalLitres_; }

    // The flow log (0x0200 to 0x7FFF): samples swinging around 3000 below `end`,
    // erased words (FFFF) from there on, and DataLogPointer set to `end`. Tests write
    // words of their own with SetValue.
    void FillFlowLog(int end);

    // Well-known addresses.
    static constexpr int DisplayDigitsAddress = 0x012A;
    static constexpr int DisplayPointAddress = 0x014F;
    static constexpr int TotalizerRegisterAddress = 0x015C;
    static constexpr int TotalDigitsAddress = 0x0174;
    static constexpr int FlowLogStart = 0x0200;
    static constexpr int FlowLogEnd = 0x8000; // one past the log's last byte
    static constexpr int DataLogPointerAddress = 0x01FE;

private:
    void configure();
    void fillFlowLog(int end);
    QList<Piece> execute(const QByteArray &command);
    QList<Piece> answer(QByteArray text) const;
    void write(int address, int count, const QByteArray &data);
    void showFlow();
    double displayFactor() const; // display units per litre per second
    double totalFactor() const;   // totalizer units per litre

    QByteArray memory_;
    QByteArray pending_;
    Interface interface_ = Interface::RS232;
    Faults faults_;
    int commands_ = 0;
    bool lastWasWrite_ = false;
    qint64 elapsedMs_ = 0;
    bool fixedRate_ = false;
    double rate_ = 0.0;
    double totalLitres_ = 0.0;
};
