#pragma once
// SIGTERM, SIGINT and SIGHUP (a shutdown, Ctrl+C in the starting shell, the
// terminal closing) as an ordinary event of the program's one thread. The handler
// only writes the signal's number into a pipe; a socket notifier reads it there and
// emits Received, so whatever ends the program runs outside the handler, as the
// window's own close does: settings saved, port closed, its lock released.

#include <QObject>
#include <QSocketNotifier>
#include <memory>

class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    // Installs the handlers; one object per program.
    explicit TerminationSignals(QObject *parent = nullptr);
    // Puts the default handlers back.
    ~TerminationSignals() override;

signals:
    void Received(int signal);

private:
    void readPipe();

    std::unique_ptr<QSocketNotifier> notifier_;
};
