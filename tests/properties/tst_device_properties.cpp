// The Device Properties form against the in-process simulated meter: what it shows,
// what each commit writes, and what it shows when the meter does not confirm.

#include "PropertiesFixture.h"
#include "device/Units.h"
#include "properties/EntryRules.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

// Checks how edits in the form turn into commands for a simulated meter, and what the form shows
// afterwards. Apart from showValues, the tests prepare the meter's memory, let the fixture read it
// into the device state and show it, then type, select or press OK and compare the commands, the
// meter's bytes, the device state and the messages. The confirmed values tie this together: an
// edit equal to them sends nothing, a write that reads back correctly updates them, and a failed
// one returns the box to them. The macro lets Param be stored in a QVariant, as the data columns
// require.
Q_DECLARE_METATYPE(Param)

namespace {

using DeviceEncoding::OutputFlag;
using Edits = QList<QPair<Param, QString>>;

// Builds the full message from a field's range text through the same function the form's rules
// use, so the tests compare whole messages without repeating the common wording.
QString Range(const char *rangeText)
{
    return EntryRules::RangeMessage(QLatin1String(rangeText));
}

// A commit the silent meter leaves unanswered produces this message and the next one, once each.
const QString NoConnection = QStringLiteral("No connection!");
const QString NotVerified = QStringLiteral("Communication ERROR. Can not verify\r data in RAM");

} // namespace

class TestDeviceProperties : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this before each test function and each data row, so the waits are short even
    // where the meter stays silent.
    void init() { ShortenIntervals(); }

    void showValues();
    void everyEditableField_data();
    void everyEditableField();
    void commitRules_data();
    void commitRules();
    void copyNotConfirmed();
    void tenthsMode();
    void untouchedBoxesCommitNothing_data();
    void untouchedBoxesCommitNothing();
    void listsWriteTheirIndex();
    void outputFlagOptions();
    void okCommitsInOrderAndCloses();
    void commitOutcomeLine();
    void meterSilentDuringOk();
    void actionsDuringAWriteAreIgnored();
    void totalizerResetRefusals_data();
    void totalizerResetRefusals();
    void totalizerResetWrites();
};

// Fills the device state by hand, without a meter, and checks the text, index or option the form
// derives from it. Each case changes the state, and its check looks only at what that change
// affects; the loop then checks what holds for all cases.
void TestDeviceProperties::showValues()
{
    struct Case
    {
        const char *name;
        std::function<void(MeterCopy &)> set;
        std::function<void(const DeviceProperties &)> check;
    };
    // The pointer cases fix the hexadecimal form: 0x0050 shows as "050", but 0x0200 and 0x1234
    // show with four digits.
    const QList<Case> cases = {
        {"flags 02", [](MeterCopy &m) { m.Device.OutputFlags = 0x02; },
         [](const DeviceProperties &p) {
             // The two options are single bits of one byte: 0x02 is ErrorMessagesOff and 0x01 is
             // PulseFromMInterval. Each case sets one and checks that the other stays off.
             QVERIFY(p.Option(OutputFlag::ErrorMessagesOff));
             QVERIFY(!p.Option(OutputFlag::PulseFromMInterval));
         }},
        {"flags 01", [](MeterCopy &m) { m.Device.OutputFlags = 0x01; },
         [](const DeviceProperties &p) {
             QVERIFY(!p.Option(OutputFlag::ErrorMessagesOff));
             QVERIFY(p.Option(OutputFlag::PulseFromMInterval));
         }},
        {"flags F0", [](MeterCopy &m) { m.Device.OutputFlags = 0xF0; },
         [](const DeviceProperties &p) {
             // The upper four bits belong to neither option, so setting them must not switch one
             // on.
             QVERIFY(!p.Option(OutputFlag::ErrorMessagesOff));
             QVERIFY(!p.Option(OutputFlag::PulseFromMInterval));
         }},
        {"pointer 0050", [](MeterCopy &m) { m.Device.DataLogPointer = 0x0050; },
         [](const DeviceProperties &p) { QCOMPARE(p.Text(Param::DataLogPointer), QStringLiteral("050")); }},
        {"pointer 1234", [](MeterCopy &m) { m.Device.DataLogPointer = 0x1234; },
         [](const DeviceProperties &p) { QCOMPARE(p.Text(Param::DataLogPointer), QStringLiteral("1234")); }},
        {"pointer 0200", [](MeterCopy &m) { m.Device.DataLogPointer = 0x0200; },
         [](const DeviceProperties &p) { QCOMPARE(p.Text(Param::DataLogPointer), QStringLiteral("0200")); }},
        {"thousands of GAL",
         [](MeterCopy &m) {
             // Multiplier code 1 adds " K " in front of the unit in the caption. The total's own
             // text is shown unchanged, leading zeros included.
             m.Device.TotalMultiplierCode = 1;
             m.EngUnitName = QStringLiteral("GAL");
             m.Device.TotalText = QStringLiteral("00002345");
         },
         [](const DeviceProperties &p) {
             QCOMPARE(p.TotalCaption(), QStringLiteral(" K  GAL"));
             QCOMPARE(p.Total(), QStringLiteral("00002345"));
         }},
        {"unknown multiplier", [](MeterCopy &m) { m.Device.TotalMultiplierCode = 7; },
         [](const DeviceProperties &p) { QCOMPARE(p.TotalCaption(), QStringLiteral("%FS")); }},
        {"tenths 12345",
         [](MeterCopy &m) {
             // AF Correction 202 puts Maximum Flow in tenths: the stored 12345 shows as 1234.5.
             m.Device.AFCorrection = 202;
             m.Device.MaxFlow = 12345;
         },
         [](const DeviceProperties &p) {
             QCOMPARE(p.Text(Param::MaxFlow), QStringLiteral("1234.5"));
             // The largest tenths entry, 5000000.0, has nine characters; the largest whole one,
             // 5000000, has seven.
             QCOMPARE(p.MaxLength(Param::MaxFlow), 9);
         }},
        {"tenths 50",
         [](MeterCopy &m) {
             // A whole number of tenths keeps its decimal: 50 shows as "5.0", not as "5".
             m.Device.AFCorrection = 202;
             m.Device.MaxFlow = 50;
         },
         [](const DeviceProperties &p) { QCOMPARE(p.Text(Param::MaxFlow), QStringLiteral("5.0")); }},
        {"AF 201 is whole litres",
         [](MeterCopy &m) {
             // One below 202, to show that only the exact value switches the mode: the same 50 now
             // stays "50".
             m.Device.AFCorrection = 201;
             m.Device.MaxFlow = 50;
         },
         [](const DeviceProperties &p) {
             QCOMPARE(p.Text(Param::MaxFlow), QStringLiteral("50"));
             QCOMPARE(p.MaxLength(Param::MaxFlow), 7);
         }},
        {"user unit up to its zero", [](MeterCopy &m) { m.Device.UserEUString = QString::fromLatin1("GA\0", 3); },
         [](const DeviceProperties &p) { QCOMPARE(p.Text(Param::UserEUString), QStringLiteral("GA")); }},
        {"unit code beyond the list", [](MeterCopy &m) { m.Device.EngUnitCode = 9; },
         [](const DeviceProperties &p) { QCOMPARE(p.Index(Param::EngUnitCode), 9); }},
    };
    for (const Case &c : cases) {
        LinkFixture f; // port closed: nothing can go on the wire
        // These values are set before the case's own change and checked again after it, so a case
        // that disturbs unrelated boxes is noticed.
        f.state.Device.MeasureInterval = 15;
        f.state.Device.TimeOut = 12;
        f.state.EngUnitName = QStringLiteral("LTR");
        // The state has to be complete before ShowValues, which derives the box texts and lengths
        // from it.
        c.set(f.state);
        ConfirmedValues confirmed;
        DeviceProperties editor(f.state, confirmed, f.memory, f.guarded, [] { return QString(); });
        editor.ShowValues();
        c.check(editor);
        // A failed check inside the lambda returns from the lambda only. Without this line the
        // loop would go on, and the output would not tell which case failed.
        if (QTest::currentTestFailed()) qFatal("case %s", c.name);
        QCOMPARE(editor.Text(Param::MeasureInterval), QStringLiteral("15"));
        QCOMPARE(editor.Text(Param::TimeOut), QStringLiteral("12"));
        // Showing a value also records it as confirmed. Later commits compare with that record, so
        // box and record must agree for each field from the start.
        for (Param id : DeviceProperties::TextFields()) QCOMPARE(confirmed.Text(id), editor.Text(id));
        for (Param id : DeviceProperties::ListFields()) QCOMPARE(confirmed.Index(id), editor.Index(id));
        for (OutputFlag flag : {OutputFlag::PulseFromMInterval, OutputFlag::ErrorMessagesOff})
            QCOMPARE(confirmed.Option(flag), editor.Option(flag));
        QCOMPARE(f.port.OpenAttempts(), 0);
        QVERIFY(f.port.Written().isEmpty());
        QVERIFY(f.dialogs.messages.isEmpty());
    }
}

