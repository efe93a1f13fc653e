// Whole-file saves of the table and flow log dialogs, and the bounded text of their
// display boxes.

#include "common/DisplayBoxText.h"
#include "common/FileSave.h"

#include "ScriptedDialogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// While it lives, no file of the process may grow past `bytes`: a write beyond fails
// as on a full disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }

private:
    rlimit saved_{};
};

// While it lives, the process acts as an account without rights of its own: a folder
// closed to writing is closed to it, whoever runs the tests.
class Unprivileged
{
public:
    Unprivileged() : root_(geteuid() == 0)
    {
        if (root_ && seteuid(65534) != 0) root_ = false;
    }
    ~Unprivileged()
    {
        if (root_ && seteuid(0) != 0) qFatal("cannot take the test's account back");
    }

private:
    bool root_;
};

} // namespace

class TestFileSave : public QObject
{
    Q_OBJECT
private slots:
    void displayBoxKeepsItsTextBounded_data();
    void displayBoxKeepsItsTextBounded();
    void replaceQuestionCancelShowsTheChooserAgain();
    void newNameIsTakenWithoutAQuestion();
    void failedWriteLeavesTheOldFileWhole();
    void aSpecialFileIsNeverSavedOver();
    void whetherAPathCanBeWrittenIsToldBeforehand();
    void interruptedSaveLeavesTheOldFileWhole_data();
    void interruptedSaveLeavesTheOldFileWhole();
};

void TestFileSave::displayBoxKeepsItsTextBounded_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty box, CR becomes CR LF") << QString() << QStringLiteral("a\rb\r") << QStringLiteral("a\r\nb\r\n");
    QTest::newRow("at 16000 nothing dropped") << QString(16000, u'x') << QStringLiteral("y")
                                              << QString(16000, u'x') + u'y';
    QTest::newRow("past 16000 the first 4096 go") << QString(4096, u'a') + QString(11905, u'b') << QStringLiteral("c")
                                                  << QString(11905, u'b') + u'c';
}

void TestFileSave::displayBoxKeepsItsTextBounded()
{
    QFETCH(QString, box);
    QFETCH(QString, line);
    QFETCH(QString, expected);
    QCOMPARE(DisplayBoxText::Appended(box, line), expected);
}

void TestFileSave::replaceQuestionCancelShowsTheChooserAgain()
{
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("kvn000001.epr"));
    QFile(existing).open(QIODevice::WriteOnly);
    const QString other = dir.filePath(QStringLiteral("other.epr"));
    ScriptedDialogs dialogs;
    dialogs.savePaths = {existing, other};
    dialogs.answers = {OperatorDialogs::Answer::Cancel};
    QCOMPARE(FileSave::ChoosePath(dialogs, {QStringLiteral("Save"), QString(), existing}), other);
    QCOMPARE(dialogs.Texts(), QStringList{QStringLiteral("Replace existing file - ") + existing + u'?'});
    QCOMPARE(dialogs.messages.first().buttons, OperatorDialogs::Buttons::OkCancel);
    QCOMPARE(dialogs.fileRequests.size(), 2);
}

void TestFileSave::newNameIsTakenWithoutAQuestion()
{
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    dialogs.savePaths = {dir.filePath(QStringLiteral("new.mlg"))};
    QCOMPARE(FileSave::ChoosePath(dialogs, {}), dir.filePath(QStringLiteral("new.mlg")));
    QVERIFY(dialogs.messages.isEmpty());
    dialogs.savePaths = {QString()};
    QVERIFY(FileSave::ChoosePath(dialogs, {}).isEmpty());
}

void TestFileSave::failedWriteLeavesTheOldFileWhole()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.epr"));
    QString error;
    QVERIFY(FileSave::WriteWhole(path, QByteArray("old\r\n"), &error));
    // A path that cannot be created (below a plain file): the save fails and says why.
    QVERIFY(!FileSave::WriteWhole(path + QStringLiteral("/inside"), QByteArray("new\r\n"), &error));
    QVERIFY(!error.isEmpty());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("old\r\n"));
}

void TestFileSave::aSpecialFileIsNeverSavedOver()
{
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("pipe.epr"));
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QString error;
    QVERIFY(!FileSave::WriteWhole(pipe, QByteArray("new\r\n"), &error));
    QVERIFY2(error.contains(QStringLiteral("not a plain file")), qPrintable(error));
    struct stat info;
    QCOMPARE(::stat(QFile::encodeName(pipe).constData(), &info), 0);
    QVERIFY(S_ISFIFO(info.st_mode));
}

void TestFileSave::whetherAPathCanBeWrittenIsToldBeforehand()
{
    // The check makes what the save would make and leaves nothing of it behind.
    QTemporaryDir dir;
    QString error;
    const QString fresh = dir.filePath(QStringLiteral("new.mlg"));
    QVERIFY2(FileSave::CanWrite(fresh, &error), qPrintable(error));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    QVERIFY(!FileSave::CanWrite(dir.filePath(QStringLiteral("no/such/folder.mlg")), &error));
    QVERIFY(!error.isEmpty());
    error.clear();
    QVERIFY(!FileSave::CanWrite(QStringLiteral("/dev/null"), &error));
    QVERIFY2(error.contains(QStringLiteral("not a plain file")), qPrintable(error));
    // An existing file is kept as it is.
    QVERIFY(FileSave::WriteWhole(fresh, QByteArray("old\r\n"), &error));
    QVERIFY(FileSave::CanWrite(fresh, &error));
    QFile file(fresh);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("old\r\n"));
}

void TestFileSave::interruptedSaveLeavesTheOldFileWhole_data()
{
    QTest::addColumn<bool>("folderClosed"); // the folder takes no new file; the old file may be written
    QTest::newRow("open folder") << false;
    QTest::newRow("folder closed to new files") << true;
}

void TestFileSave::interruptedSaveLeavesTheOldFileWhole()
{
    // The disk fills up halfway through the new content, or no file can be made beside
    // the old one: the save fails, says why, and the old file is as it was, with
    // nothing left beside it.
    QFETCH(bool, folderClosed);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.epr"));
    const QByteArray old("\"0  \",\"0100\",\"01\",\"0F\",\"15\"\r\n");
    QString error;
    QVERIFY(FileSave::WriteWhole(path, old, &error));
    QVERIFY(QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOther | QFile::WriteGroup));
    const QFile::Permissions open = QFile::permissions(dir.path());
    const QFile::Permissions readable = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
        | QFile::ReadOther | QFile::ExeOther;
    const QFile::Permissions writable = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    QVERIFY(QFile::setPermissions(dir.path(), folderClosed ? readable : readable | writable));
    bool saved = true;
    {
        Unprivileged account;
        FileSizeLimit limit(8);
        saved = FileSave::WriteWhole(path, QByteArray(4096, 'x'), &error);
    }
    QFile::setPermissions(dir.path(), open);
    QVERIFY(!saved);
    // The system's reason, not a made-up one.
    QVERIFY(!error.isEmpty());
    QVERIFY(error != QFile().errorString());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("t.epr")});
}

QTEST_GUILESS_MAIN(TestFileSave)
#include "tst_file_save.moc"
