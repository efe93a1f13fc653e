// The simulated meter's memory protocol, its configured memory, its flow and its faults.

#include "device/Units.h"
#include "sim/MeterModel.h"

#include <QTest>

#include <algorithm>
#include <cmath>

namespace {

const char Eoc = 0x1A;

QByteArray readCommand(int count, int address)
{
    return "M3002:" + QByteArray::number(count, 16).rightJustified(2, '0').toUpper()
           + QByteArray::number(address, 16).rightJustified(4, '0').toUpper() + "00" + Eoc;
}

// A write as the program sends it: the command, 0x1A, carriage return.
QByteArray writeCommand(const QByteArray &countAddressData)
{
    return "M3000:" + countAddressData + Eoc + '\r';
}

QByteArray answerTo(MeterModel &meter, const QByteArray &bytes)
{
    return MeterModel::Joined(meter.Feed(bytes));
}

} // namespace

class TestMeterModel : public QObject
{
    Q_OBJECT
private slots:
    void readAnswer_data();
    void readAnswer();
    void configBlockHoldsTheConfiguredMeter_data();
    void configBlockHoldsTheConfiguredMeter();
    void writeIsStoredAndNotAnswered();
    void framing();
    void flowLog_data();
    void flowLog();
    void flowMovesDisplayAndTotalizer();
    void totalizerResetAndStoredWrites();
    void faultSilence();
    void faultDelayAndChunks();
    void faultWrongReadback();
    void faultGarbage();
};

void TestMeterModel::readAnswer_data()
{
    QTest::addColumn<bool>("rs485");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("address");
    QTest::addColumn<QByteArray>("answer");
    QTest::newRow("RS-232 MaxFlow") << false << 4 << 0x0105 << QByteArray(":00000014\n");
    QTest::newRow("RS-232 unit") << false << 1 << 0x01E4 << QByteArray(":05\n");
    QTest::newRow("RS-232 user unit block") << false << 6 << 0x01E5 << QByteArray(":4741001E0501\n");
    QTest::newRow("RS-485 MaxFlow") << true << 4 << 0x0105 << QByteArray(":013000000014\n");
    QTest::newRow("RS-485 density") << true << 4 << 0x0170 << QByteArray(":0130000F3A70\n");
    QTest::newRow("wraps at the top of memory") << false << 2 << 0xFFFF << QByteArray(":0000\n");
}

void TestMeterModel::readAnswer()
{
    QFETCH(bool, rs485);
    QFETCH(int, count);
    QFETCH(int, address);
    QFETCH(QByteArray, answer);
    MeterModel meter;
    if (rs485) meter.SetInterface(MeterModel::Interface::RS485);
    const QList<MeterModel::Piece> pieces = meter.Feed(readCommand(count, address));
    QCOMPARE(pieces.size(), 1);
    QCOMPARE(pieces[0].delayMs, 0);
    QCOMPARE(pieces[0].bytes, answer);
}

void TestMeterModel::configBlockHoldsTheConfiguredMeter_data()
{
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<uint>("value");
    QTest::newRow("MeasureInterval") << 0x0100 << 1 << 15u;
    QTest::newRow("mAScale") << 0x0101 << 2 << 4000u;
    QTest::newRow("ResponseTime") << 0x0103 << 1 << 3u;
    QTest::newRow("EUTimeBase") << 0x0104 << 1 << 1u;
    QTest::newRow("MaxFlow") << 0x0105 << 4 << 20u;
    QTest::newRow("TotalMultiplierCode") << 0x0109 << 2 << 0u;
    QTest::newRow("MinFlow") << 0x010D << 4 << 1u;
    QTest::newRow("ScaleFactor") << 0x0118 << 4 << 100000u;
    QTest::newRow("AFCorrection") << 0x012D << 2 << 100u;
    QTest::newRow("BFCorrection") << 0x0130 << 2 << 100u;
    QTest::newRow("HighFreqCutoff") << 0x0134 << 2 << 2000u;
    QTest::newRow("DevicePassword") << 0x0138 << 2 << 123u;
    QTest::newRow("mAOffset") << 0x013A << 2 << 800u;
    QTest::newRow("TurbulenceWindow") << 0x014C << 1 << 10u;
    QTest::newRow("LowFreqCutoff") << 0x014D << 2 << 5u;
    QTest::newRow("DisplayPointCode") << 0x014F << 1 << 2u;
}

