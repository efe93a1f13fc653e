// The trend pane as the operator sees it: a failed read leaves a gap in the line (no
// point at zero), a change of unit leaves the new unit's line alone on its axis with
// a note, the value axis carries the unit, the window chosen sets the time axis,
// Pause and a zoom hold the view while polls go on and Home follows again, the
// cursor and the statistics read what is in view, and the exports write it.

#include "ScriptedDialogs.h"
#include "chart/ui/PlotView.h"
#include "monitor/PollRecord.h"
#include "monitor/ui/TrendPane.h"

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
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

double Ms(int second)
{
    return double(Start.addSecs(second).toMSecsSinceEpoch());
}

struct PaneUnderTest
{
    PaneUnderTest() { pane.show(); }
    ScriptedDialogs dialogs;
    TrendPane pane{dialogs};
    PlotView &plot = pane.Plot();
};
} // namespace

class TestTrendPane : public QObject
{
    Q_OBJECT
private slots:
    void gapsAndUnitChangesAsDrawn()
    {
        PaneUnderTest t;
        const QString litres = QStringLiteral("LTR/Min");
        t.pane.Add(Poll(0, QStringLiteral(" 12.50"), litres));
        t.pane.Add(Poll(1, QStringLiteral(" 13.00"), litres));
        t.pane.Add(Poll(2, QString(12, u' '), litres)); // blanks: the read failed
        PollRecord refused = Poll(3, QStringLiteral(" 99.00"), litres);
        refused.status = PollRecord::Status::Refused; // a reading from a poll that failed
        t.pane.Add(refused);
        t.pane.Add(Poll(4, QStringLiteral(" 12.75"), litres));
        // A gap breaks the line but starts no other: one line, two pieces, no zero.
        QCOMPARE(t.plot.Curves().size(), 1);
        QCOMPARE(t.plot.Curves()[0].name, QStringLiteral("Reading [LTR/Min]"));
        QCOMPARE(t.plot.Curves()[0].pieces,
                 (QList<QList<QPointF>>{{{Ms(0), 12.5}, {Ms(1), 13}}, {{Ms(4), 12.75}}}));
        QCOMPARE(t.pane.TracesDrawn(), 2);
        auto *note = t.pane.findChild<QLabel *>(QStringLiteral("lblTrendNote"));
        QVERIFY(note->isHidden());

        // The unit changes: its line alone, on an axis in its unit; the note says why
        // the old one went.
        t.pane.Add(Poll(5, QStringLiteral("0.77"), QStringLiteral("M3/Hr")));
        t.pane.Add(Poll(6, QStringLiteral("0.78"), QStringLiteral("M3/Hr")));
        QCOMPARE(t.plot.Curves().size(), 1);
        QCOMPARE(t.plot.Curves()[0].name, QStringLiteral("Reading [M3/Hr]"));
        QCOMPARE(t.plot.Curves()[0].pieces, (QList<QList<QPointF>>{{{Ms(5), 0.77}, {Ms(6), 0.78}}}));
        QCOMPARE(t.plot.YTitle(), QStringLiteral("Reading [M3/Hr]"));
        QVERIFY(t.plot.Viewport().Y().high < 1); // the axis fits the new unit alone
        QVERIFY(note->isVisible());
        QVERIFY2(note->text().contains(QStringLiteral("Unit changed to M3/Hr at 10:00:05")), qPrintable(note->text()));
        QVERIFY(note->text().contains(QStringLiteral("LTR/Min")));
    }

    // Only gaps: nothing drawn, no line left over from before, no note.
    void onlyGapsDrawNoLine()
    {
        PaneUnderTest t;
        t.pane.SetWindowMinutes(1);
        t.pane.Add(Poll(0, QStringLiteral("5"), QStringLiteral("LTR/Min")));
        for (int s = 61; s < 64; ++s) t.pane.Add(Poll(s, QString(), QStringLiteral("LTR/Min")));
        QCOMPARE(t.pane.TracesDrawn(), 0);
        QVERIFY(t.plot.Curves().isEmpty());
        QVERIFY(t.pane.findChild<QLabel *>(QStringLiteral("lblTrendNote"))->isHidden());
        QCOMPARE(t.pane.lblStatistics->text(), QStringLiteral("No readings in view"));
    }

