// The link transport, reply wait and verified write over a real line to the
// simulated meter process.

#include "RealLine.h"
#include "ScriptedDialogs.h"
#include "SimulatedMeterProcess.h"
#include "program/AppState.h"
#include "program/StatusPanels.h"
#include "link/MeterStack.h"
#include "link/ReplyWait.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// One test body runs once per data row, each time with its own simulator process, port and meter
// stack. It opens the port, reads a block and a single byte, writes that byte through the verified
// write, reads it again and closes the port. Each QVERIFY or QCOMPARE that fails leaves the body
// at once, so later steps can rely on earlier ones.
class TestE2eLink : public QObject
{
    Q_OBJECT
private slots:
    void init() { ShortenIntervalsForRealLine(); }
    void readBlockAndWriteBack_data();
    void readBlockAndWriteBack();
};

void TestE2eLink::readBlockAndWriteBack_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("rs232");
    QTest::newRow("RS-232") << QStringList() << true;
    // The simulator's option and the flag given to SetInterfaceRS232 must describe the same
    // interface, so a new row has to set both.
    QTest::newRow("RS-485") << QStringList{QStringLiteral("--rs485")} << false;
}

void TestE2eLink::readBlockAndWriteBack()
{
    QFETCH(QStringList, options);
    QFETCH(bool, rs232);
    QTemporaryDir dir;
    SimulatedMeterProcess sim(QStringLiteral(KAVRIN_METER_SIM));
    QVERIFY2(sim.Start(dir.filePath(QStringLiteral("meter")), options), qPrintable(sim.ErrorText()));

    StatusPanels panels;
    ScriptedDialogs dialogs;
    auto port = PortOnLink(sim.LinkPath());
    AppState state;
    // Declared after the port, dialogs and state it is built on, so it is destroyed before them.
    MeterStack meter(*port, dialogs, state);
    LinkTransport &link = meter.Link();
    link.SetInterfaceRS232(rs232);
    QObject::connect(&link, &LinkTransport::PanelText, &panels, &StatusPanels::SetText);
    MemoryAccess &memory = meter.Memory();

    // The same click toggles the port: it opens here and closes at the end.
    link.mnuOpen_Click();
    QVERIFY2(port->PortOpen(), qPrintable(dialogs.Texts().join(u'|')));
    QCOMPARE(panels.Text(StatusPanel::Settings), QStringLiteral("Settings: ") + port->Settings());

    QString block;
    QString timeOutBefore;
    {
        ReplyWait wait(meter.Talk());
        QVERIFY(wait.PortReady());
        // A missing reply becomes an empty string, which the size check below then reports.
        block = wait.Read(memory.ReadCommand(QStringLiteral("50"), QStringLiteral("0100"))).value_or(QString());
        timeOutBefore = wait.Read(memory.ReadCommand(QStringLiteral("01"), QStringLiteral("01E9"))).value_or(QString());
    }
    // The count is hexadecimal: 0x50 is 80 bytes, at two digits each 160.
    QCOMPARE(block.size(), 160);
    QVERIFY2(QRegularExpression(QStringLiteral("^[0-9A-F]{160}$")).match(block).hasMatch(), qPrintable(block));
    QCOMPARE(block.mid(0, 2), QStringLiteral("0F"));   // MeasureInterval 15 at 0100
    QCOMPARE(block.mid(2, 4), QStringLiteral("0FA0")); // mAScale 4000 at 0101
    QCOMPARE(timeOutBefore.left(2), QStringLiteral("05")); // TimeOut as configured

    // 0x1E is 30, unlike the 05 just read, so an unchanged byte could not pass.
    QCOMPARE(memory.WriteRamData(QStringLiteral("01"), QStringLiteral("01E9"), QStringLiteral("1E")),
             QStringLiteral("1E"));
    {
        ReplyWait wait(meter.Talk());
        QCOMPARE(wait.Read(memory.ReadCommand(QStringLiteral("01"), QStringLiteral("01E9"))).value_or(QString()).left(2),
                 QStringLiteral("1E"));
    }
    QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.Texts().join(u'|')));

    link.mnuOpen_Click();
    QVERIFY(!port->PortOpen());
}

QTEST_GUILESS_MAIN(TestE2eLink)
#include "tst_e2e_link.moc"
