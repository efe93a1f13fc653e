// Changing the service access code from the command line: what is accepted, that
// only the hash is stored, and that neither the store nor the report holds the code
// (the codes hold letters that no hexadecimal hash can).

#include "program/ServiceAccessCode.h"
#include "program/ServiceCodeChange.h"
#include "program/SettingsStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

// Drives the code change at two levels: Apply() with the code already in hand, and Run() with the
// code read from a stream and the answer written to another. After both, the tests load the stored
// hash and match codes against it, so a result that claims success without storing is caught. A
// refused change must leave the earlier code in force. Each row has its own temporary folder and
// so starts from the default code.
class TestServiceCodeChange : public QObject
{
    Q_OBJECT
private slots:
    void apply_data()
    {
        QTest::addColumn<QString>("code");
        // An empty optional means that no second entry was given; one that is given must equal the
        // first.
        QTest::addColumn<std::optional<QString>>("repeated");
        QTest::addColumn<bool>("stored");
        QTest::newRow("five characters") << "Kq531" << std::optional<QString>() << true;
        QTest::newRow("five characters typed twice") << "aB3x9" << std::optional<QString>("aB3x9") << true;
        // A blank counts as one of the five characters, so it is neither trimmed nor refused.
        QTest::newRow("a blank inside") << "1z 4y" << std::optional<QString>() << true;
        QTest::newRow("the two differ") << "Kq531" << std::optional<QString>("Kq530") << false;
        QTest::newRow("four") << "Kq53" << std::optional<QString>() << false;
        QTest::newRow("six") << "Kq5310" << std::optional<QString>() << false;
        // This row and the next hold exactly five characters, so they are refused for the control
        // character and not for their length.
        QTest::newRow("a tab") << "Kq5\t1" << std::optional<QString>() << false;
        QTest::newRow("a carriage return") << "Kq53\r" << std::optional<QString>() << false;
    }
    void apply()
    {
        QFETCH(QString, code);
        QFETCH(std::optional<QString>, repeated);
        QFETCH(bool, stored);
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("settings.ini"));
        // The store lives only inside the lambda, so it is closed before another is opened on the
        // same file, while the result outlives it.
        const ServiceCodeChange::Result result = [&] {
            SettingsStore store(ini);
            return ServiceCodeChange::Apply(store, code, repeated);
        }();
        QCOMPARE(result.stored, stored);
        QVERIFY(!result.message.contains(code));
        SettingsStore store(ini);
        const QString hash = ServiceAccessCode::Load(store);
        QCOMPARE(ServiceAccessCode::Matches(code, hash), stored);
        // The default code goes on matching exactly when the change was refused.
        QCOMPARE(ServiceAccessCode::Matches(QStringLiteral("48315"), hash), !stored);
        QFile file(ini);
        // After a refusal the file may not exist at all, so a failed open is no error here.
        if (file.open(QIODevice::ReadOnly)) QVERIFY(!file.readAll().contains(code.toUtf8()));
    }

    // From a pipe: one line, and the report never echoes it.
    void runFromAPipe_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("status");
        QTest::newRow("a line") << QByteArray("Kq642\n") << 0;
        // The end of the input ends the line as well as a line feed does.
        QTest::newRow("without its line end") << QByteArray("Kq642") << 0;
        QTest::newRow("too long") << QByteArray("Kq6420\n") << 1;
        QTest::newRow("nothing") << QByteArray() << 1;
    }
    void runFromAPipe()
    {
        QFETCH(QByteArray, input);
        QFETCH(int, status);
        QTemporaryDir dir;
        SettingsStore store(dir.filePath(QStringLiteral("settings.ini")));
        // tmpfile() gives a stream that is not a terminal and that is removed when closed.
        std::FILE *in = std::tmpfile();
        std::FILE *report = std::tmpfile();
        std::fwrite(input.constData(), 1, input.size(), in);
        // The same stream is written and then read; C asks for a repositioning between the two,
        // and Run() has to start at the first byte.
        std::rewind(in);
        QCOMPARE(ServiceCodeChange::Run(store, in, report), status);
        std::rewind(report);
        char text[512] = {};
        // One byte less than the buffer is read, so the text stays ended by a zero.
        const size_t n = std::fread(text, 1, sizeof text - 1, report);
        std::fclose(in);
        std::fclose(report);
        const QByteArray said(text, qsizetype(n));
        QVERIFY(!said.isEmpty());
        // The first five characters are looked for, so "Kq6420" must not turn up shortened either.
        // Empty input is left out because each array contains the empty one and the check would
        // fail.
        if (!input.isEmpty()) QVERIFY2(!said.contains(input.left(5)), said.constData());
        // For the row that is too long this shows that the code was not cut to its first five
        // characters and stored.
        QCOMPARE(ServiceAccessCode::Matches(QStringLiteral("Kq642"), ServiceAccessCode::Load(store)), status == 0);
    }
};

QTEST_MAIN(TestServiceCodeChange)
#include "tst_service_code_change.moc"