// Each editable box: a value in range goes to its own address with its own count and
// encoding and is recorded once the meter confirms it; a value out of range shows
// that field's range text and writes nothing; a write the meter does not confirm
// puts the confirmed text back.
void TestDeviceProperties::everyEditableField_data()
{
    // Address, count and data are hexadecimal text as sent on the wire. The count is the number of
    // data bytes, so the data has twice as many digits: count 04 goes with 0000012C.
    QTest::addColumn<Param>("param");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("copyAddress"); // written right after, same data
    QTest::addColumn<QString>("outOfRange");
    QTest::addColumn<QString>("rangeText");

    // The simulated meter's configuration: MaxFlow 20, HighFreqCutoff 2000, ...
    QTest::newRow("MeasureInterval") << Param::MeasureInterval << "20" << "0100" << "01" << "14" << "0030" << "256" << " permissible range [1-255]";
    // 300 is 12C in hexadecimal, filled up to four bytes. The refused value is one above the upper
    // limit.
    QTest::newRow("MaxFlow") << Param::MaxFlow << "300" << "0105" << "04" << "0000012C" << "" << "5000001" << " permissible range [1-5000000]";
    // 20 lies inside the range the message names, but the simulated meter's Maximum Flow is 20 and
    // Minimum Flow must stay below it. The message is the usual range text even so.
    QTest::newRow("MinFlow") << Param::MinFlow << "7" << "010D" << "04" << "00000007" << "" << "20" << " permissible range [0-999999]";
    QTest::newRow("HighFreqCutoff") << Param::HighFreqCutoff << "2500" << "0134" << "02" << "09C4" << "" << "0" << " permissible range [1-9999]";
    // Refused for the same kind of reason: 2000 equals the High cutoff, although 9999 is the limit
    // in the text.
    QTest::newRow("LowFreqCutoff") << Param::LowFreqCutoff << "12" << "014D" << "02" << "000C" << "" << "2000" << " permissible range [0-9999]";
    QTest::newRow("ScaleFactor") << Param::ScaleFactor << "123456" << "0118" << "04" << "0001E240" << "" << "999999001" << " permissible range [1-999999000]";
    QTest::newRow("ResponseTime") << Param::ResponseTime << "7" << "0103" << "01" << "07" << "" << "11" << " permissible range [0-10]";
    QTest::newRow("TurbulenceWindow") << Param::TurbulenceWindow << "25" << "014C" << "01" << "19" << "" << "101" << " permissible range [0-100]";
    QTest::newRow("FluidDensity") << Param::FluidDensity << "1000000" << "0170" << "04" << "000F4240" << "" << "0" << " permissible range [1-9999999]";
    // The box holds two characters: an empty box is what cannot be committed.
    QTest::newRow("TimeOut") << Param::TimeOut << "30" << "01E9" << "01" << "1E" << "" << "" << " permissible range [0-255]";
    QTest::newRow("DevicePassword") << Param::DevicePassword << "456" << "0138" << "02" << "01C8" << "" << "0" << " permissible range [1-999]";
    QTest::newRow("mAOffset") << Param::mAOffset << "1000" << "013A" << "02" << "03E8" << "" << "4096" << " permissible range [0-4095]";
    QTest::newRow("mAScale") << Param::mAScale << "3000" << "0101" << "02" << "0BB8" << "" << "4096" << " permissible range [0-4095]";
    // Two characters are sent with a closing zero byte: K, G and 00 give 4B4700. There is no range
    // text, so the out-of-range part is skipped for this row.
    QTest::newRow("UserEUString") << Param::UserEUString << "KG" << "01E5" << "03" << "4B4700" << "" << "" << "";
    QTest::newRow("UserKFactor") << Param::UserKFactor << "2500" << "017C" << "04" << "000009C4" << "" << "0" << " permissible range [1-999999000]";
    // Like the measurement interval, this one has a second address that receives the same byte
    // after the first write.
    QTest::newRow("LogInterval") << Param::LogInterval << "15" << "01E8" << "01" << "0F" << "0008" << "0" << " permissible range [1-255]";
    // The box holds hexadecimal, so the typed digits are the data as they stand; 8000 is one above
    // 7FFF.
    QTest::newRow("DataLogPointer") << Param::DataLogPointer << "0A00" << "01FE" << "02" << "0A00" << "" << "8000" << " permissible range [200h-7FFFh]";
    QTest::newRow("Correction1Pct") << Param::Correction1Pct << "5" << "010C" << "01" << "05" << "" << "101" << " permissible range [0-100]";
    QTest::newRow("Correction2Pct") << Param::Correction2Pct << "6" << "0111" << "01" << "06" << "" << "101" << " permissible range [0-100]";
    QTest::newRow("Correction3Pct") << Param::Correction3Pct << "7" << "0116" << "01" << "07" << "" << "101" << " permissible range [0-100]";
    QTest::newRow("AFCorrection") << Param::AFCorrection << "150" << "012D" << "02" << "0096" << "" << "10000" << " permissible range [0-9999]";
    QTest::newRow("BFCorrection") << Param::BFCorrection << "99" << "0130" << "02" << "0063" << "" << "10000" << " permissible range [0-9999]";
}

