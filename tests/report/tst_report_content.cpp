// The commissioning report's content against the simulated meter: the configuration
// page by page under the Device Properties dialog's names with its values and units,
// the values changed in this run with their value before, the journal of verified
// writes (confirmed or not, nothing added on the wire), no secret anywhere, the
// meter's identity, the last reading's state, the chart's statistics, the paper, the
// job's names kept for the next report, and the proposed file name.

#include "ReportFixture.h"
#include "program/ServiceAccessCode.h"
#include "program/SettingsStore.h"
#include "common/FileSave.h"
#include "common/NumberText.h"
#include "device/DeviceParameterMap.h"
#include "device/Units.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Walks the pages in order and hands back the first parameter with exactly that name, or nullptr.
// The pointer looks into content, so it dies with it; a call on a temporary content is good only
// within the same statement. The tests dereference the result unchecked, so a renamed parameter
// crashes them instead of failing them.
const ReportContent::Parameter *Find(const ReportContent &content, const QString &name)
{
    for (const ReportContent::Page &page : content.configuration)
        for (const ReportContent::Parameter &parameter : page.parameters)
            if (parameter.name == name) return &parameter;
    return nullptr;
}

// Every text the content would put on paper.
QStringList Texts(const ReportContent &content)
{
    // Labels, names and units are gathered along with the values, so that a secret that slipped
    // into a name is found as well.
    QStringList texts{content.Title(), content.Author(), content.Footer()};
    for (const ReportContent::Field &field : content.meter) texts << field.label << field.value;
    for (const ReportContent::Page &page : content.configuration) {
        texts << page.name;
        // A parameter without a value before adds an empty text here, which contains no secret and
        // so cannot disturb the search.
        for (const ReportContent::Parameter &parameter : page.parameters)
            texts << parameter.name << parameter.value << parameter.unit << parameter.before.value_or(QString());
    }
    for (const ReportContent::Write &write : content.writes) texts << write.time << write.parameter << write.before << write.after;
    texts << content.reading.flow << content.reading.total;
    return texts;
}

} // namespace

// Tests that need a meter build their own fixture, so state, faults and journal entries left by
// one do not reach the next. A slot ending in _data supplies the rows for the slot of the same
// name without it.
class TestReportContent : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init before each test function, and again for each data row, so the intervals
    // are set before a fixture opens its link.
    void init() { ShortenIntervals(); }

    void configurationAsTheDialogsPages();
    void changedValuesShowTheirValueBefore();
    void journalKeepsEachVerifiedWrite();
    void noSecretInTheContent();
    void noConfigurationBeforeARead();
    void headerNamesTheMeterAndTheJob();
    void lastReadingSaysWhetherItIsLive_data();
    void lastReadingSaysWhetherItIsLive();
    void chartStatistics();
    void paperFromTheTerritory_data();
    void paperFromTheTerritory();
    void jobNamesOfferedAgain();
    void proposedNameFromTheDate();
};

