#include "SimulatedMeterProcess.h"

#include <QFile>
#include <QFileInfo>

namespace {
const int StartWaitMs = 10000;
} // namespace

SimulatedMeterProcess::~SimulatedMeterProcess()
{
    Kill();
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
    slavePath_ = QString::fromLocal8Bit(process_.readLine()).trimmed();
    if (!slavePath_.startsWith(QStringLiteral("/dev/"))) {
        error_ = QStringLiteral("unexpected terminal path: ") + slavePath_;
        return false;
    }
    return true;
}

void SimulatedMeterProcess::Kill()
{
    if (process_.state() == QProcess::NotRunning) return;
    // A pulled adapter takes its device path with it, and so does the simulator's
    // end here, before its terminal goes: the moment it is gone, its number may serve
    // the terminal of another test's simulator (tests run side by side), and a program
    // that watches for its meter to come back would reach that one through a link
    // left behind.
    const QFileInfo linked(link_);
    if (!slavePath_.isEmpty() && linked.isSymLink() && linked.symLinkTarget() == slavePath_) QFile::remove(link_);
    process_.kill();
    process_.waitForFinished(StartWaitMs);
}