// Goes through a confirmed write, a refused value and a write that reads back wrong. Each part has
// its own fixture, so the meter and the confirmed values start afresh and no fault setting carries
// over.
void TestDeviceProperties::everyEditableField()
{
    QFETCH(Param, param);
    QFETCH(QString, text);
    QFETCH(QString, address);
    QFETCH(QString, count);
    QFETCH(QString, data);
    QFETCH(QString, copyAddress);
    QFETCH(QString, outOfRange);
    QFETCH(QString, rangeText);
    const int bytes = count.toInt(nullptr, 16);
    const QByteArray dataBytes = QByteArray::fromHex(data.toLatin1());

    {
        PropertiesFixture p;
        p.Enter(param, text);
        // A field with a copy address sends four commands: write and read-back at its own address,
        // then the same pair at the copy.
        QStringList expected = WriteAndVerify(count, address, data);
        if (!copyAddress.isEmpty()) expected += WriteAndVerify(QStringLiteral("01"), copyAddress, data);
        QCOMPARE(p.Commands(), expected);
        // Looks into the meter's memory as well, so that a command that is well formed but not
        // carried out would fail here.
        QCOMPARE(p.f.port.Meter().Bytes(address.toInt(nullptr, 16), bytes), dataBytes);
        QVERIFY2(p.f.dialogs.messages.isEmpty(), qPrintable(p.f.dialogs.Texts().join(u'|')));
        QCOMPARE(p.confirmed.Text(param), text);
        QCOMPARE(p.editor.Text(param), text);
        // The user unit is text and is compared as such; the other fields are compared as the
        // number their hexadecimal data stands for.
        if (param == Param::UserEUString) QCOMPARE(p.Config().UserEUString, text);
        else QCOMPARE(DeviceParameterMap::Value(p.Config(), param), static_cast<qint32>(data.toLongLong(nullptr, 16)));

        // The same value again: the meter holds it already.
        p.Clear();
        // Enter without a new edit: the text equals the confirmed one, so not even a read-back is
        // sent.
        p.editor.Enter(param);
        QVERIFY(p.Commands().isEmpty());
    }
    if (!rangeText.isEmpty()) {
        PropertiesFixture p;
        // Taken by value, because Config() returns a reference to the live state, which would
        // change together with what it is compared with.
        const DeviceConfig before = p.Config();
        p.Enter(param, outOfRange);
        QCOMPARE(p.f.dialogs.Texts(), QStringList{EntryRules::RangeMessage(rangeText)});
        QVERIFY(p.Commands().isEmpty());
        QCOMPARE(p.editor.Text(param), outOfRange); // kept as typed
        QCOMPARE(DeviceParameterMap::Value(p.Config(), param), DeviceParameterMap::Value(before, param));
    }
    {
        PropertiesFixture p;
        const QString confirmedText = p.confirmed.Text(param);
        const DeviceConfig before = p.Config();
        // Created after the fixture has shown the values, so it counts only what the form shows
        // from here on: the one return to the confirmed text.
        QSignalSpy shown(&p.editor, &DeviceProperties::TextShown);
        // The meter still answers, but the data read back differs from the data written, so the
        // failure is found by comparison and not by a timeout.
        p.f.port.Meter().faults().wrongReadback = true;
        p.Enter(param, text);
        QCOMPARE(p.Commands().mid(0, 2), WriteAndVerify(count, address, data));
        QCOMPARE(p.Commands().size(), 2); // no copy after a write not confirmed
        QCOMPARE(p.f.dialogs.messages.size(), 1);
        // Only the beginning is compared, since the data received follows it.
        QVERIFY(p.f.dialogs.messages.first().text.startsWith(QStringLiteral("Verify data is failed!\r data recieved: ")));
        QCOMPARE(p.editor.Text(param), confirmedText);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().at(1).toString(), confirmedText);
        QCOMPARE(p.confirmed.Text(param), confirmedText);
        QCOMPARE(DeviceParameterMap::Value(p.Config(), param), DeviceParameterMap::Value(before, param));
        QCOMPARE(p.Config().UserEUString, before.UserEUString);
    }
}

