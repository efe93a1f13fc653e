// Where file choosers start: the documents folder the first time, then the folder
// last chosen for that kind of file, kept in the settings store; and the guarded
// dialogs that apply this to every chooser of the window.

#include "ScriptedDialogs.h"
#include "common/FileFolders.h"
#include "common/FileSave.h"
#include "common/GuardedDialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

OperatorDialogs::FileRequest Request(const QString &name)
{
    return {QStringLiteral("Choose"), QStringLiteral("Files (*.X)|*.x"), QDir(FileSave::ProposedFolder()).filePath(name)};
}

QString FirstFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

} // namespace

class TestFileFolders : public QObject
{
    Q_OBJECT
private slots:
    void kindIsTheSuffixOfTheProposedName_data()
    {
        QTest::addColumn<QString>("proposed");
        QTest::addColumn<QString>("kind");
        QTest::newRow("name") << "/home/t/kvn000001.epr" << "epr";
        QTest::newRow("pattern") << "/home/t/*.EPR" << "epr";
        QTest::newRow("dated name") << "commissioning-2026-12-18.pdf" << "pdf";
        QTest::newRow("no suffix") << "/home/t/table" << "";
    }
    void kindIsTheSuffixOfTheProposedName()
    {
        QFETCH(QString, proposed);
        QFETCH(QString, kind);
        QCOMPARE(FileFolders::Kind({QString(), QString(), proposed}), kind);
    }

    void firstTheDocumentsFolderThenTheLastUsedOne()
    {
        QTemporaryDir dir;
        QSettings store(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
        FileFolders folders(store);
        // Never the program's own folder, even where it could be written to (as here).
        QCOMPARE(FileSave::ProposedFolder(), FirstFolder());
        QVERIFY(FileSave::ProposedFolder() != QCoreApplication::applicationDirPath());
        QCOMPARE(folders.StartFolder(QStringLiteral("epr")), FirstFolder());

        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("tables")));
        const QString tables = dir.filePath(QStringLiteral("tables"));
        folders.Remember(Request(QStringLiteral("kvn000001.epr")), tables + QStringLiteral("/site4.epr"));
        QCOMPARE(folders.StartFolder(QStringLiteral("epr")), tables);
        // Another kind of file keeps its own folder.
        QCOMPARE(folders.StartFolder(QStringLiteral("mlg")), FirstFolder());
        const OperatorDialogs::FileRequest placed = folders.Placed(Request(QStringLiteral("*.epr")));
        QCOMPARE(placed.proposedPath, tables + QStringLiteral("/*.epr"));
        QCOMPARE(placed.title, QStringLiteral("Choose"));

        // Kept for the next run.
        {
            QSettings again(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
            QCOMPARE(FileFolders(again).StartFolder(QStringLiteral("epr")), tables);
        }
        // A folder since removed is not offered.
        QVERIFY(QDir(tables).removeRecursively());
        QCOMPARE(folders.StartFolder(QStringLiteral("epr")), FirstFolder());
    }

    // Every chooser through the guarded dialogs starts in its kind's folder; a choice
    // is remembered, a cancelled chooser changes nothing; a save is passed on.
    void guardedDialogsPlaceAndRemember()
    {
        QTemporaryDir dir;
        QSettings store(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
        ScriptedDialogs operatorSide;
        GuardedDialogs dialogs(operatorSide);
        dialogs.KeepFoldersIn(store);
        const QString chosen = dir.filePath(QStringLiteral("My_Flow1.mlg"));
        operatorSide.savePaths = {chosen};
        QCOMPARE(dialogs.ChooseFileToSave(Request(QStringLiteral("My_Flow1.mlg"))), chosen);
        QCOMPARE(operatorSide.fileRequests.last().proposedPath,
                 QDir(FirstFolder()).filePath(QStringLiteral("My_Flow1.mlg")));

        QVERIFY(dialogs.ChooseFileToOpen(Request(QStringLiteral("*.mlg"))).isEmpty());
        QCOMPARE(operatorSide.fileRequests.last().proposedPath, dir.filePath(QStringLiteral("*.mlg")));
        QCOMPARE(dialogs.ChooseFileToOpen(Request(QStringLiteral("*.epr"))), QString());
        QCOMPARE(operatorSide.fileRequests.last().proposedPath, QDir(FirstFolder()).filePath(QStringLiteral("*.epr")));
        QVERIFY(dialogs.ChooseFileToOpen(Request(QStringLiteral("*.mlg"))).isEmpty());
        QCOMPARE(operatorSide.fileRequests.last().proposedPath, dir.filePath(QStringLiteral("*.mlg")));

        QSignalSpy saved(&dialogs, &GuardedDialogs::FileSaved);
        dialogs.ShowSaved(chosen);
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved.first().first().toString(), chosen);
    }
};

QTEST_GUILESS_MAIN(TestFileFolders)
#include "tst_file_folders.moc"
