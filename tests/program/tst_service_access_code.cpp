// The service access code: only its salted hash is stored, entries are compared by
// hash, and the plain code never reaches the store.

#include "program/ServiceAccessCode.h"
#include "program/SettingsStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Checks the hash text itself first and then its way through a store. HashFor() makes a text of
// fields parted by colons, and Matches() compares an entry with such a text, refusing one that is
// not in the right form. Store() and Load() carry the text to and from the settings file, and
// Load() falls back to DefaultHash() while nothing has been stored.
class TestServiceAccessCode : public QObject
{
    Q_OBJECT
private slots:
    void defaultCode_data();
    void defaultCode();
    void freshSaltEachTime();
    void malformedStoredForm_data();
    void malformedStoredForm();
    void storeAndLoad();
};

void TestServiceAccessCode::defaultCode_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("matches");
    QTest::newRow("48315") << "48315" << true;
    // Entries are compared as typed, with no trimming: a blank at either end makes a different
    // code.
    QTest::newRow("trailing blank") << "48315 " << false;
    QTest::newRow("leading blank") << " 48315" << false;
    QTest::newRow("too short") << "4831" << false;
    QTest::newRow("too long") << "483150" << false;
    QTest::newRow("empty") << "" << false;
}

void TestServiceAccessCode::defaultCode()
{
    QFETCH(QString, entry);
    QFETCH(bool, matches);
    // Each row is judged against the built-in hash, which needs no store.
    QCOMPARE(ServiceAccessCode::Matches(entry, ServiceAccessCode::DefaultHash()), matches);
    QVERIFY(!ServiceAccessCode::DefaultHash().contains(QStringLiteral("48315")));
}

void TestServiceAccessCode::freshSaltEachTime()
{
    const QString first = ServiceAccessCode::HashFor(QStringLiteral("1234"));
    const QString second = ServiceAccessCode::HashFor(QStringLiteral("1234"));
    QVERIFY(first.startsWith(QStringLiteral("sha256:")));
    // Section 1 is the second field, the salt. It differs between two hashes of the same code, yet
    // both match below, because each carries the salt it was made with.
    QVERIFY(first.section(u':', 1, 1) != second.section(u':', 1, 1));
    QVERIFY(ServiceAccessCode::Matches(QStringLiteral("1234"), first));
    QVERIFY(ServiceAccessCode::Matches(QStringLiteral("1234"), second));
    QVERIFY(!ServiceAccessCode::Matches(QStringLiteral("1235"), first));
}

void TestServiceAccessCode::malformedStoredForm_data()
{
    QTest::addColumn<QString>("stored");
    // The broken forms are cut from a real hash of the code that the test enters, so in the last
    // three rows the one change is the only reason for a refusal.
    const QString good = ServiceAccessCode::HashFor(QStringLiteral("48315"));
    QTest::newRow("empty") << QString();
    QTest::newRow("the plain code") << "48315";
    // Replaces the 6 characters of "sha256" and leaves the colon, so the fields still part
    // correctly and only the algorithm name is wrong.
    QTest::newRow("other algorithm") << QString(good).replace(0, 6, QStringLiteral("md5sum"));
    // Two hexadecimal digits are one byte, so what is left is still an even number of digits but
    // too short.
    QTest::newRow("hash cut short") << good.left(good.size() - 2);
    QTest::newRow("extra field") << good + QStringLiteral(":00");
}

void TestServiceAccessCode::malformedStoredForm()
{
    QFETCH(QString, stored);
    QVERIFY(!ServiceAccessCode::Matches(QStringLiteral("48315"), stored));
}

void TestServiceAccessCode::storeAndLoad()
{
    QTemporaryDir dir;
    const QString iniPath = dir.filePath(QStringLiteral("settings.ini"));
    {
        // This store is closed at the end of the block, so the second one has to find the code
        // through the file.
        SettingsStore store(iniPath);
        // Holds only because DefaultHash() gives the same text at each call, where HashFor() salts
        // afresh.
        QCOMPARE(ServiceAccessCode::Load(store), ServiceAccessCode::DefaultHash());
        ServiceAccessCode::Store(store, QStringLiteral("Gate-907"));
    }
    SettingsStore store(iniPath);
    const QString loaded = ServiceAccessCode::Load(store);
    QCOMPARE(store.ReadIn(QStringLiteral("Service"), QStringLiteral("AccessCode")), loaded);
    QVERIFY(ServiceAccessCode::Matches(QStringLiteral("Gate-907"), loaded));
    // A stored code takes the place of the default one; it is not accepted beside it.
    QVERIFY(!ServiceAccessCode::Matches(QStringLiteral("48315"), loaded));
    // Nothing lands among the program's own settings.
    QVERIFY(store.Settings().childGroups().contains(QStringLiteral("Service")));
    QVERIFY(!store.Settings().childGroups().contains(QStringLiteral("Properties")));

    QFile ini(iniPath);
    QVERIFY(ini.open(QIODevice::ReadOnly));
    // The stored form is hexadecimal, so the code's letters cannot turn up by chance.
    QVERIFY(!ini.readAll().contains("Gate-907"));
}

QTEST_GUILESS_MAIN(TestServiceAccessCode)
#include "tst_service_access_code.moc"