void TestDeviceProperties::commitRules_data()
{
    QTest::addColumn<int>("timeOut");      // the meter's TimeOut before the opening
    QTest::addColumn<int>("pointer");      // the meter's DataLogPointer
    QTest::addColumn<Edits>("edits");      // typed without Enter first
    QTest::addColumn<Param>("param");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("data");     // the data written; empty: nothing written
    QTest::addColumn<QString>("message");  // the one message shown; empty: none
    QTest::addColumn<int>("beeps");

    const Param P = Param::DataLogPointer;
    const QString none;
    // The typed text equals the confirmed value 12, so Enter sends nothing and shows nothing.
    QTest::newRow("1 2 Enter while 12 is confirmed") << 12 << 0x400 << Edits{} << Param::TimeOut << "12" << none << none << 0;
    QTest::newRow("pasted text") << 5 << 0x400 << Edits{} << Param::TimeOut << "3x" << none << Range(" permissible range [0-255]") << 0;
    // An empty box is refused with the range text; it is not taken as 0, which the next row shows
    // to be a valid entry.
    QTest::newRow("cleared Minimum Flow") << 5 << 0x400 << Edits{} << Param::MinFlow << "" << none << Range(" permissible range [0-999999]") << 0;
    QTest::newRow("Minimum Flow 0") << 5 << 0x400 << Edits{} << Param::MinFlow << "0" << "00000000" << none << 0;
    // The limit is the text in the Maximum Flow box, not the confirmed value: 30 is above the
    // meter's 20 but below the typed 50, so it is written.
    QTest::newRow("below the typed Maximum Flow") << 5 << 0x400 << Edits{{Param::MaxFlow, "50"}} << Param::MinFlow << "30" << "0000001E" << none << 0;
    // Minimum Flow must be strictly below Maximum Flow; 30 against 30 is refused.
    QTest::newRow("not below the typed Maximum Flow") << 5 << 0x400 << Edits{{Param::MaxFlow, "30"}} << Param::MinFlow << "30" << none << Range(" permissible range [0-999999]") << 0;
    // The cutoffs follow the same rule: 40 is refused against the typed 40, though the meter's own
    // High cutoff is 2000.
    QTest::newRow("Low cutoff equal to High box") << 5 << 0x400 << Edits{{Param::HighFreqCutoff, "40"}} << Param::LowFreqCutoff << "40" << none << Range(" permissible range [0-9999]") << 0;
    // One below the lower limit 200h; the next two rows write the limits 0200 and 7FFF themselves.
    QTest::newRow("pointer 01FF") << 5 << 0x400 << Edits{} << P << "01FF" << none << Range(" permissible range [200h-7FFFh]") << 0;
    QTest::newRow("pointer 0200") << 5 << 0x400 << Edits{} << P << "0200" << "0200" << none << 0;
    QTest::newRow("pointer 7FFF") << 5 << 0x400 << Edits{} << P << "7FFF" << "7FFF" << none << 0;
    // The pointer may also move back to a lower address than the meter holds.
    QTest::newRow("pointer 0A00 while 0B00") << 5 << 0xB00 << Edits{} << P << "0A00" << "0A00" << none << 0;
    // 200h would be in range, but Enter wants four digits and only beeps. OK treats a short
    // pointer differently: it pads it first.
    QTest::newRow("pointer of three characters beeps") << 5 << 0x400 << Edits{} << P << "200" << none << none << 1;
    // Lower-case digits are refused, not converted, although 0A00 would be accepted.
    QTest::newRow("pointer pasted lower case") << 5 << 0x400 << Edits{} << P << "0a00" << none << Range(" permissible range [200h-7FFFh]") << 0;
    // Case counts for the user unit: "gA" differs from the confirmed "GA" and is written as 67 41
    // 00.
    QTest::newRow("user unit gA while GA") << 5 << 0x400 << Edits{} << Param::UserEUString << "gA" << "674100" << none << 0;
    // Too short to commit, and ignored without a beep or a message.
    QTest::newRow("user unit of one character") << 5 << 0x400 << Edits{} << Param::UserEUString << "G" << none << none << 0;
    // The first character has no 8-bit code, so it cannot be sent as one byte; the form beeps and
    // sends nothing.
    QTest::newRow("user unit beyond 8 bits") << 5 << 0x400 << Edits{} << Param::UserEUString << QString::fromUtf8("\u0416A") << none << none << 1;
}

