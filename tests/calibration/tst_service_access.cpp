// The two password checks: what each entry grants, and what the commands do with the
// way the dialog closed.

#include "CalibrationFixture.h"
#include "program/ServiceAccessCode.h"
#include "calibration/ServiceAccess.h"

#include <QtTest>

// Checks the two password gates at two levels. The entry tests hand text straight to the accept
// functions, with no dialog involved, and pin which strings pass. The command tests run each whole
// check with a scripted prompt and compare its result, the message shown and the meter traffic.
// The last test fixes the refusal wording, which the command rows take from the same functions and
// so could not catch changing.
class TestServiceAccess : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and again before each data row.
    void init() { ShortenIntervals(); }

    // The entry has to match whole: a blank on either side or a missing last digit refuses it, so
    // nothing may trim the text before the check.
    void backDoorEntry_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("the code") << "48315" << true;
        QTest::newRow("a blank after it") << "48315 " << false;
        QTest::newRow("a blank before it") << " 48315" << false;
        QTest::newRow("four of it") << "4831" << false;
        QTest::newRow("another code") << "48316" << false;
        QTest::newRow("empty") << "" << false;
    }
    void backDoorEntry()
    {
        QFETCH(QString, entry);
        QFETCH(bool, accepted);
        QCOMPARE(ServiceAccess::BackDoorAccepts(entry, ServiceAccessCode::DefaultHash()), accepted);
    }

    // A code the operator set takes the place of the factory one, case and all.
    void backDoorChangedCode()
    {
        const QString hash = ServiceAccessCode::HashFor(QStringLiteral("aB3x9"));
        QVERIFY(ServiceAccess::BackDoorAccepts(QStringLiteral("aB3x9"), hash));
        QVERIFY(!ServiceAccess::BackDoorAccepts(QStringLiteral("AB3X9"), hash));
        QVERIFY(!ServiceAccess::BackDoorAccepts(QStringLiteral("48315"), hash));
    }

    // Two conditions show in these rows: the entry is exactly three characters long, and its
    // numeric value equals the password. So "007" and "7" followed by two blanks both pass for 7,
    // while "7" and "0007" have the right value but the wrong length.
    void rescaleEntry_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("password");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("007") << "007" << 7 << true;
        QTest::newRow("7 and two blanks") << "7  " << 7 << true;
        QTest::newRow("7 alone") << "7" << 7 << false;
        QTest::newRow("0007") << "0007" << 7 << false;
        QTest::newRow("123") << "123" << 123 << true;
        QTest::newRow("124") << "124" << 123 << false;
        QTest::newRow("blank first") << " 12" << 12 << true;
        // Text without a number counts as 0, so three letters match a password of 0; the empty
        // entry below also has no number but fails on length.
        QTest::newRow("no number, password 0") << "abc" << 0 << true;
        QTest::newRow("empty, password 0") << "" << 0 << false;
    }
    void rescaleEntry()
    {
        QFETCH(QString, entry);
        QFETCH(int, password);
        QFETCH(bool, accepted);
        QCOMPARE(ServiceAccess::RescaleAccepts(entry, password), accepted);
    }

    // Granted, cancelled or refused; only the refusal says anything.
    void commandResults_data()
    {
        QTest::addColumn<bool>("backDoor");
        // An optional without a value stands for a cancelled dialog, which is distinct from an
        // entry that is an empty string.
        QTest::addColumn<std::optional<QString>>("entry");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("message");
        using R = ServiceAccess::Result;
        const QString door = ServiceAccess::BackDoorRefusal();
        const QString rescale = ServiceAccess::RescaleRefusal();
        QTest::newRow("back door granted") << true << std::optional<QString>("48315") << int(R::Granted) << QString();
        QTest::newRow("back door wrong") << true << std::optional<QString>("12345") << int(R::Refused) << door;
        QTest::newRow("back door cancel") << true << std::optional<QString>() << int(R::Cancelled) << QString();
        QTest::newRow("rescale granted") << false << std::optional<QString>("123") << int(R::Granted) << QString();
        // "321" has the accepted length, so only its value, compared with the 123 passed below,
        // brings the refusal.
        QTest::newRow("rescale wrong") << false << std::optional<QString>("321") << int(R::Refused) << rescale;
        QTest::newRow("rescale cancel") << false << std::optional<QString>() << int(R::Cancelled) << QString();
    }
    void commandResults()
    {
        QFETCH(bool, backDoor);
        QFETCH(std::optional<QString>, entry);
        QFETCH(int, result);
        QFETCH(QString, message);
        CalibrationFixture c;
        c.entries = {entry};
        const ServiceAccess::Result got =
            backDoor ? ServiceAccess::BackDoorCheck(c.Prompt(), ServiceAccessCode::DefaultHash(), c.f.guarded)
                     : ServiceAccess::RescaleAccessCheck(c.Prompt(), 123, c.f.guarded);
        QCOMPARE(int(got), result);
        // An empty message column means that no box at all may appear, not a box with empty text.
        QCOMPARE(c.f.dialogs.Texts(), message.isEmpty() ? QStringList() : QStringList{message});
        // The guard keeps first() from being called on an empty list in the granted and cancelled
        // rows.
        if (!message.isEmpty()) QCOMPARE(c.f.dialogs.messages.first().title, QStringLiteral("System Monitor"));
        QVERIFY(c.Commands().isEmpty()); // neither check talks to the meter
    }

    void refusalTexts()
    {
        // Both texts carry a carriage return inside the sentence, and only the rescale one ends
        // with a full stop.
        QCOMPARE(ServiceAccess::BackDoorRefusal(),
                 QStringLiteral("Password is not correct. Can not open\r Back Door! Try again"));
        QCOMPARE(ServiceAccess::RescaleRefusal(),
                 QStringLiteral("Password is not correct. Can not open\r Access to Rescale! Try again."));
    }
};

QTEST_MAIN(TestServiceAccess)
#include "tst_service_access.moc"
