// "setup.dat": the exact bytes of the unit-slot lines, and the replacement of an
// existing file.

#include "program/UnitSlotFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Compares what UnitSlotFile::Write() leaves on disk byte for byte, since the line ends and the
// quotes are part of the format. Each test writes into a temporary folder of its own and reads the
// file back through readAll(). Beside the content, the tests cover the replacement of longer
// files, the false returned for a path that cannot be written, and the default path.
class TestUnitSlotFile : public QObject
{
    Q_OBJECT
private slots:
    void lines_data();
    void lines();
    void existingFileReplaced();
    void unwritablePath();
    void defaultPathBesideProgram();

private:
    static QByteArray readAll(const QString &path);
};

QByteArray TestUnitSlotFile::readAll(const QString &path)
{
    QFile file(path);
    // The marker keeps a missing file apart from an empty one: the row for 0 expects no bytes, but
    // it does expect a file.
    if (!file.open(QIODevice::ReadOnly)) return "<missing>";
    return file.readAll();
}

void TestUnitSlotFile::lines_data()
{
    QTest::addColumn<int>("unitCount");
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray one = "\"1\",\"\",0,0,0,1\r\n";
    const QByteArray four = one + "\"2\",\"\",0,0,0,1\r\n" "\"3\",\"\",0,0,0,1\r\n" "\"4\",\"\",0,0,0,1\r\n";
    QTest::newRow("1") << 1 << one;
    // The lines are equally long because the unit numbers have one digit: 16 bytes each with the
    // line end, so the first 48 bytes are three whole lines.
    QTest::newRow("3") << 3 << four.left(3 * one.size());
    QTest::newRow("4") << 4 << four;
    // The number of lines stops at four, however large the count.
    QTest::newRow("7 gives four lines") << 7 << four;
    // The caller writes the file only for a count above 0; given 0 it writes no line.
    QTest::newRow("0") << 0 << QByteArray("");
}

void TestUnitSlotFile::lines()
{
    QFETCH(int, unitCount);
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("setup.dat"));
    QVERIFY(UnitSlotFile::Write(path, unitCount));
    QCOMPARE(readAll(path), bytes);
}

void TestUnitSlotFile::existingFileReplaced()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("setup.dat"));
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // Longer than the file that replaces it, so old bytes left behind the new end would show.
        old.write(QByteArray(500, 'x'));
    }
    QVERIFY(UnitSlotFile::Write(path, 4));
    // Goes from four lines to one, 64 bytes to 16, to show that the tail of an earlier setup file
    // is dropped too.
    QVERIFY(UnitSlotFile::Write(path, 1));
    QCOMPARE(readAll(path), QByteArray("\"1\",\"\",0,0,0,1\r\n"));
}

void TestUnitSlotFile::unwritablePath()
{
    QTemporaryDir dir;
    // The folder does not exist; Write() does not create it and returns false.
    QVERIFY(!UnitSlotFile::Write(dir.filePath(QStringLiteral("no such folder/setup.dat")), 1));
}

void TestUnitSlotFile::defaultPathBesideProgram()
{
    // applicationDirPath() needs an application object, which the main function made by the macro
    // below provides.
    const QString expected = QCoreApplication::applicationDirPath() + QStringLiteral("/setup.dat");
    QCOMPARE(UnitSlotFile::DefaultPath(), expected);
}

QTEST_GUILESS_MAIN(TestUnitSlotFile)
#include "tst_unit_slot_file.moc"
