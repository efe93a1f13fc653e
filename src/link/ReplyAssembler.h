#pragma once
// Cuts the characters from the meter into reply lines and judges whether a line is
// the reply a read asked for. Pure text in, lines and verdicts out.
//
// A reply line is everything kept between the start of gathering and a line end
// (carriage return or line feed) after a ":". Kept are all characters but ":",
// the line ends and, on an RS-232 line, the prompt ">". Text that reaches a line end
// without a ":" is not a reply and is dropped. Carriage returns are line ends only:
// they never become data.

#include <QList>
#include <QString>

class ReplyAssembler
{
public:
    struct Verdict
    {
        bool taken = false;
        QString data;   // the data part when taken
        QString reason; // why the line is not the reply, when not taken
    };

    void SetInterfaceRS232(bool rs232) { rs232_ = rs232; }
    bool InterfaceRS232() const { return rs232_; }

    // Forgets everything gathered: a new read starts on a clean line.
    void Restart();
    // Takes one received chunk; returns the reply lines it completes, in order.
    QList<QString> Feed(const QString &chunk);

    // A line is the reply to a read of `bytes` bytes when its data part is exactly
    // 2 x bytes hexadecimal characters: the whole line on RS-232, the line after its
    // four leading characters on RS-485.
    static Verdict Judge(const QString &line, int bytes, bool rs232);
    // The line has the length of a reply to a read of `bytes` bytes in either
    // interface's form, whatever its characters.
    static bool FitsCount(const QString &line, int bytes);

    // Characters kept towards the line being gathered.
    qsizetype Pending() const { return kept_.size(); }
    // A reply line has begun (its ":" came) and has not ended yet.
    bool LineBegun() const { return colonSeen_; }

private:
    bool rs232_ = true;
    QString kept_;
    bool colonSeen_ = false;
};
