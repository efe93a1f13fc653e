/*
 * Creates the data log recorder and connects it on both sides: the menu commands open, close,
 * start and stop it, live update feeds it polls and Update's state, and the port properties set
 * its interval. Its caption goes out as the window's title. The caller owns the recorder and must
 * keep it while the commands can be used, since their handlers hold a plain pointer.
 */
#include "monitor/ui/RecorderInstall.h"

#include "link/MeterStack.h"
#include "monitor/LiveUpdate.h"
#include "program/PortProperties.h"
#include "program/ui/Shell.h"

#include <QWidget>

namespace RecorderInstall {

std::unique_ptr<DataLogRecorder> Install(Shell &shell, MeterStack &meter, AppState &state, LiveUpdate &live,
                                         PortProperties &properties)
{
    auto recorder = std::make_unique<DataLogRecorder>(state, meter.Dialogs());
    DataLogRecorder *r = recorder.get();
    shell.On(Command::mnuFileALogO, [r] { r->OpenDataLogFile(); });
    shell.On(Command::mnuFileALogC, [r] { r->CloseDataLogFile(); });
    shell.On(Command::mnuDRecStart, [r] { r->RecorderStart(); });
    shell.On(Command::mnuDRecStop, [r] { r->RecorderStop(); });
    // Each poll may hand it a line.
    QObject::connect(&live, &LiveUpdate::PollFinished, r, &DataLogRecorder::PollFinished);
    QObject::connect(&live, &LiveUpdate::UpdateSwitched, r, &DataLogRecorder::UpdateSwitched);
    QObject::connect(&properties, &PortProperties::LogIntervalChosen, r, &DataLogRecorder::SetInterval);
    QObject::connect(r, &DataLogRecorder::CaptionChanged, shell.Window(), &QWidget::setWindowTitle);
    return recorder;
}

} // namespace RecorderInstall