void TestReportContent::configurationAsTheDialogsPages()
{
    ReportFixture r;
    const ReportContent content = r.Content();
    QVERIFY(content.configurationRead);
    // A reference to the live state, not a copy: a later change to the state shows here at once,
    // while content keeps what it was built with.
    const DeviceConfig &device = r.f.state.Device;
    // The maximum flow is compared below with the plain integer; in TenthsMode it would carry a
    // decimal and the comparison would fail.
    QVERIFY(!TenthsMode(device));

    // The pages in the order of their tabs, each with its controls in reading order:
    // the boxes, then the lists beside them, the totalizer and the option groups.
    const QList<QPair<QString, QStringList>> expected{
        {QStringLiteral("General"),
         {"Measurement Interval", "Maximum Flow", "Minimum Flow", "High Frequensy Cutoff", "Low Frequensy Cutoff",
          "Scaling Factor", "Response Time", "Turbulence Window", "Fluid Density", "Time Out", "Password",
          "Engineering Units", "EU Time Base"}},
        {QStringLiteral("Miscellaneous"),
         {"4-20 mA Offset", "4-20 mA Scale", "User Defined EU", "User Defined EU K-Factor", "Data Log Interval",
          "Data Log Pointer", "Totalizer Reading", "Pulse Output", "Error Messages"}},
        {QStringLiteral("Linearizer"), {"1% Correction", "2% Correction", "3% Correction", "AF Correction", "BF Correction"}},
    };
    // QCOMPARE leaves the function when it fails, so the loop below cannot index past the end of
    // either list.
    QCOMPARE(content.configuration.size(), expected.size());
    for (int p = 0; p < expected.size(); ++p) {
        QCOMPARE(content.configuration[p].name, expected[p].first);
        QStringList names;
        for (const ReportContent::Parameter &parameter : content.configuration[p].parameters) names << parameter.name;
        // Comparing whole lists catches a missing, an extra and a misplaced parameter alike.
        QCOMPARE(names, expected[p].second);
    }

    // Values as the dialog shows them, units as beside its boxes.
    const auto value = [&](const char *name) { return Find(content, QString::fromLatin1(name))->value; };
    // Dereferencing without a check holds because the names used below were all matched in the
    // loop above; a missing one has already ended the test.
    const auto unit = [&](const char *name) { return Find(content, QString::fromLatin1(name))->unit; };
    QCOMPARE(value("Maximum Flow"), QString::number(device.MaxFlow));
    QCOMPARE(unit("Maximum Flow"), QStringLiteral("Liters/sec"));
    QCOMPARE(unit("Measurement Interval"), QStringLiteral("x 20 ms"));
    QCOMPARE(unit("Fluid Density"), QStringLiteral("x 0.001 g/L"));
    QCOMPARE(unit("Response Time"), QString()); // a range beside a box is no unit
    QCOMPARE(unit("Data Log Pointer"), QString());
    // The state keeps a numeric code that indexes the list of texts; the report must show the
    // text, not the number.
    QCOMPARE(value("Engineering Units"), Units::EngUnitListTexts().at(device.EngUnitCode));
    QCOMPARE(value("EU Time Base"), Units::TimeBaseListTexts().at(device.EUTimeBase));
    QCOMPARE(value("User Defined EU"), QStringLiteral("GA"));
    QCOMPARE(value("Data Log Pointer"), NumberText::HexAddress(device.DataLogPointer));
    QCOMPARE(value("Pulse Output"), QStringLiteral("M Interval"));
    QCOMPARE(value("Error Messages"), QStringLiteral("Enabled"));
    QCOMPARE(value("Totalizer Reading"), device.TotalText);
    // simplified() strips the padding around the unit name and folds inner runs of spaces into
    // one, the form the report prints.
    QCOMPARE(unit("Totalizer Reading"), r.f.state.EngUnitName.simplified());
    // Nothing is marked before a write.
    for (const ReportContent::Page &page : content.configuration)
        for (const ReportContent::Parameter &parameter : page.parameters) QVERIFY2(!parameter.before, qPrintable(parameter.name));

    // In TenthsMode the maximum flow counts tenths, shown with one decimal.
    r.f.state.Device.AFCorrection = TenthsModeAFCorrection;
    // Set straight in the state, without a write, so only the formatting is tried: the stored 1234
    // tenths must come out as 123.4. The content has to be built again to see it.
    r.f.state.Device.MaxFlow = 1234;
    QCOMPARE(Find(r.Content(), QStringLiteral("Maximum Flow"))->value, QStringLiteral("123.4"));
}

