// The pure parts of kavrin-cli: the differences of diff, and the messages of one
// routine gathered into one line.

#include "cli/CliDialogs.h"
#include "cli/ConfigReport.h"
#include "sim/FakeSerialComponent.h"
#include "common/GuardedDialogs.h"
#include "link/Conversation.h"
#include "link/LinkTransport.h"

#include <QTemporaryFile>
#include <QTest>

#include <cstdio>
#include <unistd.h>

class TestCliParts : public QObject
{
    Q_OBJECT
private slots:
    void differencesByRecord()
    {
        QList<ConfigTableRecord> meter, file;
        for (int k = 0; k < ConfigTable::RecordCount; ++k) {
            meter.append({ConfigTable::NumberField(k), {}, {}, QStringLiteral("0A"), QStringLiteral("10")});
            if (k < 20) file.append(meter.last());
        }
        file[1].data = QStringLiteral("0B");
        file[1].value = QStringLiteral("11");
        const QList<ConfigReport::Difference> differences = ConfigReport::Differences(meter, file);
        // Record 1 and the six the file does not hold.
        QCOMPARE(differences.size(), 1 + 6);
        QCOMPARE(ConfigReport::DifferenceLine(differences.first()), QStringLiteral("MaxFlow: meter 10 (0A), file 11 (0B)"));
        QCOMPARE(differences.last().fileData, QString());
    }

    void maximumFlowInTenths()
    {
        QList<ConfigTableRecord> records(2);
        QCOMPARE(ConfigReport::Rows(records, false).at(1).unit, QStringLiteral("Liters/sec"));
        QCOMPARE(ConfigReport::Rows(records, true).at(1).unit, QStringLiteral("x 0.1 Liters/sec"));
    }

    void oneRoutineIsOneLine()
    {
        FakeSerialComponent port;
        QTemporaryFile out;
        QVERIFY(out.open());
        std::FILE *stream = fdopen(dup(out.handle()), "w");
        CliDialogs dialogs(stream);
        GuardedDialogs guarded(dialogs);
        LinkTransport link(port, guarded);
        Conversation conversation(link, guarded);
        dialogs.Follow(conversation);
        conversation.Run(Conversation::Origin::Operator, [&] {
            guarded.Inform(QStringLiteral("No connection!"));
            guarded.Inform(QStringLiteral("No connection!"));
            guarded.Inform(QStringLiteral("Communication ERROR. Transmission is terminated!\r Can not get device data!"));
            QCOMPARE(out.size(), 0); // nothing before the routine has ended
        });
        // A message outside a routine goes out at once; a confirmation answers No.
        QVERIFY(!guarded.Confirm(QStringLiteral("Do you want to?")));
        std::fclose(stream);
        QCOMPARE(dialogs.Shown(), 4);
        QVERIFY(out.seek(0));
        QCOMPARE(QString::fromLocal8Bit(out.readAll()),
                 QStringLiteral("kavrin-cli: No connection!; Communication ERROR. Transmission is terminated! Can not "
                                "get device data!\nkavrin-cli: Do you want to?\n"));
    }

    void anUnattendedProgramTellsARepeatOnce()
    {
        FakeSerialComponent port;
        QTemporaryFile out;
        QVERIFY(out.open());
        std::FILE *stream = fdopen(dup(out.handle()), "w");
        CliDialogs dialogs(stream, QStringLiteral("kavrin-gateway"));
        dialogs.TellRepeatsOnce();
        GuardedDialogs guarded(dialogs);
        LinkTransport link(port, guarded);
        Conversation conversation(link, guarded);
        dialogs.Follow(conversation);
        // Poll after poll, the same failure; then another; then the first again.
        for (const QString &text : {QStringLiteral("No connection!"), QStringLiteral("No connection!"),
                                    QStringLiteral("No connection!"), QStringLiteral("Device lost"),
                                    QStringLiteral("No connection!")})
            conversation.Run(Conversation::Origin::Operator, [&] { guarded.Inform(text); });
        std::fclose(stream);
        QVERIFY(out.seek(0));
        QCOMPARE(QString::fromLocal8Bit(out.readAll()),
                 QStringLiteral("kavrin-gateway: No connection!\nkavrin-gateway: Device lost\n"
                                "kavrin-gateway: No connection!\n"));
    }

    void aMessageStartsOnALineOfItsOwnAfterProgress()
    {
        QTemporaryFile out;
        QVERIFY(out.open());
        std::FILE *stream = fdopen(dup(out.handle()), "w");
        CliDialogs dialogs(stream);
        dialogs.ShowProgress(QStringLiteral("1 of 3 blocks"));
        dialogs.ShowProgress(QStringLiteral("2 of 3 blocks"));
        dialogs.Inform(QStringLiteral("Device lost"));
        dialogs.EndProgress(); // the message has ended the line already
        dialogs.ShowProgress(QStringLiteral("3 of 3 blocks"));
        dialogs.EndProgress();
        std::fclose(stream);
        QVERIFY(out.seek(0));
        QCOMPARE(QString::fromLocal8Bit(out.readAll()),
                 QStringLiteral("\rkavrin-cli: 1 of 3 blocks\rkavrin-cli: 2 of 3 blocks\nkavrin-cli: Device lost\n"
                                "\rkavrin-cli: 3 of 3 blocks\n"));
    }
};

QTEST_GUILESS_MAIN(TestCliParts)
#include "tst_cli_parts.moc"
