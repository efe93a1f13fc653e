// The flow log download over a real line: the serial component in front of the
// simulated meter as a process of its own, its log filled up to 0x0600, and the
// meter's process ended in the middle of a download.

#include "LinkFixture.h"
#include "SimulatedMeterProcess.h"
#include "device/DeviceConfig.h"
#include "flowlog/FlowLogDownload.h"
#include "flowlog/FlowLogTable.h"
#include "device/MeterCopy.h"
#include "link/MeterStack.h"
#include "link/QtSerialComponent.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {
struct RealLineDownload
{
    RealLineDownload()
    {
        ShortenIntervals();
        Timing::ReplyTimeoutMs = 1500;
        started = sim.Start(dir.filePath(QStringLiteral("meter")),
                            {QStringLiteral("--baud"), QStringLiteral("115200"), QStringLiteral("--flow-log"),
                             QStringLiteral("0600")});
        if (!started) return;
        (void)port.SetSettings(QStringLiteral("115200,N,8,1"));
        link.SetInterfaceRS232(true);
        link.mnuOpen_Click();
    }

    QTemporaryDir dir;
    SimulatedMeterProcess sim{QStringLiteral(KAVRIN_METER_SIM)};
    bool started = false;
    ScriptedDialogs dialogs;
    QtSerialComponent port{[this](int) { return sim.LinkPath(); }};
    MeterCopy copy;
    MeterStack meter{port, dialogs, copy};
    GuardedDialogs &guarded = meter.Dialogs();
    LinkTransport &link = meter.Link();
    Conversation &talk = meter.Talk();
    MemoryAccess &memory = meter.Memory();
    DeviceConfig device;
    FlowLogTable table;
    FlowLogDownload download{device, table, link, talk, memory, guarded};
};
} // namespace

class TestDownloadOverPty : public QObject
{
    Q_OBJECT

private slots:
    void theLogUpToTheEndAddress()
    {
        RealLineDownload d;
        QVERIFY2(d.started, qPrintable(d.sim.ErrorText()));
        QVERIFY2(d.port.PortOpen(), qPrintable(d.dialogs.Texts().join(u'|')));
        d.download.Read(0x0600);
        QCOMPARE(d.download.LastOutcome(), FlowLogDownload::Outcome::Complete);
        QVERIFY2(d.dialogs.messages.isEmpty(), qPrintable(d.dialogs.Texts().join(u'|')));
        QCOMPARE(int(d.table.FlowSampleCount), 5 * 127);
        // The words below 0x0600 hold samples, those from there on are erased.
        const int logged = (0x0600 - 0x0200) / 2;
        for (int n = 1; n <= logged; ++n) QVERIFY(d.table.Rows[n - 1].value != QStringLiteral("-1"));
        for (int n = logged + 1; n <= 5 * 127; ++n) QCOMPARE(d.table.Rows[n - 1].value, QStringLiteral("-1"));
    }

    void theMeterGoneMidwayKeepsTheBlocksRead()
    {
        RealLineDownload d;
        QVERIFY2(d.started, qPrintable(d.sim.ErrorText()));
        int reads = 0;
        QObject::connect(&d.link, &LinkTransport::TransmittedTextChanged, [&] {
            if (++reads == 3) d.sim.Kill();
        });
        d.download.Read(0x0600);
        QCOMPARE(d.download.LastOutcome(), FlowLogDownload::Outcome::PortGone);
        QCOMPARE(d.download.CurrentState(), FlowLogDownload::State::Idle);
        QCOMPARE(int(d.table.FlowSampleCount), 2 * 127);
        QCOMPARE(reads, 3); // nothing is sent after the loss
        QCOMPARE(d.dialogs.messages.size(), 1); // the loss, in the serial component's words
    }
};

QTEST_GUILESS_MAIN(TestDownloadOverPty)
#include "tst_download_over_pty.moc"