void TestDeviceProperties::commitRules()
{
    QFETCH(int, timeOut);
    QFETCH(int, pointer);
    QFETCH(Edits, edits);
    QFETCH(Param, param);
    QFETCH(QString, text);
    QFETCH(QString, data);
    QFETCH(QString, message);
    QFETCH(int, beeps);

    // The fixture runs this before it synchronises, so these values reach the form as shown and
    // confirmed ones.
    PropertiesFixture p([&](MeterModel &meter) {
        meter.SetValue(0x01E9, 1, timeOut);
        meter.SetValue(0x01FE, 2, pointer);
    });
    // These boxes are typed into but not committed, which makes them count for the limits without
    // adding commands to the wire.
    for (const auto &edit : std::as_const(edits)) p.editor.Edit(edit.first, edit.second);
    p.Enter(param, text);

    const QStringList commands = p.Commands();
    if (data.isEmpty()) {
        QVERIFY2(commands.isEmpty(), qPrintable(commands.join(u'|')));
    } else {
        QCOMPARE(commands.size(), 2);
        // On the wire the data follows the address and "00"; matching this ending checks the data
        // without repeating address and count in the table.
        QVERIFY2(commands.first().endsWith(QStringLiteral("00") + data), qPrintable(commands.first()));
        QCOMPARE(p.confirmed.Text(param), text);
    }
    QCOMPARE(p.f.dialogs.Texts(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(p.f.dialogs.beeps, beeps);
}

// The measurement interval counts only when its copy at 0x0030 is confirmed too; the
// data log interval's copy at 0x0008 is written without looking at the result.
void TestDeviceProperties::copyNotConfirmed()
{
    {
        PropertiesFixture p;
        // The two answered commands are the write and read-back at 0x0100. The pair for the copy
        // goes out but gets no answer.
        p.SilentAfter(2);
        p.Enter(Param::MeasureInterval, QStringLiteral("20"));
        QCOMPARE(p.Commands(), WriteAndVerify(QStringLiteral("01"), QStringLiteral("0100"), QStringLiteral("14"))
                                   + WriteAndVerify(QStringLiteral("01"), QStringLiteral("0030"), QStringLiteral("14")));
        QCOMPARE(p.f.port.Meter().Byte(0x0100), quint8(20)); // the meter holds it all the same
        // The box returns to 15 although the meter already holds 20 at 0x0100, because the commit
        // counts as failed as a whole.
        QCOMPARE(p.editor.Text(Param::MeasureInterval), QStringLiteral("15"));
        QCOMPARE(p.confirmed.Text(Param::MeasureInterval), QStringLiteral("15"));
        QCOMPARE(p.Config().MeasureInterval, 15);
    }
    {
        PropertiesFixture p;
        p.SilentAfter(2);
        p.Enter(Param::LogInterval, QStringLiteral("15"));
        QCOMPARE(p.Commands().size(), 4);
        // The failed copy is reported once, yet the interval stays accepted: box, confirmed value
        // and state all hold 15.
        QCOMPARE(p.f.dialogs.Count(NotVerified), 1);
        QCOMPARE(p.editor.Text(Param::LogInterval), QStringLiteral("15"));
        QCOMPARE(p.confirmed.Text(Param::LogInterval), QStringLiteral("15"));
        QCOMPARE(p.Config().LogInterval, 15);
    }
}

void TestDeviceProperties::untouchedBoxesCommitNothing_data()
{
    QTest::addColumn<bool>("afterAFCorrection");
    QTest::newRow("Time Out 200 in its box of two") << false;
    QTest::newRow("Maximum Flow once AF Correction leaves tenths mode") << true;
}

// A value longer than its box is shown whole, and a box whose text the operator has
// not changed commits nothing at Enter or OK, whatever the mode has become.
void TestDeviceProperties::untouchedBoxesCommitNothing()
{
    // The second row first takes the form out of tenths mode. "1234.5" would then be refused as a
    // whole number if the untouched box were checked.
    QFETCH(bool, afterAFCorrection);
    PropertiesFixture p([](MeterModel &meter) {
        meter.SetValue(0x01E9, 1, 200);
        meter.SetValue(0x012D, 2, 202); // tenths mode
        meter.SetValue(0x0105, 4, 12345);
    });
    QCOMPARE(p.editor.Text(Param::TimeOut), QStringLiteral("200"));
    // The box normally takes two characters; it is widened to three so that 200 is not cut to
    // "20", which would look like an edit.
    QCOMPARE(p.editor.MaxLength(Param::TimeOut), 3);
    QCOMPARE(p.editor.Text(Param::MaxFlow), QStringLiteral("1234.5"));
    if (afterAFCorrection) {
        p.Enter(Param::AFCorrection, QStringLiteral("150"));
        QCOMPARE(p.Commands().size(), 2);
        p.Clear();
    }
    p.editor.Enter(Param::TimeOut);
    p.editor.Enter(Param::MaxFlow);
    // OK goes through the boxes as well, so it must skip untouched ones by the same rule as Enter
    // and still be able to close.
    QVERIFY(p.editor.Ok());
    QVERIFY2(p.Commands().isEmpty(), qPrintable(p.Commands().join(u'|')));
    QVERIFY2(p.f.dialogs.messages.isEmpty(), qPrintable(p.f.dialogs.Texts().join(u'|')));
    // Changed, the box is checked as always.
    p.Enter(Param::TimeOut, QStringLiteral("256"));
    // The exemption ends with the first change: 256 is above 255 and is refused.
    QCOMPARE(p.f.dialogs.Texts(), QStringList{EntryRules::RangeMessage(QStringLiteral(" permissible range [0-255]"))});
    p.Clear();
    p.Enter(Param::TimeOut, QStringLiteral("201"));
    QCOMPARE(p.Commands().size(), 2);
    QCOMPARE(p.Config().TimeOut, 201);
}

void TestDeviceProperties::tenthsMode()
{
    // 1000 tenths, shown as 100.0. The mode is set in the meter beforehand, so the form is in it
    // from its first display.
    auto tenths = [](MeterModel &meter) {
        meter.SetValue(0x012D, 2, 202);
        meter.SetValue(0x0105, 4, 1000);
    };
    // Entries are stored as tenths, and further decimals are cut off: 123.4 becomes 1234 (4D2),
    // 12.34 becomes 123 (7B) and shows again as 12.3. A trailing point is accepted, so "7."
    // becomes 70 (46) and shows as 7.0.
    const struct
    {
        const char *text;
        const char *data;  // nullptr: refused
        const char *shown; // what the box shows once the meter has confirmed
    } entries[] = {
        {"123.4", "000004D2", "123.4"}, {"12.34", "0000007B", "12.3"}, {"0.05", "00000000", "0.0"},
        {"0", nullptr, nullptr}, {".", nullptr, nullptr}, {"5000000.1", nullptr, nullptr},
        {"5000000.0", "02FAF080", "5000000.0"}, {"7.", "00000046", "7.0"},
    };
    for (const auto &entry : entries) {
        PropertiesFixture p(tenths);
        QCOMPARE(p.editor.Text(Param::MaxFlow), QStringLiteral("100.0"));
        QVERIFY(p.editor.TakeKey(Param::MaxFlow, u'.'));
        p.Enter(Param::MaxFlow, QLatin1String(entry.text));
        if (entry.data) {
            QCOMPARE(p.Commands(), WriteAndVerify(QStringLiteral("04"), QStringLiteral("0105"), QLatin1String(entry.data)));
            QCOMPARE(p.Config().MaxFlow, QByteArray(entry.data).toInt(nullptr, 16));
            // After a confirmed write the box is rewritten from the stored number, so its text can
            // differ from what was typed.
            QCOMPARE(p.editor.Text(Param::MaxFlow), QLatin1String(entry.shown));
            QCOMPARE(p.confirmed.Text(Param::MaxFlow), QLatin1String(entry.shown));
            QVERIFY(p.f.dialogs.messages.isEmpty());
        } else {
            QVERIFY(p.Commands().isEmpty());
            // In tenths mode the message names the limits with a decimal, 0.1 to 5000000.0.
            QCOMPARE(p.f.dialogs.Texts(), QStringList{Range(" permissible range [0.1-5000000.0]")});
        }
    }

    // Stored as 1234, shown again as 123.4 at the next opening.
    {
        PropertiesFixture p(tenths);
        p.Enter(Param::MaxFlow, QStringLiteral("123.4"));
        // A fresh record of confirmed values, so the reopened form can take the text only from the
        // device state.
        ConfirmedValues again;
        DeviceProperties reopened(p.f.state, again, p.f.memory, p.f.guarded, [] { return QString(); });
        reopened.ShowValues();
        QCOMPARE(reopened.Text(Param::MaxFlow), QStringLiteral("123.4"));
    }

    // Outside TenthsMode the point is no key, and a pasted one is refused.
    PropertiesFixture p;
    QVERIFY(!p.editor.TakeKey(Param::MaxFlow, u'.'));
    p.Enter(Param::MaxFlow, QStringLiteral("12.5"));
    QCOMPARE(p.f.dialogs.Texts(), QStringList{Range(" permissible range [1-5000000]")});
    QVERIFY(p.Commands().isEmpty());

    // AF Correction 202 counts from the next key; the box's length stays until the
    // next opening.
    p.Clear();
    p.Enter(Param::AFCorrection, QStringLiteral("202"));
    // 202 is CA in hexadecimal. The write itself is an ordinary one; the change of mode sends
    // nothing more.
    QCOMPARE(p.Commands(), WriteAndVerify(QStringLiteral("02"), QStringLiteral("012D"), QStringLiteral("00CA")));
    QVERIFY(p.editor.TakeKey(Param::MaxFlow, u'.'));
    QCOMPARE(p.editor.MaxLength(Param::MaxFlow), 7);
    p.Clear();
    p.Enter(Param::MaxFlow, QStringLiteral("2.5"));
    // 2.5 is stored as 25 tenths, which is 19 in hexadecimal.
    QCOMPARE(p.Commands(), WriteAndVerify(QStringLiteral("04"), QStringLiteral("0105"), QStringLiteral("00000019")));
    QCOMPARE(p.Config().MaxFlow, 25);
}

void TestDeviceProperties::listsWriteTheirIndex()
{
    PropertiesFixture p; // LTR (5), /Min (1)
    QSignalSpy shown(&p.editor, &DeviceProperties::IndexShown);
    p.editor.SelectIndex(Param::EngUnitCode, 5); // re-selected: no change
    QVERIFY(p.Commands().isEmpty());

    p.editor.SelectIndex(Param::EngUnitCode, 7);
    // A list commits as soon as an entry is selected, and the data is the entry's position in one
    // byte.
    QCOMPARE(p.Commands(), WriteAndVerify(QStringLiteral("01"), QStringLiteral("01E4"), QStringLiteral("07")));
    QCOMPARE(p.Config().EngUnitCode, 7);
    QCOMPARE(p.confirmed.Index(Param::EngUnitCode), 7);

    p.Clear();
    p.editor.SelectIndex(Param::EUTimeBase, 3);
    QCOMPARE(p.Commands(), WriteAndVerify(QStringLiteral("01"), QStringLiteral("0104"), QStringLiteral("03")));

    p.Clear();
    p.f.port.Meter().faults().wrongReadback = true;
    p.editor.SelectIndex(Param::EUTimeBase, 0);
    // The previous step left 3 confirmed, so the failed write of 0 returns the list to 3 and
    // announces it by signal.
    QCOMPARE(p.editor.Index(Param::EUTimeBase), 3);
    QCOMPARE(shown.last().at(1).toInt(), 3);
    QCOMPARE(p.Config().EUTimeBase, 3);

    p.Clear();
    // -1 means no entry selected. The list goes back to its confirmed entry, whereas a refused
    // text stays in its box as typed.
    p.editor.SelectIndex(Param::EngUnitCode, -1);
    QCOMPARE(p.f.dialogs.Texts(), QStringList{Range(" permissible range [0-8]")});
    QVERIFY(p.Commands().isEmpty());
    QCOMPARE(p.editor.Index(Param::EngUnitCode), 7);
}

void TestDeviceProperties::outputFlagOptions()
{
    // 0x0C leaves both option bits clear and sets two others, which must survive the writes below.
    PropertiesFixture p([](MeterModel &meter) { meter.SetValue(0x01EA, 1, 0x0C); });
    QVERIFY(!p.editor.Option(OutputFlag::ErrorMessagesOff));
    QVERIFY(!p.editor.Option(OutputFlag::PulseFromMInterval));

    p.editor.SelectOption(OutputFlag::ErrorMessagesOff, false); // the confirmed state
    QVERIFY(p.Commands().isEmpty());

    p.editor.SelectOption(OutputFlag::ErrorMessagesOff, true); // "Disabled"
    // Only the option's own bit changes: 0C with bit 02 gives 0E. The whole byte goes to 0x01EA
    // and then to its copy at 0x0026.
    QCOMPARE(p.Commands(), WriteAndVerify(QStringLiteral("01"), QStringLiteral("01EA"), QStringLiteral("0E"))
                               + WriteAndVerify(QStringLiteral("01"), QStringLiteral("0026"), QStringLiteral("0E")));
    QCOMPARE(p.Config().OutputFlags, 0x0E);

    p.Clear();
    p.editor.SelectOption(OutputFlag::PulseFromMInterval, true); // "M Interval"
    // Builds on the byte confirmed just before: 0E with bit 01 gives 0F, so the first option stays
    // on.
    QCOMPARE(p.Commands(), WriteAndVerify(QStringLiteral("01"), QStringLiteral("01EA"), QStringLiteral("0F"))
                               + WriteAndVerify(QStringLiteral("01"), QStringLiteral("0026"), QStringLiteral("0F")));
    QCOMPARE(p.Config().OutputFlags, 0x0F);
    QCOMPARE(p.f.port.Meter().Byte(0x0026), quint8(0x0F));

    // The copy at 0x0026 not confirmed: the option shows the confirmed state again.
    p.Clear();
    QSignalSpy shown(&p.editor, &DeviceProperties::OptionShown);
    // The byte at 0x01EA is confirmed but its copy is not, and for the flags that makes the commit
    // fail.
    p.SilentAfter(2);
    p.editor.SelectOption(OutputFlag::ErrorMessagesOff, false);
    QCOMPARE(p.Commands().size(), 4);
    QCOMPARE(p.f.dialogs.Count(NotVerified), 1);
    QVERIFY(p.editor.Option(OutputFlag::ErrorMessagesOff));
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().at(1).toBool(), true);
    // The state keeps 0F, the last byte confirmed at both addresses, so a later option change
    // starts from there.
    QCOMPARE(p.Config().OutputFlags, 0x0F);
    QVERIFY(p.confirmed.Option(OutputFlag::ErrorMessagesOff));
}

void TestDeviceProperties::okCommitsInOrderAndCloses()
{
    PropertiesFixture p;
    QSignalSpy results(&p.editor, &DeviceProperties::ResultShown);
    // The boxes are edited in a different order from the one OK uses: BF Correction is typed first
    // but written after the High cutoff.
    p.editor.Edit(Param::BFCorrection, QStringLiteral("150"));
    p.editor.Edit(Param::ResponseTime, QStringLiteral("11")); // out of range
    p.editor.Edit(Param::HighFreqCutoff, QStringLiteral("2500"));
    // OK pads a short pointer with a zero before checking it, where Enter would only beep.
    p.editor.Edit(Param::DataLogPointer, QStringLiteral("400")); // padded to 0400: no change
    // The text differs from the confirmed "5", but the number does not, so nothing is sent.
    p.editor.Edit(Param::TimeOut, QStringLiteral("05"));         // the same value
    // The refused value keeps the dialog open, marked; the others are written.
    QVERIFY(!p.editor.Ok());
    QCOMPARE(p.f.dialogs.Texts(), QStringList{Range(" permissible range [0-10]")});
    // The refused Response Time does not stop the run: the valid edits are still written, in the
    // form's own order.
    QCOMPARE(p.Commands(), WriteAndVerify(QStringLiteral("02"), QStringLiteral("0134"), QStringLiteral("09C4"))
                               + WriteAndVerify(QStringLiteral("02"), QStringLiteral("0130"), QStringLiteral("0096")));
    QCOMPARE(p.Config().HighFreqCutoff, 2500);
    QCOMPARE(p.Config().BFCorrection, 150);
    QCOMPARE(p.editor.Text(Param::DataLogPointer), QStringLiteral("0400"));
    QCOMPARE(p.editor.Text(Param::ResponseTime), QStringLiteral("11"));
    QVERIFY(p.editor.Marked(Param::ResponseTime));
    QCOMPARE(p.editor.FirstMarked(), std::optional<Param>(Param::ResponseTime));
    QVERIFY(!p.editor.Marked(Param::HighFreqCutoff));
    QStringList lines;
    for (const QList<QVariant> &result : std::as_const(results)) lines << result.first().toString();
    // Two writes and one refusal. The pointer and Time Out, whose values did not change, give no
    // line.
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.filter(QStringLiteral(" written; the meter confirmed it.")).size(), 2);
    QCOMPARE(lines.filter(QStringLiteral(" not written: the value is outside its range.")).size(), 1);

    // The mark holds until the box is changed; then OK writes it and closes.
    p.Clear();
    p.editor.Enter(Param::ResponseTime);
    QVERIFY(p.editor.Marked(Param::ResponseTime));
    // Typing clears the mark at once, before the new value has been checked.
    p.editor.Edit(Param::ResponseTime, QStringLiteral("7"));
    QVERIFY(!p.editor.Marked(Param::ResponseTime));
    QVERIFY(p.editor.Ok());
    QCOMPARE(p.Config().ResponseTime, 7);

    // A pointer that is still too short after padding says so and stays.
    p.Clear();
    p.editor.Edit(Param::DataLogPointer, QStringLiteral("20"));
    QVERIFY(!p.editor.Ok());
    // Only one zero is added, so "20" becomes "020". It is still too short and gets the range
    // message, not the beep.
    QCOMPARE(p.editor.Text(Param::DataLogPointer), QStringLiteral("020"));
    QCOMPARE(p.f.dialogs.Texts(), QStringList({Range(" permissible range [200h-7FFFh]")}));
    QVERIFY(p.editor.Marked(Param::DataLogPointer));
    QVERIFY(p.Commands().isEmpty());
}

