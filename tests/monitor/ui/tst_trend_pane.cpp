// The trend pane as the operator sees it: a failed read leaves a gap in the line (no
// point at zero, the same colour after it), a change of unit starts a new line named
// with its unit and a note under the chart, the value axis carries the unit, and the
// window chosen sets the time axis.

#include "monitor/PollRecord.h"
#include "monitor/ui/TrendPane.h"

#include <QChart>
#include <QComboBox>
#include <QDateTimeAxis>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QValueAxis>
#include <QtTest>

namespace {
const QDateTime Start = QDateTime(QDate(2026, 12, 18), QTime(10, 0, 0));

PollRecord Poll(int second, const QString &reading, const QString &unit)
{
    PollRecord record;
    record.time = Start.addSecs(second);
    record.reading = reading;
    record.unit = unit;
    record.status = reading.trimmed().isEmpty() ? PollRecord::Status::NoReply : PollRecord::Status::Ok;
    return record;
}

QList<QLineSeries *> Drawn(const TrendPane &pane)
{
    QList<QLineSeries *> lines;
    for (QAbstractSeries *series : pane.Chart()->series())
        if (auto *line = qobject_cast<QLineSeries *>(series); line && line->isVisible() && line->count() > 0)
            lines.append(line);
    return lines;
}

QStringList VisibleMarkers(const TrendPane &pane)
{
    QStringList labels;
    for (QLegendMarker *marker : pane.Chart()->legend()->markers())
        if (marker->isVisible()) labels.append(marker->label());
    return labels;
}
} // namespace

class TestTrendPane : public QObject
{
    Q_OBJECT
private slots:
    void gapsAndUnitChangesAsDrawn()
    {
        TrendPane pane;
        pane.show();
        pane.Add(Poll(0, QStringLiteral(" 12.50"), QStringLiteral("LTR/Min")));
        pane.Add(Poll(1, QStringLiteral(" 13.00"), QStringLiteral("LTR/Min")));
        pane.Add(Poll(2, QString(12, u' '), QStringLiteral("LTR/Min"))); // blanks: the read failed
        pane.Add(Poll(3, QStringLiteral(" 12.75"), QStringLiteral("LTR/Min")));
        pane.Add(Poll(4, QStringLiteral("0.77"), QStringLiteral("M3/Hr")));
        pane.Add(Poll(5, QStringLiteral("0.78"), QStringLiteral("M3/Hr")));

        const QList<QLineSeries *> lines = Drawn(pane);
        QCOMPARE(pane.TracesDrawn(), 3);
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0]->count(), 2);
        QCOMPARE(lines[1]->count(), 1);
        QCOMPARE(lines[2]->count(), 2);
        for (QLineSeries *line : lines)
            for (const QPointF &point : line->points()) QVERIFY(point.y() != 0);
        // A gap breaks the line but starts no other: the piece after it keeps the
        // colour, and a reading alone between gaps still shows as its point.
        QCOMPARE(lines[1]->color(), lines[0]->color());
        QVERIFY(lines[1]->pointsVisible());
        QVERIFY(!lines[0]->pointsVisible());
        QVERIFY(lines[2]->color() != lines[0]->color());
        // The legend names each unit's line once, from its start.
        QTRY_COMPARE(VisibleMarkers(pane), (QStringList{QStringLiteral("LTR/Min from 10:00:00"),
                                                       QStringLiteral("M3/Hr from 10:00:04")}));

        auto *note = pane.findChild<QLabel *>(QStringLiteral("lblTrendNote"));
        QVERIFY(note && note->isVisible());
        QVERIFY2(note->text().contains(QStringLiteral("Unit changed to M3/Hr at 10:00:04")), qPrintable(note->text()));
        auto *values = qobject_cast<QValueAxis *>(pane.Chart()->axes(Qt::Vertical).value(0));
        QCOMPARE(values->titleText(), QStringLiteral("M3/Hr"));
    }

    // Only gaps: nothing drawn, no line left over from before, no note.
    void onlyGapsDrawNoLine()
    {
        TrendPane pane;
        pane.show();
        pane.SetWindowMinutes(1);
        pane.Add(Poll(0, QStringLiteral("5"), QStringLiteral("LTR/Min")));
        for (int s = 61; s < 64; ++s) pane.Add(Poll(s, QString(), QStringLiteral("LTR/Min")));
        QCOMPARE(pane.TracesDrawn(), 0);
        QVERIFY(Drawn(pane).isEmpty());
        QVERIFY(pane.findChild<QLabel *>(QStringLiteral("lblTrendNote"))->isHidden());
        QTRY_VERIFY(VisibleMarkers(pane).isEmpty());
    }

    // The choice of 1, 10 or 60 minutes, 10 to begin with; the time axis ends at the
    // newest point and spans the window chosen.
    void theWindowChosenSetsTheTimeAxis()
    {
        TrendPane pane;
        pane.show();
        auto *choice = pane.findChild<QComboBox *>(QStringLiteral("cboTrendWindow"));
        QCOMPARE(choice->count(), 3);
        QCOMPARE(choice->currentData().toInt(), 10);
        pane.Add(Poll(0, QStringLiteral("1"), QStringLiteral("LTR/Min")));
        pane.Add(Poll(30, QStringLiteral("2"), QStringLiteral("LTR/Min")));
        auto *time = qobject_cast<QDateTimeAxis *>(pane.Chart()->axes(Qt::Horizontal).value(0));
        for (int minutes : {1, 60, 10}) {
            choice->setCurrentIndex(choice->findData(minutes));
            QCOMPARE(pane.Buffer().WindowMinutes(), minutes);
            QCOMPARE(time->max(), Start.addSecs(30));
            QCOMPARE(time->min(), Start.addSecs(30 - 60 * minutes));
        }
    }
};

QTEST_MAIN(TestTrendPane)
#include "tst_trend_pane.moc"