void TestMeterModel::configBlockHoldsTheConfiguredMeter()
{
    QFETCH(int, address);
    QFETCH(int, bytes);
    QFETCH(uint, value);
    MeterModel meter;
    const QByteArray answer = answerTo(meter, readCommand(0x50, 0x0100));
    QCOMPARE(answer.size(), 1 + 160 + 1);
    QVERIFY(answer.startsWith(':') && answer.endsWith('\n'));
    const QByteArray data = answer.mid(1, 160);
    QCOMPARE(data, data.toUpper());
    // The field at A starts at character 2 x (A - 0x0100) + 1, counting from 1.
    bool ok = false;
    QCOMPARE(data.mid(2 * (address - 0x0100), 2 * bytes).toUInt(&ok, 16), value);
    QVERIFY(ok);
}

void TestMeterModel::writeIsStoredAndNotAnswered()
{
    MeterModel meter;
    QVERIFY(!answerTo(meter, writeCommand("02013400012C")).contains(':'));
    QCOMPARE(answerTo(meter, readCommand(2, 0x0134)), QByteArray(":012C\n"));

    // Fewer data bytes than the count: only those are stored.
    meter.SetValue(0x0170, 4, 0x11223344);
    QVERIFY(answerTo(meter, writeCommand("04017000AABBCC")).isEmpty());
    QCOMPARE(answerTo(meter, readCommand(4, 0x0170)), QByteArray(":AABBCC44\n"));

    // More data bytes than the count: the count rules.
    QVERIFY(answerTo(meter, writeCommand("0101E9001E2F")).isEmpty());
    QCOMPARE(answerTo(meter, readCommand(2, 0x01E9)), QByteArray(":1E01\n"));

    // Lower-case data is stored as the bytes it names.
    answerTo(meter, writeCommand("0101E9002a"));
    QCOMPARE(meter.Byte(0x01E9), quint8(0x2A));
}

void TestMeterModel::framing()
{
    MeterModel meter;
    // Two commands in one burst, line ends between them, and one split over two feeds.
    QCOMPARE(answerTo(meter, "\r\n" + readCommand(1, 0x01E4) + "\r\n" + readCommand(1, 0x0100)),
             QByteArray(":05\n:0F\n"));
    const QByteArray split = readCommand(1, 0x01E9);
    QVERIFY(answerTo(meter, split.left(5)).isEmpty());
    QCOMPARE(answerTo(meter, split.mid(5)), QByteArray(":05\n"));

    // Unknown or malformed commands get no answer and do not disturb the next one.
    QVERIFY(answerTo(meter, QByteArray("M3005:0101E400") + Eoc).isEmpty());
    QVERIFY(answerTo(meter, QByteArray("M3002:0001E400") + Eoc).isEmpty());
    QVERIFY(answerTo(meter, QByteArray("M3002:0G01E400") + Eoc).isEmpty());
    QVERIFY(answerTo(meter, QByteArray("hello") + Eoc).isEmpty());
    QCOMPARE(answerTo(meter, readCommand(1, 0x01E4)), QByteArray(":05\n"));
    QCOMPARE(meter.CommandCount(), 8);
}

void TestMeterModel::flowLog_data()
{
    QTest::addColumn<quint32>("afCorrection");
    QTest::addColumn<quint32>("maxFlow");  // as stored: tenths in TenthsMode
    QTest::addColumn<double>("liveFlow");  // litres per second
    QTest::addColumn<int>("end");
    QTest::newRow("the meter as it starts") << 100u << 20u << -1.0 << 0x0400;
    QTest::newRow("a fixed flow, whole log") << 100u << 20u << 10.0 << 0x7FFF;
    QTest::newRow("TenthsMode") << 202u << 200u << 10.0 << 0x0400;
    QTest::newRow("a flow near full scale is cut at it") << 100u << 20u << 19.5 << 0x0400;
}