// Each commit's outcome names its parameter: written and confirmed, or not
// confirmed by the meter (the box shows the confirmed value again, unmarked).
void TestDeviceProperties::commitOutcomeLine()
{
    PropertiesFixture p;
    QSignalSpy results(&p.editor, &DeviceProperties::ResultShown);
    p.Enter(Param::TimeOut, QStringLiteral("30"));
    QCOMPARE(results.size(), 1);
    QCOMPARE(results.last().first().toString(), QStringLiteral("Time Out written; the meter confirmed it."));
    // With no answers left, even the write goes unanswered; the value 30 confirmed before must
    // come back.
    p.SilentAfter(0);
    p.Enter(Param::TimeOut, QStringLiteral("40"));
    QCOMPARE(results.last().first().toString(), QStringLiteral("Time Out not written: the meter did not confirm it."));
    QCOMPARE(p.editor.Text(Param::TimeOut), QStringLiteral("30"));
    // A mark stands for a refused text still in its box. Here the box already shows a valid
    // confirmed value, so there is nothing to correct.
    QVERIFY(!p.editor.Marked(Param::TimeOut));
}

// The meter stops answering after the first commit of OK: each remaining commit
// reports its own failure once, shows its confirmed text again, and OK still ends.
void TestDeviceProperties::meterSilentDuringOk()
{
    PropertiesFixture p;
    p.editor.Edit(Param::TimeOut, QStringLiteral("30"));
    p.editor.Edit(Param::ResponseTime, QStringLiteral("7"));
    p.editor.Edit(Param::mAOffset, QStringLiteral("1000"));
    p.editor.Edit(Param::BFCorrection, QStringLiteral("99"));
    // Two answers cover one commit. OK reaches Response Time first although Time Out was typed
    // first, so Response Time is the one that succeeds.
    p.SilentAfter(2);
    // OK can close: only a refused value keeps the form open, not a write the meter failed to
    // confirm.
    QVERIFY(p.editor.Ok());

    QCOMPARE(p.Config().ResponseTime, 7); // before the silence
    // Three commits fail, each with both messages once, which makes six in all.
    QCOMPARE(p.f.dialogs.Count(NoConnection), 3);
    QCOMPARE(p.f.dialogs.Count(NotVerified), 3);
    QCOMPARE(p.f.dialogs.messages.size(), 6);
    // Four commits of two commands each: the read-back is sent even when the write got no answer.
    QCOMPARE(p.Commands().size(), 8);
    for (Param id : {Param::TimeOut, Param::mAOffset, Param::BFCorrection})
        QCOMPARE(p.editor.Text(id), p.confirmed.Text(id));
    QCOMPARE(p.Config().TimeOut, 5);
    QCOMPARE(p.Config().mAOffset, 800);
    QVERIFY(!p.editor.Busy());
}