void TestReportContent::changedValuesShowTheirValueBefore()
{
    ReportFixture r;
    // Copied now, because each successful WriteMaxFlow overwrites the field in the state.
    const qint32 before = r.f.state.Device.MaxFlow;
    // 3000 goes out as the eight hex digits 00000BB8, and only an identical answer counts as
    // confirmed and updates the state.
    QVERIFY(r.WriteMaxFlow(3000));
    QVERIFY(r.WriteMaxFlow(3500)); // the value before the run is the one before the first change
    // A write that was not confirmed changed nothing the program knows.
    r.f.port.Meter().faults().wrongReadback = true;
    // The empty result means not confirmed, so the state is left alone, as a caller would leave
    // it.
    QVERIFY(r.f.memory.WriteRamData(QStringLiteral("02"), QStringLiteral("0134"), QStringLiteral("0BB8")).isEmpty());
    // Must be cleared before going on: the writes below compare the answer with the data they
    // sent.
    r.f.port.Meter().faults().wrongReadback = false;
    // A value written back to what it was is no change.
    const QString cutoff = QString::number(r.f.state.Device.LowFreqCutoff, 16).rightJustified(4, u'0').toUpper();
    // The cutoff was padded to four upper-case hex digits because the count is two bytes and the
    // returned text is compared literally. Writing the known value is still a confirmed write, yet
    // must not mark the parameter.
    QCOMPARE(r.f.memory.WriteRamData(QStringLiteral("02"), QStringLiteral("014D"), cutoff), cutoff);
    // The unit list and one option group of the flags byte.
    QCOMPARE(r.f.memory.WriteRamData(QStringLiteral("01"), QStringLiteral("01E4"), QStringLiteral("02")), QStringLiteral("02"));
    // Taken before the assignment below. The state is changed only after the write, because the
    // journal's lookup reads the value before from this same state; the other order would hand it
    // the new value.
    const qint16 unitBefore = r.f.state.Device.EngUnitCode;
    r.f.state.Device.EngUnitCode = 2;
    // Pulse Output and Error Messages share this byte. With 03 the report shows Error Messages
    // going from Enabled to Disabled and Pulse Output unchanged, so each group has to be compared
    // by itself, not the byte as a whole.
    QCOMPARE(r.f.memory.WriteRamData(QStringLiteral("01"), QStringLiteral("01EA"), QStringLiteral("03")), QStringLiteral("03"));
    r.f.state.Device.OutputFlags = 0x03;

    // The totalizer set to zero, as Device Properties does it.
    r.f.state.Device.TotalText = QStringLiteral("00001234");
    // The known total was put in the state just before, so the lookup finds 00001234 at the time
    // of the write; the zeros follow only after the confirmation.
    QCOMPARE(r.f.memory.WriteRamData(QStringLiteral("04"), QStringLiteral("015C"), QStringLiteral("00000000")),
             QStringLiteral("00000000"));
    r.f.state.Device.TotalText = QStringLiteral("00000000");

    // Built once, after all the writes, so that values before come from the whole run and current
    // values from the state as it ended.
    const ReportContent content = r.Content();
    QCOMPARE(Find(content, QStringLiteral("Totalizer Reading"))->before, std::optional(QStringLiteral("00001234")));
    QCOMPARE(content.writes.last().parameter, QStringLiteral("Totalizer Reading"));
    QCOMPARE(content.writes.last().before, QStringLiteral("00001234"));
    QCOMPARE(content.writes.last().after, QStringLiteral("00000000"));
    QCOMPARE(Find(content, QStringLiteral("Maximum Flow"))->value, QStringLiteral("3500"));
    // The two confirmed writes went from the original value to 3000 and from 3000 to 3500. The
    // parameter must show the original one, not 3000.
    QCOMPARE(Find(content, QStringLiteral("Maximum Flow"))->before, std::optional(QString::number(before)));
    // Both cutoffs were written and neither is marked, for different reasons: this write was not
    // confirmed, the next one left the value as it was.
    QCOMPARE(Find(content, QStringLiteral("High Frequensy Cutoff"))->before, std::nullopt);
    QCOMPARE(Find(content, QStringLiteral("Low Frequensy Cutoff"))->before, std::nullopt);
    // The value before is turned into the list's text just like the current one, not left as a
    // code or as hex.
    QCOMPARE(Find(content, QStringLiteral("Engineering Units"))->before, std::optional(Units::EngUnitListTexts().at(unitBefore)));
    QCOMPARE(Find(content, QStringLiteral("Pulse Output"))->before, std::nullopt);
    QCOMPARE(Find(content, QStringLiteral("Error Messages"))->value, QStringLiteral("Disabled"));
    QCOMPARE(Find(content, QStringLiteral("Error Messages"))->before, std::optional(QStringLiteral("Enabled")));
}