// Each logged sample, converted as the chart converts it, is a flow the meter could
// have measured: from zero (stopped) to its MaxFlow, around its live flow while it
// runs, with the stops and starts of a working day.
void TestMeterModel::flowLog()
{
    QFETCH(quint32, afCorrection);
    QFETCH(quint32, maxFlow);
    QFETCH(double, liveFlow);
    QFETCH(int, end);
    MeterModel meter;
    meter.SetValue(0x012D, 2, afCorrection);
    meter.SetValue(0x0105, 4, maxFlow);
    if (liveFlow >= 0) meter.SetFlowRate(liveFlow);
    const double flowNow = meter.FlowRate();
    meter.FillFlowLog(end);
    QCOMPARE(meter.Value(0x01FE, 2), quint32(end));

    const bool tenths = afCorrection == 202;
    const double maxLitres = tenths ? maxFlow / 10.0 : maxFlow;
    const Units::FlowLogHeader header{QString::number(maxFlow), QString::number(meter.Value(0x0118, 4)),
                                      QString::number(meter.Value(0x0170, 4))};
    const int litres = 7, perSecond = 0;
    int stopped = 0, starts = 0;
    double runningSum = 0;
    int running = 0;
    bool wasRunning = false;
    for (int address = MeterModel::FlowLogStart; address < end; address += 2) {
        const QString sample = QString::number(meter.Value(address, 2));
        const double flow = Units::ConvertEU(sample, litres, perSecond, header, tenths).toDouble();
        QVERIFY2(flow >= 0 && flow <= maxLitres, qPrintable(QStringLiteral("%1 L/s at %2").arg(flow).arg(address, 0, 16)));
        const bool runs = flow > 0;
        if (runs && !wasRunning) ++starts;
        wasRunning = runs;
        if (!runs) ++stopped;
        else {
            runningSum += flow;
            ++running;
        }
    }
    const int samples = (end - MeterModel::FlowLogStart) / 2;
    // Nights and pauses: at least a third of the time stopped, and more than one start a day.
    QVERIFY2(stopped > samples / 3 && running > samples / 3, qPrintable(QStringLiteral("%1 of %2 stopped").arg(stopped).arg(samples)));
    const int days = samples * int(meter.Byte(0x01E8)) / 1440;
    QVERIFY2(starts > days, qPrintable(QStringLiteral("%1 starts in %2 days").arg(starts).arg(days)));
    // While it runs, the log reads the live flow (within its swing, its morning peak
    // and the meter's one-hertz steps).
    const double hertzStep = maxLitres / (meter.Value(0x0118, 4) / 1000.0);
    const double mean = runningSum / running;
    const double expected = std::min(flowNow * 1.05, maxLitres);
    QVERIFY2(std::abs(mean - expected) < 0.15 * expected + hertzStep,
             qPrintable(QStringLiteral("mean %1 L/s, live flow %2").arg(mean).arg(flowNow)));
    if (end < 0x7EFE) {
        QCOMPARE(meter.Value(end, 2), 0xFFFFu);
        QCOMPARE(meter.Value(0x7EFE, 2), 0xFFFFu);
    }
}

namespace {

// The display reading as five digits d1..d5, most significant first.
QString displayDigits(const MeterModel &meter)
{
    QString digits;
    for (int byte : {9, 8, 5, 1, 0})
        digits += QString::number(meter.Byte(MeterModel::DisplayDigitsAddress + byte) & 0x0F);
    return digits;
}

// The totalizer as eight digits, most significant first.
QString totalDigits(const MeterModel &meter)
{
    QString digits;
    for (int i = 7; i >= 0; --i) digits += QString::number(meter.Byte(MeterModel::TotalDigitsAddress + i));
    return digits;
}

} // namespace

