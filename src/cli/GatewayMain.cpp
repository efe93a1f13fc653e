// kavrin-gateway: one meter published to an MQTT broker, unattended.

#include "program/TerminationSignals.h"
#include "cli/GatewayProgram.h"
#include "gateway/GatewaySettings.h"

#include <QCoreApplication>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
    const GatewayChoice choice = GatewayCommandLine::Parse(arguments, [](const char *name) {
        const char *value = std::getenv(name);
        return value ? QString::fromLocal8Bit(value) : QString();
    });
    if (choice.action != GatewayChoice::Action::Run) {
        const bool refused = choice.action == GatewayChoice::Action::Refuse;
        std::fputs(choice.text.toLocal8Bit().constData(), refused ? stderr : stdout);
        return refused ? GatewayStatus::Usage : GatewayStatus::Success;
    }
    // A file grown past its limit is a full disk to the queue: its write fails and
    // says so, rather than ending the program.
    std::signal(SIGXFSZ, SIG_IGN);

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Kavrin Terminal"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KAVRIN_VERSION));
    GatewayProgram program(choice.settings);
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::Received, &program, &GatewayProgram::Interrupt);
    QObject::connect(&program, &GatewayProgram::Finished, &app, [] { QCoreApplication::exit(0); });
    QTimer::singleShot(0, &program, [&] {
        if (!program.Start()) QCoreApplication::exit(0);
    });
    app.exec();
    return program.Status();
}