    // The choice of 1, 10 or 60 minutes, 10 to begin with; the time axis ends at the
    // newest point and spans the window chosen.
    void theWindowChosenSetsTheTimeAxis()
    {
        PaneUnderTest t;
        auto *choice = t.pane.findChild<QComboBox *>(QStringLiteral("cboTrendWindow"));
        QCOMPARE(choice->count(), 3);
        QCOMPARE(choice->currentData().toInt(), 10);
        t.pane.Add(Poll(0, QStringLiteral("1"), QStringLiteral("LTR/Min")));
        t.pane.Add(Poll(30, QStringLiteral("2"), QStringLiteral("LTR/Min")));
        for (int minutes : {1, 60, 10}) {
            choice->setCurrentIndex(choice->findData(minutes));
            QCOMPARE(t.pane.Buffer().WindowMinutes(), minutes);
            QCOMPARE(t.plot.Viewport().X(), (Span{Ms(30 - 60 * minutes), Ms(30)}));
        }
    }

    // Pause holds the stretch of time in view while the polls go on; a zoom holds it
    // too; Home, or Pause again, follows the newest reading. The statistics are
    // those of the readings in view.
    void pauseZoomAndHome()
    {
        PaneUnderTest t;
        t.pane.SetWindowMinutes(1);
        for (int s = 0; s <= 60; ++s) t.pane.Add(Poll(s, QString::number(s % 7), QStringLiteral("LTR/Min")));
        QCOMPARE(t.pane.lblStatistics->text(), QStringLiteral("In view: min 0  max 6  mean %1 LTR/Min (61 readings)")
                                                   .arg(QString::number((3.0 * 56 + 0 + 1 + 2 + 3 + 4) / 61, 'g', 6)));
        t.pane.cmdPause->click();
        QVERIFY(t.pane.Paused());
        const Span held = t.plot.Viewport().X();
        for (int s = 61; s <= 70; ++s) t.pane.Add(Poll(s, QStringLiteral("100"), QStringLiteral("LTR/Min")));
        QCOMPARE(t.plot.Viewport().X(), held);
        QVERIFY(!t.pane.lblStatistics->text().contains(QStringLiteral("max 100")));
        QCOMPARE(t.pane.Buffer().NewestMs(), std::optional<qint64>(qint64(Ms(70))));
        t.pane.cmdPause->click();
        QVERIFY(!t.pane.Paused());
        QCOMPARE(t.plot.Viewport().X(), (Span{Ms(10), Ms(70)}));
        QVERIFY(t.pane.lblStatistics->text().contains(QStringLiteral("max 100")));

        // The wheel zooms in time and holds the view; Home lets it follow again.
        t.plot.setFocus();
        QTest::keyClick(&t.plot, Qt::Key_Plus);
        QVERIFY(t.pane.Paused());
        QCOMPARE(t.plot.Viewport().X().Width(), 30000.0);
        const Span zoomed = t.plot.Viewport().X();
        t.pane.Add(Poll(71, QStringLiteral("5"), QStringLiteral("LTR/Min")));
        QCOMPARE(t.plot.Viewport().X(), zoomed);
        QTest::keyClick(&t.plot, Qt::Key_Home);
        QVERIFY(!t.pane.Paused());
        QCOMPARE(t.plot.Viewport().X(), (Span{Ms(11), Ms(71)}));
        t.pane.Add(Poll(72, QStringLiteral("5"), QStringLiteral("LTR/Min")));
        QCOMPARE(t.plot.Viewport().X(), (Span{Ms(12), Ms(72)}));
    }

    // The cursor reads the nearest reading with its time and unit.
    void theCursorReadout()
    {
        PaneUnderTest t;
        t.pane.Add(Poll(0, QStringLiteral("12.5"), QStringLiteral("LTR/Min")));
        t.pane.Add(Poll(1, QStringLiteral("13"), QStringLiteral("LTR/Min")));
        t.plot.SetCursorAt(Ms(1) - 300);
        QCOMPARE(t.pane.lblCursor->text(), QStringLiteral("10:00:01  13 LTR/Min"));
        QCOMPARE(t.plot.Cursor()->x, Ms(1));
        t.plot.SetCursorAt(std::nullopt);
        QCOMPARE(t.pane.lblCursor->text(), QString());
    }

    void exportsWhatIsInView()
    {
        PaneUnderTest t;
        for (int s = 0; s < 5; ++s) t.pane.Add(Poll(s, QString::number(s + 0.5), QStringLiteral("LTR/Min")));
        QTemporaryDir dir;
        const QStringList paths{dir.filePath(QStringLiteral("trend.csv")), dir.filePath(QStringLiteral("trend.png"))};
        t.dialogs.savePaths = paths;
        t.pane.cmdCsv->click();
        t.pane.cmdPng->click();
        QVERIFY(t.dialogs.messages.isEmpty());
        QFile csv(paths[0]);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = csv.readAll().trimmed().split('\n');
        QCOMPARE(lines.size(), 6);
        QVERIFY(lines[5].trimmed().endsWith(",4.5,LTR/Min"));
        QVERIFY(!QImage(paths[1]).isNull());
    }
};

QTEST_MAIN(TestTrendPane)
#include "tst_trend_pane.moc"