// While a write waits for the meter, the form takes no other action: nothing nests
// inside the write, and afterwards it works as before.
void TestDeviceProperties::actionsDuringAWriteAreIgnored()
{
    PropertiesFixture p;
    QSignalSpy options(&p.editor, &DeviceProperties::OptionShown);
    QSignalSpy busy(&p.editor, &DeviceProperties::BusyChanged);
    bool tried = false;
    bool okClosed = true;
    // The answer is ready so that a reset that did start would pass its question and take a
    // reading; the counts below show that it never began.
    p.f.dialogs.answers = {OperatorDialogs::Answer::Yes};
    // The timer fires in the event loop that runs while the write waits for the meter, so these
    // calls arrive in the middle of it. The busy state is noted first to prove that.
    QTimer::singleShot(0, &p.editor, [&] {
        tried = p.editor.Busy();
        p.editor.Edit(Param::ResponseTime, QStringLiteral("7"));
        p.editor.Enter(Param::ResponseTime);
        okClosed = p.editor.Ok();
        p.editor.SelectOption(OutputFlag::ErrorMessagesOff, true);
        p.editor.SelectIndex(Param::EngUnitCode, 2);
        p.editor.ResetTotalizer();
    });
    p.Enter(Param::TimeOut, QStringLiteral("30"));

    QVERIFY(tried);
    // OK reports that it did not close, so the form stays open until the write is finished.
    QVERIFY(!okClosed);
    QCOMPARE(p.Commands(), WriteAndVerify(QStringLiteral("01"), QStringLiteral("01E9"), QStringLiteral("1E")));
    // Even typing is ignored during the write; otherwise the box would hold a text nobody asked to
    // commit.
    QCOMPARE(p.editor.Text(Param::ResponseTime), QStringLiteral("3"));
    QVERIFY(!p.editor.Option(OutputFlag::ErrorMessagesOff));
    // The operator's click has already moved the button, so the ignored choice is answered with a
    // signal that sets it back.
    QCOMPARE(options.size(), 1); // the option shown as it was
    QCOMPARE(p.editor.Index(Param::EngUnitCode), 5);
    QCOMPARE(p.readings, 0);
    QVERIFY(p.f.dialogs.messages.isEmpty());
    // One change to busy and one back; a nested action would have added more.
    QCOMPARE(busy.size(), 2);
    QVERIFY(!p.editor.Busy());

    p.Clear();
    p.Enter(Param::ResponseTime, QStringLiteral("7"));
    QCOMPARE(p.Commands(), WriteAndVerify(QStringLiteral("01"), QStringLiteral("0103"), QStringLiteral("07")));
}