void TestMeterModel::flowMovesDisplayAndTotalizer()
{
    MeterModel meter;
    // The default flow moves on its own.
    const QString before = displayDigits(meter);
    meter.Advance(5000);
    QVERIFY(displayDigits(meter) != before);
    QVERIFY(meter.TotalLitres() > 0);

    // 2 L/s in litres per minute with two decimals: 120.00 -> digits 12000.
    meter.SetFlowRate(2.0);
    QCOMPARE(displayDigits(meter), QStringLiteral("12000"));
    const double start = meter.TotalLitres();
    meter.Advance(10000);
    QCOMPARE(meter.TotalLitres(), start + 20.0);
    QCOMPARE(totalDigits(meter).toLongLong(), qint64(meter.TotalLitres()));

    // The digits leave the parameters that share the display buffer alone.
    QCOMPARE(meter.Value(0x012D, 2), 100u);
    QCOMPARE(meter.Value(0x0130, 2), 100u);

    // In thousands once the multiplier says so; at zero flow the display reads 00000.
    meter.SetValue(0x0109, 2, 1);
    meter.SetFlowRate(0.0);
    meter.Advance(1000);
    QCOMPARE(totalDigits(meter), QStringLiteral("00000000"));
    QCOMPARE(displayDigits(meter), QStringLiteral("00000"));
}

void TestMeterModel::totalizerResetAndStoredWrites()
{
    MeterModel meter;
    meter.SetFlowRate(5.0);
    meter.Advance(60000);
    QCOMPARE(totalDigits(meter), QStringLiteral("00000300"));

    // A write into the display area is stored; the flow overwrites it as time passes.
    answerTo(meter, writeCommand("01012A0009"));
    QCOMPARE(meter.Byte(0x012A), quint8(0x09));
    meter.Advance(100);
    QCOMPARE(meter.Byte(0x012A), quint8(0x00));

    // Zeros into TotalizerRegister reset the totalizer; the register reads back zero.
    answerTo(meter, writeCommand("04015C0000000000"));
    QCOMPARE(totalDigits(meter), QStringLiteral("00000000"));
    QCOMPARE(answerTo(meter, readCommand(4, 0x015C)), QByteArray(":00000000\n"));
    meter.Advance(2000);
    QCOMPARE(totalDigits(meter), QStringLiteral("00000010"));
    QCOMPARE(answerTo(meter, readCommand(4, 0x015C)), QByteArray(":00000000\n"));
}

void TestMeterModel::faultSilence()
{
    MeterModel meter;
    meter.faults().silentAfter = 2;
    QCOMPARE(answerTo(meter, readCommand(1, 0x01E4)), QByteArray(":05\n"));
    answerTo(meter, writeCommand("0101E90007"));
    QVERIFY(answerTo(meter, readCommand(1, 0x01E4)).isEmpty());
    QVERIFY(answerTo(meter, readCommand(1, 0x01E9)).isEmpty());
    QCOMPARE(meter.Byte(0x01E9), quint8(0x07));
}

void TestMeterModel::faultDelayAndChunks()
{
    MeterModel meter;
    meter.faults().replyDelayMs = 700;
    meter.faults().chunkSize = 4;
    meter.faults().chunkGapMs = 30;
    const QList<MeterModel::Piece> pieces = meter.Feed(readCommand(4, 0x0105));
    const QList<MeterModel::Piece> expected{{700, ":000"}, {30, "0001"}, {30, "4\n"}};
    QCOMPARE(pieces, expected);
}

void TestMeterModel::faultWrongReadback()
{
    MeterModel meter;
    meter.faults().wrongReadback = true;
    // Only the read that follows a write is wrong, in one character.
    QCOMPARE(answerTo(meter, readCommand(2, 0x0134)), QByteArray(":07D0\n"));
    answerTo(meter, writeCommand("02013400012C"));
    QCOMPARE(answerTo(meter, readCommand(2, 0x0134)), QByteArray(":012D\n"));
    QCOMPARE(answerTo(meter, readCommand(2, 0x0134)), QByteArray(":012C\n"));
    answerTo(meter, writeCommand("020134000FFF"));
    QCOMPARE(answerTo(meter, readCommand(2, 0x0134)), QByteArray(":0FF0\n"));
}

void TestMeterModel::faultGarbage()
{
    MeterModel meter;
    meter.faults().garbage = true;
    const QByteArray answer = answerTo(meter, readCommand(0x50, 0x0100));
    QVERIFY(!answer.isEmpty());
    QVERIFY(!answer.contains(':'));
}

QTEST_GUILESS_MAIN(TestMeterModel)
#include "tst_meter_model.moc"
