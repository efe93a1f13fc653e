// Whole-file saves of the table and flow log dialogs, and the bounded text of their
// display boxes.

#include "common/DisplayBoxText.h"
#include "common/FileSave.h"

#include "ScriptedDialogs.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestFileSave : public QObject
{
    Q_OBJECT
private slots:
    void displayBoxKeepsItsTextBounded_data();
    void displayBoxKeepsItsTextBounded();
    void replaceQuestionCancelShowsTheChooserAgain();
    void newNameIsTakenWithoutAQuestion();
    void failedWriteLeavesTheOldFileWhole();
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

QTEST_GUILESS_MAIN(TestFileSave)
#include "tst_file_save.moc"