void TestDeviceProperties::totalizerResetRefusals_data()
{
    // The last two columns tell how far the reset got: how often the flow was read, and which
    // messages came after the question.
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("reading");
    QTest::addColumn<int>("readings");
    QTest::addColumn<QStringList>("messages"); // after the question
    const QString warning = QStringLiteral("WARNING: Flow reading is not zero!\r Please make sure flow reading is zero!");
    // After No the flow is not even read.
    QTest::newRow("No") << false << "000.00" << 0 << QStringList{};
    // The smallest digit counts: any reading other than zero stops the reset with the warning.
    QTest::newRow("flow 0.001") << true << "0.001" << 1 << QStringList{warning};
    QTest::newRow("flow 12.50") << true << "012.50" << 1 << QStringList{warning};
    // An empty reading ends the reset without a message, since it does not show that the flow is
    // zero.
    QTest::newRow("port gone") << true << "" << 1 << QStringList{};
    // A reading the meter did not give says nothing about the flow.
    QTest::newRow("reading failed") << true << QString(12, u' ') << 1 << QStringList{};
}

void TestDeviceProperties::totalizerResetRefusals()
{
    QFETCH(bool, yes);
    QFETCH(QString, reading);
    QFETCH(int, readings);
    QFETCH(QStringList, messages);
    PropertiesFixture p;
    const QString total = p.editor.Total();
    p.reading = reading;
    // The "No" row scripts no answer, and the reset then ends at the question.
    if (yes) p.f.dialogs.answers = {OperatorDialogs::Answer::Yes};
    p.editor.ResetTotalizer();

    QVERIFY(p.Commands().isEmpty());
    QCOMPARE(p.readings, readings);
    QCOMPARE(p.f.dialogs.messages.size(), 1 + messages.size());
    const OperatorDialogs::Message &question = p.f.dialogs.messages.first();
    QCOMPARE(question.text, QStringLiteral("WARNING: Proceeding with this will reset Totalizer to Zero!\r"
                                           "   Do you want to Reset Totalizer to Zero?   "));
    QCOMPARE(question.title, QStringLiteral("System Monitor"));
    QCOMPARE(question.icon, OperatorDialogs::Icon::Exclamation);
    QCOMPARE(question.buttons, OperatorDialogs::Buttons::YesNo);
    // The default is No, so pressing Enter by habit does not erase the total.
    QCOMPARE(question.defaultAnswer, OperatorDialogs::Answer::No);
    QCOMPARE(p.f.dialogs.Texts().mid(1), messages);
    // A reset that stopped early must leave the shown total as it was.
    QCOMPARE(p.editor.Total(), total);
}

void TestDeviceProperties::totalizerResetWrites()
{
    auto thousands = [](MeterModel &meter) {
        // Multiplier code 1, which gives the caption its " K ".
        meter.SetValue(0x0109, 2, 1);
        meter.SetFlowRate(0);
        meter.SetValue(0x0174, 1, 0x05); // a total of 00000005
    };
    // The order matters: the four-byte register at 0x015C is cleared first, then the multiplier at
    // 0x0109, each with its own read-back.
    const QStringList zeroing = WriteAndVerify(QStringLiteral("04"), QStringLiteral("015C"), QStringLiteral("00000000"))
                              + WriteAndVerify(QStringLiteral("02"), QStringLiteral("0109"), QStringLiteral("0000"));
    {
        PropertiesFixture p(thousands);
        QCOMPARE(p.editor.Total(), QStringLiteral("00000005"));
        QCOMPARE(p.editor.TotalCaption(), QStringLiteral(" K  LTR"));
        QSignalSpy shown(&p.editor, &DeviceProperties::TotalShown);
        // The zero-flow check uses this scripted reading, and "0.000" passes it as zero.
        p.reading = QStringLiteral("0.000");
        p.f.dialogs.answers = {OperatorDialogs::Answer::Yes};
        p.editor.ResetTotalizer();
        QCOMPARE(p.Commands(), zeroing);
        // The question is the only message; a successful reset adds none.
        QCOMPARE(p.f.dialogs.messages.size(), 1);
        QCOMPARE(p.editor.Total(), QStringLiteral("00000000"));
        // Multiplier code 0 leaves the bare unit, so the caption changes together with the total.
        QCOMPARE(p.editor.TotalCaption(), QStringLiteral("LTR"));
        QCOMPARE(shown.size(), 1);
        QCOMPARE(p.Config().TotalText, QStringLiteral("00000000"));
        QCOMPARE(p.Config().TotalMultiplierCode, 0);
        QCOMPARE(p.f.port.Meter().Value(0x0109, 2), 0u);
    }
    {
        // The multiplier not confirmed: the register may be zero already, but the
        // dialog keeps showing the old total.
        PropertiesFixture p(thousands);
        p.reading = QStringLiteral("0.000");
        p.f.dialogs.answers = {OperatorDialogs::Answer::Yes};
        // The register's write and read-back are answered; the multiplier's pair is not.
        p.SilentAfter(2);
        p.editor.ResetTotalizer();
        QCOMPARE(p.Commands(), zeroing);
        QCOMPARE(p.f.port.Meter().Value(0x015C, 4), 0u);
        QCOMPARE(p.f.dialogs.Count(NotVerified), 1);
        QCOMPARE(p.editor.Total(), QStringLiteral("00000005"));
        QCOMPARE(p.editor.TotalCaption(), QStringLiteral(" K  LTR"));
        // State and display keep the old total and multiplier together, so the form never shows a
        // new total with an old unit.
        QCOMPARE(p.Config().TotalMultiplierCode, 1);
        QCOMPARE(p.Config().TotalText, QStringLiteral("00000005"));
    }
}

// The form's logic needs no widgets, but its timers and signals need an application object, which
// this main provides without a display.
QTEST_GUILESS_MAIN(TestDeviceProperties)
#include "tst_device_properties.moc"
