#include "SimulatedMeterProcess.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

namespace {
const int StartWaitMs = 10000;
} // namespace

SimulatedMeterProcess::~SimulatedMeterProcess()
{
    Kill();
    // The meter is gone for good: a link still naming its terminal goes before the
    // number is free again.
    if (!slavePath_.isEmpty() && QFileInfo(link_).symLinkTarget() == slavePath_) QFile::remove(link_);
    releaseTerminal();
}

void SimulatedMeterProcess::holdTerminal()
{
    // Never read: the simulator's line is the program's alone.
    heldTerminal_ = ::open(QFile::encodeName(slavePath_).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
}

void SimulatedMeterProcess::releaseTerminal()
{
    if (heldTerminal_ >= 0) ::close(heldTerminal_);
    heldTerminal_ = -1;
}

bool SimulatedMeterProcess::Start(const QString &link, const QStringList &options)
{
    link_ = link;
    // Its diagnostics belong in the caller's output, not in the path line.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(program_, QStringList{QStringLiteral("--link"), link} + options);
    if (!process_.waitForStarted(StartWaitMs)) {
        error_ = process_.errorString();
        return false;
    }
    while (!process_.canReadLine()) {
        if (!process_.waitForReadyRead(StartWaitMs)) {
            error_ = QStringLiteral("the simulator printed no terminal path");
            return false;
        }
    }
    // The link names the new terminal now: the one held for an earlier start may go.
    releaseTerminal();
    slavePath_ = QString::fromLocal8Bit(process_.readLine()).trimmed();
    if (!slavePath_.startsWith(QStringLiteral("/dev/"))) {
        error_ = QStringLiteral("unexpected terminal path: ") + slavePath_;
        return false;
    }
    holdTerminal();
    return true;
}

void SimulatedMeterProcess::Kill()
{
    if (process_.state() == QProcess::NotRunning) return;
    process_.kill();
    process_.waitForFinished(StartWaitMs);
}