void TestReportContent::journalKeepsEachVerifiedWrite()
{
    ReportFixture r;
    const qint32 before = r.f.state.Device.MaxFlow;
    // If the meter already held 3000, the first write would change nothing and its before and
    // after could not be told apart.
    QVERIFY(before != 3000);
    // Drops what the synchronisation sent, so the count further down starts from zero.
    r.f.port.ClearWrites();
    QVERIFY(r.WriteMaxFlow(3000));
    // A read-back that differs: the write is journalled as not confirmed.
    r.f.port.Meter().faults().wrongReadback = true;
    // On failure WriteMaxFlow returns before it touches the state, so the known maximum flow stays
    // 3000.
    QVERIFY(!r.WriteMaxFlow(4000));
    r.f.port.Meter().faults().wrongReadback = false;
    // A write to memory that is no parameter's.
    QCOMPARE(r.f.memory.WriteRamData(QStringLiteral("01"), QStringLiteral("0200"), QStringLiteral("5A")),
             QStringLiteral("5A"));
    // A write-only copy is named and valued as the parameter it copies.
    QCOMPARE(r.f.memory.WriteRamData(QStringLiteral("01"), QStringLiteral("0008"), QStringLiteral("2D")),
             QStringLiteral("2D"));
    // The journal puts nothing on the wire: a write and its read-back each.
    QCOMPARE(r.f.port.Written().count('\x1A'), 8);
    // A write refused before it reached the wire is no write made.
    QVERIFY(r.f.memory.WriteRamData(QStringLiteral("01"), QStringLiteral("0105"), QStringLiteral("00001388")).isEmpty());
    // Still 8, and the journal below still has four entries: the refusal left no trace in either.
    QCOMPARE(r.f.port.Written().count('\x1A'), 8);

    const ReportContent content = r.Content();
    QCOMPARE(content.writes.size(), 4);
    const ReportContent::Write &first = content.writes[0];
    QCOMPARE(first.parameter, QStringLiteral("Maximum Flow"));
    QCOMPARE(first.before, QString::number(before));
    QCOMPARE(first.after, QStringLiteral("3000"));
    QVERIFY(first.confirmed);
    QVERIFY(!first.time.isEmpty());
    const ReportContent::Write &second = content.writes[1];
    // The value before is what the program knew at the time, 3000 from the first write. The value
    // after is the one sent, 4000, not the differing one read back.
    QCOMPARE(second.before, QStringLiteral("3000"));
    QCOMPARE(second.after, QStringLiteral("4000"));
    QVERIFY(!second.confirmed);
    const ReportContent::Write &third = content.writes[2];
    // Without a parameter to name it, the entry carries address and byte count, its data stays in
    // hex, and the value before is unknown because the state holds none for that address.
    QCOMPARE(third.parameter, QStringLiteral("Memory 0200 (1 bytes)"));
    QCOMPARE(third.before, QStringLiteral("unknown"));
    QCOMPARE(third.after, QStringLiteral("5A"));
    QVERIFY(third.confirmed);
    const ReportContent::Write &copy = content.writes[3];
    QCOMPARE(copy.parameter, QStringLiteral("Data Log Interval (copy)"));
    // The test leaves LogInterval untouched after the write, so the state still holds the value
    // before. The new one was sent as hex 2D, which is 45.
    QCOMPARE(copy.before, QString::number(r.f.state.Device.LogInterval));
    QCOMPARE(copy.after, QStringLiteral("45"));
}

void TestReportContent::noSecretInTheContent()
{
    ReportFixture r;
    // Proves that the synchronisation really brought the password into the state; otherwise its
    // absence from the report would show nothing.
    QCOMPARE(r.f.state.Device.DevicePassword, ReportFixture::Password);
    r.f.state.ServiceAccessCodeHash = ServiceAccessCode::HashFor(QStringLiteral("48315"));
    // The password written as Device Properties writes it, and inside a longer write
    // of the memory panel.
    QCOMPARE(r.f.memory.WriteRamData(QStringLiteral("02"), QStringLiteral("0138"), ReportFixture::PasswordHex()),
             ReportFixture::PasswordHex());
    // Gives 0002E303, four bytes from 0137 on, so the password's two bytes lie in the middle at
    // 0138 and 0139.
    const QString around = QStringLiteral("00") + ReportFixture::PasswordHex() + QStringLiteral("03");
    QCOMPARE(r.f.memory.WriteRamData(QStringLiteral("04"), QStringLiteral("0137"), around), around);

    const ReportContent content = r.Content();
    QCOMPARE(Find(content, QStringLiteral("Password"))->value, CommissioningReport::Withheld());
    QCOMPARE(content.writes.size(), 2);
    QCOMPARE(content.writes[0].parameter, QStringLiteral("Password"));
    // The longer write is withheld whole, its neighbouring bytes too, and the value before as well
    // as the one after.
    for (const ReportContent::Write &write : content.writes) {
        QCOMPARE(write.before, CommissioningReport::Withheld());
        QCOMPARE(write.after, CommissioningReport::Withheld());
    }
    // The password is sought in decimal and in hex, the access code in plain, and the hash by its
    // second and third colon-separated fields, so that a part of it showing alone is found too.
    const QStringList secrets{QString::number(ReportFixture::Password), ReportFixture::PasswordHex(), QStringLiteral("48315"),
                              r.f.state.ServiceAccessCodeHash.section(u':', 1, 1),
                              r.f.state.ServiceAccessCodeHash.section(u':', 2, 2)};
    for (const QString &text : Texts(content))
        for (const QString &secret : secrets) QVERIFY2(!text.contains(secret, Qt::CaseInsensitive), qPrintable(text));
}

