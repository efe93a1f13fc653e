/*
 * Creates a pseudo-terminal pair and moves bytes through its master side. Open builds the pair
 * step by step; a step that fails reports errno and closes whatever was opened before it. Close
 * sets both descriptors back to -1, so it can run repeatedly: at the start of Open, after a
 * failure and from the destructor. Read and Write need a successful Open first.
 */
#include "sim/PseudoTerminal.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

PseudoTerminal::~PseudoTerminal() { Close(); }

bool PseudoTerminal::Open(QString *error)
{
    Close();
    auto fail = [&](const char *step) {
        *error = QStringLiteral("%1: %2").arg(QLatin1String(step), QString::fromLocal8Bit(std::strerror(errno)));
        // Comes after the message is built, because the close calls may change errno.
        Close();
        return false;
    };
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (master_ < 0) return fail("posix_openpt");
    if (::grantpt(master_) != 0) return fail("grantpt");
    if (::unlockpt(master_) != 0) return fail("unlockpt");
    const char *name = ::ptsname(master_);
    if (!name) return fail("ptsname");
    // Copied, since ptsname returns a buffer that a later call may overwrite.
    slavePath_ = QString::fromLocal8Bit(name);

    keepSlave_ = ::open(name, O_RDWR | O_NOCTTY);
    if (keepSlave_ < 0) return fail("open slave");
    // Raw line: no echo, no line editing, no newline translation, until the
    // terminal program sets its own line up (and again after it restores this).
    termios tio;
    if (::tcgetattr(keepSlave_, &tio) != 0) return fail("tcgetattr");
    ::cfmakeraw(&tio);
    if (::tcsetattr(keepSlave_, TCSANOW, &tio) != 0) return fail("tcsetattr");
    return true;
}

void PseudoTerminal::Close()
{
    if (keepSlave_ >= 0) ::close(keepSlave_);
    if (master_ >= 0) ::close(master_);
    keepSlave_ = master_ = -1;
    slavePath_.clear();
}

qint64 PseudoTerminal::Read(char *buffer, qint64 size) const
{
    return ::read(master_, buffer, static_cast<size_t>(size));
}

qint64 PseudoTerminal::Write(const char *data, qint64 size) const
{
    return ::write(master_, data, static_cast<size_t>(size));
}
