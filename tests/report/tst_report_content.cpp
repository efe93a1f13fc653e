// The commissioning report's content against the simulated meter: the journal of
// verified writes kept by MemoryAccess (confirmed or not, with the value before,
// nothing added on the wire), the configuration as named parameters with units, and
// the proposed file name.

#include "ReportFixture.h"
#include "common/FileSave.h"

#include <QDir>
#include <QTest>

namespace {

const ReportContent::Parameter *Find(const ReportContent &content, const QString &name)
{
    for (const ReportContent::Parameter &parameter : content.configuration)
        if (parameter.name == name) return &parameter;
    return nullptr;
}

} // namespace

class TestReportContent : public QObject
{
    Q_OBJECT
private slots:
    void init() { ShortenIntervals(); }

    void journalKeepsEachVerifiedWrite();
    void configurationAsNamedParameters();
    void noConfigurationBeforeARead();
    void proposedNameFromTheDate();
};

void TestReportContent::journalKeepsEachVerifiedWrite()
{
    ReportFixture r;
    const qint32 before = r.f.state.Device.MaxFlow;
    QVERIFY(before != 3000);
    r.f.port.ClearWrites();
    QVERIFY(r.WriteMaxFlow(3000));
    // A read-back that differs: the write is journalled as not confirmed.
    r.f.port.Meter().faults().wrongReadback = true;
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
    QCOMPARE(r.f.port.Written().count('\x1A'), 8);

    const ReportContent content = r.Content();
    QCOMPARE(content.writes.size(), 4);
    const ReportContent::Write &first = content.writes[0];
    QCOMPARE(first.parameter, QStringLiteral("MaxFlow"));
    QCOMPARE(first.before, QString::number(before));
    QCOMPARE(first.after, QStringLiteral("3000"));
    QVERIFY(first.confirmed);
    QVERIFY(!first.time.isEmpty());
    const ReportContent::Write &second = content.writes[1];
    QCOMPARE(second.before, QStringLiteral("3000"));
    QCOMPARE(second.after, QStringLiteral("4000"));
    QVERIFY(!second.confirmed);
    const ReportContent::Write &third = content.writes[2];
    QCOMPARE(third.parameter, QStringLiteral("Memory 0200 (1 bytes)"));
    QCOMPARE(third.before, QString());
    QCOMPARE(third.after, QStringLiteral("5A"));
    QVERIFY(third.confirmed);
    const ReportContent::Write &copy = content.writes[3];
    QCOMPARE(copy.parameter, QStringLiteral("LogIntervalCopy"));
    QCOMPARE(copy.before, QString::number(r.f.state.Device.LogInterval));
    QCOMPARE(copy.after, QStringLiteral("45"));
}

void TestReportContent::configurationAsNamedParameters()
{
    ReportFixture r;
    const ReportContent content = r.Content();
    QVERIFY(content.configurationRead);
    QCOMPARE(content.version, QStringLiteral(KAVRIN_VERSION));
    QCOMPARE(content.port, QStringLiteral("Com") + QString::number(r.f.port.CommPort()));
    QCOMPARE(content.settings, r.f.port.Settings());
    QCOMPARE(content.interface, QStringLiteral("RS232"));
    QCOMPARE(content.reading, QStringLiteral("12.5 LB/Sec"));

    const ReportContent::Parameter *maxFlow = Find(content, QStringLiteral("MaxFlow"));
    QVERIFY(maxFlow);
    QCOMPARE(maxFlow->value, QString::number(r.f.state.Device.MaxFlow));
    QCOMPARE(maxFlow->unit, QStringLiteral("Liters/sec"));
    const ReportContent::Parameter *unit = Find(content, QStringLiteral("EngUnitCode"));
    QVERIFY(unit);
    QVERIFY2(unit->value.startsWith(QString::number(r.f.state.Device.EngUnitCode) + QStringLiteral(" (")),
             qPrintable(unit->value));
    // A range beside a box is no unit.
    const ReportContent::Parameter *response = Find(content, QStringLiteral("ResponseTime"));
    QVERIFY(response);
    QCOMPARE(response->unit, QString());
    QCOMPARE(Find(content, QStringLiteral("FluidDensity"))->unit, QStringLiteral("x 0.001 g/L"));
    QCOMPARE(Find(content, QStringLiteral("UserEUString"))->value, r.f.state.Device.UserEUString.left(2));
    // The write-only copies are no configuration of their own.
    QVERIFY(!Find(content, QStringLiteral("LogIntervalCopy")));
}

void TestReportContent::noConfigurationBeforeARead()
{
    LinkFixture f;
    const ReportContent content = CommissioningReport::Build(
        {f.state, f.port, false, false, f.memory.Journal().Entries(), {}, {}, std::nullopt, QDateTime::currentDateTime()});
    QVERIFY(!content.configurationRead);
    QVERIFY(content.configuration.isEmpty());
    QCOMPARE(content.interface, QStringLiteral("RS485"));
    QVERIFY(content.writes.isEmpty());
}

void TestReportContent::proposedNameFromTheDate()
{
    const OperatorDialogs::FileRequest request = CommissioningReport::SaveRequest(QDate(2026, 12, 18));
    QCOMPARE(request.proposedPath, QDir(FileSave::ProposedFolder()).filePath(QStringLiteral("commissioning-2026-12-18.pdf")));
    QCOMPARE(request.filter, QStringLiteral("PDF Files (*.PDF)|*.pdf|All Files (*.*)|*.*"));
}

QTEST_GUILESS_MAIN(TestReportContent)
#include "tst_report_content.moc"
