// kavrin-cli: the meter from a shell or a script, on the core the window uses.

#include "program/TerminationSignals.h"
#include "cli/CliOptions.h"
#include "cli/CliProgram.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Parsed before the application object exists, so a help text or a refusal is printed and
    // returned without one.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
    const CliChoice choice = CliCommandLine::Parse(arguments);
    if (choice.action != CliChoice::Action::Run) {
        const bool refused = choice.action == CliChoice::Action::Refuse;
        std::fputs(choice.text.toLocal8Bit().constData(), refused ? stderr : stdout);
        return refused ? CliStatus::Usage : CliStatus::Success;
    }

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Kavrin Terminal"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KAVRIN_VERSION));
    CliProgram program(choice.options);
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::Received, &program, &CliProgram::Interrupt);
    int status = CliStatus::Success;
    // Run starts from inside the event loop, because an exit requested before exec would have no
    // effect. Its result travels in status, not in the exit code given to the loop, which is 0
    // here whatever Run returned.
    QTimer::singleShot(0, &program, [&] {
        status = program.Run();
        QCoreApplication::exit(0);
    });
    app.exec();
    return status;
}
