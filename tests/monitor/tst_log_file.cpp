// The appended log files: the open procedure both log commands share (chooser,
// replace question, append or replace), and writes that reach the file at once.

#include "ScriptedDialogs.h"
#include "monitor/LogFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {
using Answer = OperatorDialogs::Answer;

// Reads through a handle of its own, so it sees only what has left the writer's buffers. The
// marker text returned on a failed open matches no expected contents, so a missing file can't pass
// for an empty one.
QByteArray Contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// The caller owns the log it gets; null means that nothing was opened, so the tests check it
// before use. The dialogs are taken by reference because the tests read the recorded requests and
// messages afterwards.
std::unique_ptr<LogFile> Choose(ScriptedDialogs &dialogs)
{
    return LogFile::ChooseAndOpen(dialogs, QStringLiteral("Open Auto Log File"),
                                  QStringLiteral("Log Files (*.LOG)|*.log|All Files (*.*)|*.*"),
                                  QStringLiteral("My_ALog1.log"), LogFile::Durability::OnDisk);
}
} // namespace

class TestLogFile : public QObject
{
    Q_OBJECT
private slots:
    void anExistingFileIsAppendedToOrReplaced_data()
    {
        QTest::addColumn<QList<Answer>>("answers");
        QTest::addColumn<int>("choosers");
        QTest::addColumn<QByteArray>("contents");
        // No keeps the five old bytes and the new line lands behind them; with Yes only the new
        // five are left.
        QTest::newRow("No appends") << QList<Answer>{Answer::No} << 1 << QByteArray("old\r\nnew\r\n");
        QTest::newRow("Yes replaces") << QList<Answer>{Answer::Yes} << 1 << QByteArray("new\r\n");
        // Cancel on the question leads back to the chooser instead of giving up, so two answers
        // need two choosers. The file is untouched in between: the final No still finds the old
        // line.
        QTest::newRow("Cancel asks again") << QList<Answer>{Answer::Cancel, Answer::No} << 2
                                           << QByteArray("old\r\nnew\r\n");
    }
    void anExistingFileIsAppendedToOrReplaced()
    {
        QFETCH(QList<Answer>, answers);
        QFETCH(int, choosers);
        QFETCH(QByteArray, contents);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("flow.log"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old\r\n");
        // The close flushes the old line to disk before the log opens the same path. The file has
        // to exist by then, or no replace question would be asked.
        old.close();

        ScriptedDialogs dialogs;
        // The same path once for each chooser expected, so the "Cancel asks again" row picks the
        // file twice.
        dialogs.openPaths = QStringList(choosers, path);
        dialogs.answers = answers;
        const std::unique_ptr<LogFile> log = Choose(dialogs);
        QVERIFY(log);
        // Three letters, CR and LF make 5: the count covers the line end as given, with no
        // translation.
        QCOMPARE(log->Write("new\r\n"), 5);
        // Each write is in the file at once, before the log is closed.
        QCOMPARE(Contents(path), contents);

        QCOMPARE(dialogs.fileRequests.size(), choosers);
        const OperatorDialogs::FileRequest &request = dialogs.fileRequests.first();
        QCOMPARE(request.title, QStringLiteral("Open Auto Log File"));
        QCOMPARE(request.filter, QStringLiteral("Log Files (*.LOG)|*.log|All Files (*.*)|*.*"));
        // Only the end is compared: Choose passes a bare name, and the folder put in front of it
        // is not this test's concern.
        QVERIFY(request.proposedPath.endsWith(QStringLiteral("/My_ALog1.log")));
        // One message per answer, so Cancel then No gives two, and neither a successful open nor
        // the write adds another.
        QCOMPARE(dialogs.messages.size(), answers.size());
        const OperatorDialogs::Message &question = dialogs.messages.first();
        QCOMPARE(question.text, QStringLiteral("Replace existing file - ") + path + u'?');
        QCOMPARE(question.buttons, OperatorDialogs::Buttons::YesNoCancel);
        QCOMPARE(question.icon, OperatorDialogs::Icon::Question);
    }

    void aNewFileIsCreatedWithoutAQuestion()
    {
        QTemporaryDir dir;
        ScriptedDialogs dialogs;
        dialogs.openPaths << dir.filePath(QStringLiteral("new.tlg"));
        const std::unique_ptr<LogFile> log = Choose(dialogs);
        // The null test comes first, so a failed open fails the check instead of crashing it.
        QVERIFY(log && log->IsOpen());
        QVERIFY(dialogs.messages.isEmpty());
        // Nothing has been written yet: opening alone creates the file.
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("new.tlg"))));
    }

    void cancellingTheChooserOpensNothing()
    {
        ScriptedDialogs dialogs;
        // With no path scripted the chooser has nothing to hand out, which stands for the
        // operator's cancel.
        QVERIFY(!Choose(dialogs));
        QVERIFY(dialogs.messages.isEmpty());
    }

    // The system's own description, and nothing open.
    void aPathThatCannotBeOpenedIsReported()
    {
        QTemporaryDir dir;
        ScriptedDialogs dialogs;
        // The parent folder is missing, so the file can't be created and the open fails with
        // ENOENT. The text expected below is the system's English wording for that error.
        dialogs.openPaths << dir.filePath(QStringLiteral("no-such-folder/x.log"));
        QVERIFY(!Choose(dialogs));
        // A list of exactly one text: the path does not exist, so no replace question may come
        // before the report.
        QCOMPARE(dialogs.Texts(), QStringList{QStringLiteral("No such file or directory")});
        QCOMPARE(dialogs.messages.first().icon, OperatorDialogs::Icon::Exclamation);
        QCOMPARE(dialogs.messages.first().title, QStringLiteral("Kavrin Terminal"));
    }

    // A device chosen as the log and "replaced" is written as it is, never deleted.
    void aDeviceIsNeverDeleted()
    {
        ScriptedDialogs dialogs;
        dialogs.openPaths << QStringLiteral("/dev/null");
        // The device node exists, so the replace question is asked as for a file, and Yes takes
        // the replacing path.
        dialogs.answers = {Answer::Yes};
        const std::unique_ptr<LogFile> log = Choose(dialogs);
        QVERIFY(log);
        QCOMPARE(log->Write("x"), 1);
        QVERIFY(QFileInfo(QStringLiteral("/dev/null")).exists());
    }

    // A full disk: fewer bytes than asked are reported, with the system's words.
    void aWriteThatFailsSaysWhy()
    {
        ScriptedDialogs dialogs;
        // On Linux this device opens normally and refuses each write with ENOSPC, so the open
        // succeeds and the failure shows first in Write.
        dialogs.openPaths << QStringLiteral("/dev/full");
        dialogs.answers = {Answer::No};
        const std::unique_ptr<LogFile> log = Choose(dialogs);
        QVERIFY(log);
        // None of the six bytes were taken. The failure has to come back from this very call, not
        // from a later flush or close, for the caller to report it.
        QCOMPARE(log->Write("line\r\n"), 0);
        QCOMPARE(log->ErrorText(), QStringLiteral("No space left on device"));
    }
};

QTEST_GUILESS_MAIN(TestLogFile)
#include "tst_log_file.moc"