void TestReportContent::noConfigurationBeforeARead()
{
    LinkFixture f;
    // The link is never opened or synchronised here. The two false values stand where the fixture
    // passes the RS232 interface and the known configuration, and the reading is a default one.
    const ReportContent content = CommissioningReport::Build(
        {f.state, f.port, false, false, f.memory.Journal().Entries(), {}, std::nullopt, QDateTime::currentDateTime()}, {},
        ReportContent::Paper::A4);
    QVERIFY(!content.configurationRead);
    QVERIFY(content.configuration.isEmpty());
    QVERIFY(content.writes.isEmpty());
    QCOMPARE(content.reading.state, ReportContent::Reading::State::None);
}

void TestReportContent::headerNamesTheMeterAndTheJob()
{
    ReportFixture r;
    const ReportContent content = r.Content();
    QCOMPARE(content.program, QStringLiteral("Kavrin Terminal"));
    QCOMPARE(content.version, QStringLiteral(KAVRIN_VERSION));
    QCOMPARE(CommissioningReport::Stamp(content.created), QStringLiteral("2026-12-18 22:50:00 +01:00"));
    // A negative offset with a half hour: -(10800 + 1800) = -12600 seconds must print as -03:30,
    // with the sign before the hours and the minutes kept.
    QCOMPARE(CommissioningReport::Stamp(QDateTime(QDate(2026, 7, 1), QTime(8, 5, 9), Qt::OffsetFromUTC, -(3 * 3600 + 1800))),
             QStringLiteral("2026-07-01 08:05:09 -03:30"));

    // Two lists filled side by side keep labels and values in step, so both order and pairing are
    // checked.
    QStringList labels, values;
    for (const ReportContent::Field &field : content.meter) {
        labels << field.label;
        values << field.value;
    }
    // The in-process meter has no device path and no adapter: said so, not left out.
    QCOMPARE(labels, (QStringList{"Device", "Port", "Device path", "Adapter serial number", "Line settings", "Interface"}));
    // The fixture's device name has trailing spaces; the report shows it without them.
    QCOMPARE(values, (QStringList{"M30", QStringLiteral("Com") + QString::number(r.f.port.CommPort()),
                                  "none (the port is not open)", "not reported by the system", r.f.port.Settings(), "RS232"}));

    QCOMPARE(content.Title(), QStringLiteral("Commissioning Report M30 FT-4711"));
    QCOMPARE(content.Author(), QStringLiteral("Rosa Quist"));
    QCOMPARE(content.Footer(), QStringLiteral("M30, tag FT-4711, 2026-12-18"));
    // Without a technician the program stands as the author.
    QCOMPARE(r.Content(std::nullopt, JobDetails{}).Author(), QStringLiteral("Kavrin Terminal"));
}

void TestReportContent::lastReadingSaysWhetherItIsLive_data()
{
    QTest::addColumn<bool>("read");
    QTest::addColumn<bool>("updating");
    QTest::addColumn<bool>("portLost");
    QTest::addColumn<ReportContent::Reading::State>("state");
    using State = ReportContent::Reading::State;
    QTest::newRow("Update polls") << true << true << false << State::Live;
    QTest::newRow("read once, Update off") << true << false << false << State::UpdateOff;
    // Updating is false here just as in the row above; the lost port must win over the plain
    // Update-off state.
    QTest::newRow("the port lost under Update") << true << false << true << State::PortLost;
    QTest::newRow("nothing read") << false << false << false << State::None;
}

void TestReportContent::lastReadingSaysWhetherItIsLive()
{
    QFETCH(bool, read);
    QFETCH(bool, updating);
    QFETCH(bool, portLost);
    QFETCH(ReportContent::Reading::State, state);
    // A null time is how the caller says that nothing was read. Flow and total are expected in
    // that row too, so only the state tells a reader that they mean nothing.
    const ReportContent::Reading reading =
        CommissioningReport::LastReading(QStringLiteral("  12.5"), QStringLiteral("LB/Sec"), QStringLiteral("00001234"),
                                         QStringLiteral(" K  LB"), read ? ReportFixture::ReadAt() : QDateTime(), updating, portLost);
    QCOMPARE(reading.state, state);
    QCOMPARE(reading.flow, QStringLiteral("12.5 LB/Sec"));
    // The unit comes with a leading and a doubled space, and the report folds " K  LB" to "K LB".
    QCOMPARE(reading.total, QStringLiteral("00001234 K LB"));
}

