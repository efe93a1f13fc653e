// A serial device held by another open: the operator is told who holds it, or which
// stale lock file stands in the way, instead of a bare permission error.

#include "link/PortLock.h"
#include "link/QtSerialComponent.h"
#include "sim/PseudoTerminal.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTest>

#include <pwd.h>
#include <unistd.h>

namespace {

// Checks how a lock file is found and turned into a sentence for the operator, first on
// hand-written lock files and then on a real device conflict. The first two tests pass their own
// folder list to PortLock, so they work in a temporary folder and leave the system's lock folder
// alone. The last one opens a pseudo-terminal twice, through QSerialPort and then
// QtSerialComponent, and follows the lock file from the refused open to the final close.
void writeLock(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

// The number of a process that has ended.
qint64 endedProcess()
{
    QProcess done;
    done.start(QStringLiteral("true"), {});
    done.waitForFinished();
    // QProcess gives 0 as the number when no process is running, and the fallback keeps process 0
    // out of the lock text.
    return done.processId() > 0 ? done.processId() : 999999;
}

} // namespace

class TestPortLock : public QObject
{
    Q_OBJECT
private slots:
    void theLockFileIsNamedAfterTheDevice()
    {
        QTemporaryDir dir;
        // The first folder does not exist, so the paths expected below also show that such a
        // folder is passed over for the next one.
        const QStringList folders = {dir.filePath(QStringLiteral("absent")), dir.path()};
        QCOMPARE(PortLock::LockFilePath(QStringLiteral("/dev/ttyUSB0"), folders), dir.filePath(QStringLiteral("LCK..ttyUSB0")));
        // The part after /dev/ becomes the name, and its slash turns into an underscore, so pts/3
        // gives LCK..pts_3 and not a path into a subfolder.
        QCOMPARE(PortLock::LockFilePath(QStringLiteral("/dev/pts/3"), folders), dir.filePath(QStringLiteral("LCK..pts_3")));
        QCOMPARE(PortLock::Explain(QStringLiteral("/dev/ttyUSB0"), folders), QString()); // no lock file: nothing to tell
    }

    void theHolderOrTheStaleFileIsNamed_data()
    {
        const QByteArray self = QByteArray::number(QCoreApplication::applicationPid());
        const QByteArray program = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toLocal8Bit();
        const QByteArray ended = QByteArray::number(endedProcess());
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("explained");
        const auto text = [](const QByteArray &bytes) { return QString::fromLocal8Bit(bytes); };
        QTest::newRow("a live holder") << self + '\n' + program + "\nhost\n"
                                       << text("the device is in use by process " + self + " (" + program + ")");
        // With no program name in the file, the expected text still has one, so it must come from
        // the running process itself.
        QTest::newRow("a number alone") << "     " + self + '\n'
                                        << text("the device is in use by process " + self + " (" + program + ")");
        QTest::newRow("an ended holder") << ended + "\nkavrin-terminal\nhost\n"
                                         << text("a stale lock file of user OWNER (left by process " + ended
                                                 + ", which has ended) blocks the device: LOCK");
        // The process number is alive, since it is this test's own, but the program name in the
        // file is another. The number is taken as reused and the lock as stale.
        QTest::newRow("a number taken over") << self + "\nkavrin-terminal\nhost\n"
                                             << text("a stale lock file of user OWNER (left by process " + self
                                                     + ", which has ended) blocks the device: LOCK");
    }
    void theHolderOrTheStaleFileIsNamed()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, explained);
        QTemporaryDir dir;
        const QString lock = dir.filePath(QStringLiteral("LCK..ttyUSB0"));
        writeLock(lock, contents);
        const passwd *account = ::getpwuid(::geteuid());
        // The folder and user are known only at run time, so the rows hold placeholders. The
        // replacement is case-sensitive and leaves the "lock" in "stale lock file" and "blocks"
        // alone.
        explained.replace(QStringLiteral("LOCK"), lock);
        explained.replace(QStringLiteral("OWNER"), QString::fromLocal8Bit(account ? account->pw_name : ""));
        QCOMPARE(PortLock::Explain(QStringLiteral("/dev/ttyUSB0"), {dir.path()}), explained);
    }

    // A second open of a device this process holds: the serial component names the
    // holder, where the library said only "Permission error while locking the device".
    void aSecondOpenNamesTheHolder()
    {
        PseudoTerminal pty;
        QString error;
        QVERIFY2(pty.Open(&error), qPrintable(error));
        // An empty path means there is no usable lock folder, and without a lock file there would
        // be no holder to name.
        if (PortLock::LockFilePath(pty.SlavePath()).isEmpty()) QSKIP("no lock folder may be written here");
        QSerialPort holder(pty.SlavePath());
        QVERIFY2(holder.open(QIODevice::ReadWrite), qPrintable(holder.errorString()));
        QtSerialComponent second([&](int) { return pty.SlavePath(); });
        const SerialResult opened = second.SetPortOpen(true);
        QVERIFY(!opened);
        const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        // Both opens happen in this process, so the holder named is the test program itself.
        QCOMPARE(opened.description, QStringLiteral("Com1 (%1): the device is in use by process %2 (%3)")
                                         .arg(pty.SlavePath())
                                         .arg(QCoreApplication::applicationPid())
                                         .arg(program));
        holder.close();
        QVERIFY(second.SetPortOpen(true)); // released: the next open takes it
        // The lock file exists while the component holds the port and must be gone after its
        // close, or it would block the next program.
        QVERIFY(QFile::exists(PortLock::LockFilePath(pty.SlavePath())));
        QVERIFY(second.SetPortOpen(false));
        QVERIFY(!QFile::exists(PortLock::LockFilePath(pty.SlavePath())));
    }
};

QTEST_GUILESS_MAIN(TestPortLock)
#include "tst_port_lock.moc"
