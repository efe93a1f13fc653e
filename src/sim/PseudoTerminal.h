#pragma once
// A pseudo-terminal for serving a simulated device: the master side is ours, the
// slave path is what a terminal program opens as its serial port. A slave
// descriptor of our own stays open, so the master sees no hang-up while the
// terminal closes and reopens the port.

#include <QString>

class PseudoTerminal
{
public:
    PseudoTerminal() = default;
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    // Creates the terminal, raw and non-blocking on the master side. On failure
    // returns false with the reason in *error.
    bool Open(QString *error);
    void Close();

    int MasterFd() const { return master_; }
    QString SlavePath() const { return slavePath_; }

    // Non-blocking master I/O; -1 with errno set as read(2)/write(2) do.
    qint64 Read(char *buffer, qint64 size) const;
    qint64 Write(const char *data, qint64 size) const;

private:
    int master_ = -1;
    int keepSlave_ = -1;
    QString slavePath_;
};
