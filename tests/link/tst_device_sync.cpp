// Synchronisation: the reads in order, their decoding into the configuration copy and
// the panels, and each failure with its message.

#include "LinkFixture.h"
#include "device/DeviceParameterMap.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
const QString NoConnection = QStringLiteral("No connection!");
const QString BlockMessage = QStringLiteral(
    "Communication ERROR. Transmission is terminated!\r Can not get device configuration data!");

// Cuts the written bytes at 0x1A, the character that ends each command. The text after the last
// 0x1A is empty, so empty parts are skipped. Marker commands sent by the link are counted too,
// which is why some totals below exceed the number of reads.
QList<QByteArray> Commands(const FakeSerialComponent &port)
{
    QList<QByteArray> commands;
    for (const QByteArray &part : port.Written().split('\x1A'))
        if (!part.isEmpty()) commands.append(part);
    return commands;
}
} // namespace

// Each test runs a whole synchronisation against the simulated meter, then checks the commands
// written, the dialogs raised and the decoded state. Faults are set on the meter model before or
// during the run.
class TestDeviceSync : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function, so each starts with the shortened time-outs.
    void init() { ShortenIntervals(); }

    void aFullSynchronisationReadsInOrderOneCommandAtATime()
    {
        LinkFixture f;
        f.Open();
        // The delay leaves a gap between command and reply in which an overlapping command would
        // show.
        f.port.Meter().faults().replyDelayMs = 15;
        int sent = 0, finished = 0;
        bool overlapped = false;
        // When a command goes out, every earlier one must have finished: at the third, sent is
        // still 2 and finished must be 2 as well.
        QObject::connect(&f.link, &LinkTransport::TransmittedTextChanged, [&] {
            if (sent++ != finished) overlapped = true;
        });
        QObject::connect(&f.link, &LinkTransport::ReadFinished, [&] { ++finished; });
        QSignalSpy progress(&f.sync, &DeviceSync::ProgressChanged);

        f.sync.SynchronizeDevice();

        // After the colon come the byte count (two hex digits), the address (four) and 00. The
        // first read takes 0x50 = 80 bytes from 0100, hence the 160 hex characters checked below.
        QCOMPARE(Commands(f.port), (QList<QByteArray>{"M3002:50010000", "M3002:0101E400", "M3002:04017000",
                                                       "M3002:02010900", "M3002:08017400", "M3002:04017C00",
                                                       "M3002:0601E500", "M3002:0201FE00"}));
        QVERIFY(!overlapped);
        QList<int> values;
        for (const auto &call : progress) values.append(call.at(0).toInt());
        QCOMPARE(values, (QList<int>{1, 5, 10, 15, 17, 20}));
        QVERIFY(f.dialogs.messages.isEmpty());
        QVERIFY(!f.state.SyncPending);
        QCOMPARE(f.state.ConfigBlockText.size(), 160);
        QCOMPARE(f.state.ConfigBlockCopy, f.state.ConfigBlockText);

        const DeviceConfig &d = f.state.Device;
        // Interval and maximum flow lie inside the block at 0100 to 014F; density, K factor and
        // log pointer lie outside it and come from their own reads.
        QCOMPARE(d.MeasureInterval, qint16(f.port.Meter().Value(0x0100, 1)));
        QCOMPARE(d.MaxFlow, qint32(f.port.Meter().Value(0x0105, 4)));
        QCOMPARE(d.FluidDensity, qint32(f.port.Meter().Value(0x0170, 4)));
        QCOMPARE(d.UserKFactor, qint32(f.port.Meter().Value(0x017C, 4)));
        QCOMPARE(d.DataLogPointer, qint32(f.port.Meter().Value(0x01FE, 2)));
        QCOMPARE(f.state.EngUnitCodeHex, QStringLiteral("05"));
        QCOMPARE(f.state.UnitLabel, f.state.EngUnitName + f.state.TimeBaseName);
        QCOMPARE(f.panels.Text(StatusPanel::EngUnit), QStringLiteral("Enginnering Unit: ") + f.state.UnitLabel);
    }

    void theSinglesDecodeAsTheMeterHoldsThem()
    {
        // The port is left closed here, so the synchronisation has to open it itself.
        LinkFixture f;
        MeterModel &meter = f.port.Meter();
        meter.SetValue(0x0100, 1, 0x0F);
        meter.SetValue(0x012D, 2, 202);
        meter.SetValue(0x0105, 4, 12345);
        // One digit per byte, lowest first: 05 04 03 02 00 00 00 00 reads backwards as 00002345.
        meter.SetBytes(0x0174, QByteArray::fromHex("0504030200000000"));
        // Six bytes hold four fields: 47 41 00 is the text GA with its NUL, 1E is 30, 05 is 5 and
        // 83 the flags.
        meter.SetBytes(0x01E5, QByteArray::fromHex("4741001E0583"));
        f.sync.SynchronizeDevice();

        QCOMPARE(f.panels.Text(StatusPanel::SampleTime), QStringLiteral("Sample time: 15 x 20 ms"));
        QVERIFY(TenthsMode(f.state.Device));
        // In tenths mode the raw 12345 is shown with one decimal, as 1234.5.
        QCOMPARE(f.panels.Text(StatusPanel::MaxFlow), QStringLiteral("Max Flow: 1234.5 L/s"));
        QCOMPARE(f.state.Device.TotalText, QStringLiteral("00002345"));
        // The explicit length 3 keeps the trailing NUL in the expected string.
        QCOMPARE(f.state.Device.UserEUString, QString::fromLatin1("GA\0", 3));
        QCOMPARE(f.state.Device.LogInterval, 30);
        QCOMPARE(f.state.Device.TimeOut, 5);
        QCOMPARE(f.state.Device.OutputFlags, 0x83);
        QCOMPARE(f.state.UserEUBlockHex, QStringLiteral("4741001E0583"));
    }

    void theBlockReadIsRetriedOnce()
    {
        LinkFixture f;
        f.Open();
        f.port.Meter().faults().silentAfter = 0;
        // The meter answers again from the moment the first failure is shown, so only the first
        // block read is lost.
        f.dialogs.onAsk = [&](const OperatorDialogs::Message &m) {
            if (m.text == NoConnection) f.port.Meter().faults().silentAfter = -1;
        };
        f.sync.SynchronizeDevice();
        QCOMPARE(f.dialogs.Texts(), QStringList{NoConnection});
        // The block twice (the second behind the marker that shows the line in step
        // after the failure), then every single read.
        QCOMPARE(Commands(f.port).size(), 10);
        QVERIFY(!f.state.ConfigBlockText.isEmpty());
    }

    void bothBlockReadsFailingEndsTheSynchronisation()
    {
        LinkFixture f;
        f.Open();
        // Marker values show what a failed run touches: the copy is emptied, the text stays.
        f.state.ConfigBlockText = QStringLiteral("earlier");
        f.state.ConfigBlockCopy = QStringLiteral("earlier");
        f.port.Meter().faults().silentAfter = 0;
        QSignalSpy shown(&f.sync, &DeviceSync::ProgressShown);
        f.sync.SynchronizeDevice();
        QCOMPARE(f.dialogs.Texts(), (QStringList{NoConnection, NoConnection, BlockMessage}));
        // The first block command and then only the marker: with the marker unanswered, the second
        // block read never leaves, and no single read follows.
        QCOMPARE(Commands(f.port).size(), 2);
        QCOMPARE(f.state.ConfigBlockCopy, QString());
        QCOMPARE(f.state.ConfigBlockText, QStringLiteral("earlier"));
        QVERIFY(!f.state.SyncPending);
        // The progress display must be hidden on the failure path too.
        QCOMPARE(shown.last().at(0).toBool(), false);
    }

    void aFailedSingleReadKeepsItsValueAndTheRestGoesOn()
    {
        LinkFixture f;
        f.Open();
        // A value put in beforehand, so that a failed read overwriting it would show.
        f.state.Device.FluidDensity = 4242;
        // The density read (the third command) finds the meter silent once.
        f.port.Meter().faults().silentAfter = 2;
        f.dialogs.onAsk = [&](const OperatorDialogs::Message &m) {
            if (m.text == NoConnection) f.port.Meter().faults().silentAfter = -1;
        };
        f.sync.SynchronizeDevice();
        // A single read is not tried again: one time-out, then the message naming the value.
        QCOMPARE(f.dialogs.Texts(),
                 (QStringList{NoConnection, QStringLiteral("Communication ERROR. Can not get\r device density!")}));
        QCOMPARE(f.state.Device.FluidDensity, 4242);
        // Only the number survives the failure; its hex text is blank.
        QCOMPARE(f.state.FluidDensityHex, QString());
        QCOMPARE(Commands(f.port).size(), 9); // one marker after the failed read
        // The total is read after the density, so having it proves the run went on.
        QVERIFY(!f.state.Device.TotalText.isEmpty());
    }

    // What synchronisation alone answers of the copy: read since the port opened
    // (ConfigKnown), read at least once (ConfigEverRead), read by the last
    // synchronisation that reached the meter (ConfigLastRead). Each step below tells
    // them apart in its own way.
    void whatIsKnownOfTheConfiguration()
    {
        LinkFixture f;
        const auto answers = [&] {
            return QList<bool>{f.sync.ConfigKnown(), f.sync.ConfigEverRead(), f.sync.ConfigLastRead()};
        };
        QCOMPARE(answers(), (QList<bool>{false, false, false}));
        f.Open();
        f.port.Meter().faults().silentAfter = 0;
        f.sync.SynchronizeDevice();
        QCOMPARE(answers(), (QList<bool>{false, false, false})); // never read
        f.port.Meter().faults().silentAfter = -1;
        f.sync.SynchronizeDevice();
        QCOMPARE(answers(), (QList<bool>{true, true, true}));
        // The limit counts commands since the fixture began, so setting it to the current count
        // silences the very next one.
        f.port.Meter().faults().silentAfter = f.port.Meter().CommandCount();
        f.sync.SynchronizeDevice();
        QCOMPARE(answers(), (QList<bool>{false, true, false})); // could not read it again
        f.port.Meter().faults().silentAfter = -1;
        f.sync.SynchronizeDevice();
        QCOMPARE(answers(), (QList<bool>{true, true, true}));
        f.link.mnuOpen_Click(); // closes the port
        QCOMPARE(answers(), (QList<bool>{false, true, true})); // the port went: another meter may follow
        f.link.mnuOpen_Click(); // opens it again
        // Reopening alone does not make the configuration known again; that takes another
        // synchronisation.
        QCOMPARE(answers(), (QList<bool>{false, true, true}));
        f.sync.SynchronizeDevice();
        QCOMPARE(answers(), (QList<bool>{true, true, true}));
    }

    void garbageOrShortRepliesNeverCrash()
    {
        LinkFixture f;
        f.Open();
        f.port.Meter().faults().garbage = true;
        f.sync.SynchronizeDevice(); // garbage has no colon: every read times out
        QVERIFY(f.dialogs.Texts().contains(BlockMessage));

        // A reply that completes with characters that are not hexadecimal.
        LinkFixture g;
        g.Open();
        // The silent meter leaves the read open, so the injected line becomes its reply.
        g.port.Meter().faults().silentAfter = 0;
        g.link.SendCommand(QStringLiteral("M3002:0101E400"));
        // ZZ has the two characters a one-byte read expects, so its length gives no ground to
        // refuse it.
        g.port.InjectText(QByteArrayLiteral(":ZZ\n"));
        QTRY_COMPARE(g.link.CurrentState(), LinkTransport::State::Idle);
        // Only the first byte of the block is present: 0F still decodes to 15, and the fields past
        // the end must not be read out of bounds.
        g.state.ConfigBlockText = QStringLiteral("0F");
        g.sync.ParseConfigBlock(); // a block far too short
        QCOMPARE(g.state.Device.MeasureInterval, 15);
    }
};

QTEST_GUILESS_MAIN(TestDeviceSync)
#include "tst_device_sync.moc"