void TestReportContent::chartStatistics()
{
    // The smallest and largest values lie in the middle, so taking them from the first or last
    // point would fail. The mean is (40 + 10 + 70 + 20) / 4 = 35.
    ReportContent::Chart chart{QStringLiteral("Flow rate data log"), {}, QStringLiteral("Hz"), {{3, 40}, {4, 10}, {5, 70}, {6, 20}}};
    const auto stats = chart.Stats();
    QVERIFY(stats);
    QCOMPARE(stats->firstSample, 3.0);
    QCOMPARE(stats->lastSample, 6.0);
    QCOMPARE(stats->minimum, 10.0);
    QCOMPARE(stats->maximum, 70.0);
    QCOMPARE(stats->mean, 35.0);
    // Without points there is no mean to divide out, so Stats returns an empty optional and
    // callers must check it before use.
    chart.points.clear();
    QVERIFY(!chart.Stats());
}

void TestReportContent::paperFromTheTerritory_data()
{
    QTest::addColumn<QLocale::Territory>("territory");
    QTest::addColumn<ReportContent::Paper>("paper");
    QTest::newRow("United States") << QLocale::UnitedStates << ReportContent::Paper::Letter;
    QTest::newRow("Canada") << QLocale::Canada << ReportContent::Paper::Letter;
    QTest::newRow("Mexico") << QLocale::Mexico << ReportContent::Paper::Letter;
    QTest::newRow("United Kingdom") << QLocale::UnitedKingdom << ReportContent::Paper::A4;
    QTest::newRow("Germany") << QLocale::Germany << ReportContent::Paper::A4;
    // A locale that names no territory falls back to A4, so Letter has to be chosen by territory
    // and not by default.
    QTest::newRow("no territory (C locale)") << QLocale::AnyTerritory << ReportContent::Paper::A4;
}

void TestReportContent::paperFromTheTerritory()
{
    QFETCH(QLocale::Territory, territory);
    QFETCH(ReportContent::Paper, paper);
    QCOMPARE(CommissioningReport::PaperFor(territory), paper);
}

void TestReportContent::jobNamesOfferedAgain()
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("settings.ini"));
    {
        // The inner scope destroys this store before the second one opens the same file, so the
        // names must come from disk and not from the first object.
        SettingsStore store(ini);
        QCOMPARE(JobDetails::Load(store).customer, QString());
        ReportFixture::Job().Store(store);
    }
    // The names come back from the file; result and remarks belong to one report.
    SettingsStore store(ini);
    const JobDetails job = JobDetails::Load(store);
    QCOMPARE(job.customer, ReportFixture::Job().customer);
    QCOMPARE(job.site, ReportFixture::Job().site);
    QCOMPARE(job.meterTag, ReportFixture::Job().meterTag);
    QCOMPARE(job.technician, ReportFixture::Job().technician);
    // The stored job had the result Passed and a remark, so Open and an empty text prove that
    // neither was carried over.
    QCOMPARE(job.result, JobDetails::Result::Open);
    QCOMPARE(job.remarks, QString());
}

void TestReportContent::proposedNameFromTheDate()
{
    const OperatorDialogs::FileRequest request = CommissioningReport::SaveRequest(QDate(2026, 12, 18));
    // The date is written year first with two-digit month and day, so the proposed names sort by
    // date in a folder.
    QCOMPARE(request.proposedPath, QDir(FileSave::ProposedFolder()).filePath(QStringLiteral("commissioning-2026-12-18.pdf")));
    QCOMPARE(request.filter, QStringLiteral("PDF Files (*.PDF)|*.pdf|All Files (*.*)|*.*"));
}

// Runs with a QCoreApplication and no GUI application, so building the content must not come to
// need fonts, windows or other GUI classes. The moc file is included after it because the Q_OBJECT
// class is declared in this source file.
QTEST_GUILESS_MAIN(TestReportContent)
#include "tst_report_content.moc"
