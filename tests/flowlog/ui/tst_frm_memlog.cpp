// The download dialog: its load, the end-address keys through the widget, Read with
// its list and progress, Cancel during a download, the close during a download, and
// the F4 command of the main window.

#include "DownloadFixture.h"
#include "Readability.h"
#include "WhenShown.h"
#include "TestShell.h"
#include "flowlog/ui/FlowLogInstall.h"
#include "flowlog/ui/frmMemLog.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

namespace {
struct DialogFixture : DownloadFixture
{
    explicit DialogFixture(int pointer = 0x0300)
    {
        device.DataLogPointer = pointer;
        dialog = std::make_unique<frmMemLog>(download, device, f.guarded);
        dialog->show();
    }
    std::unique_ptr<frmMemLog> dialog;
};
} // namespace

class TestFrmMemLog : public QObject
{
    Q_OBJECT

private slots:
    void init() { ShortenIntervals(); }

    void theLoad()
    {
        DialogFixture d(0x0300);
        QCOMPARE(d.dialog->windowTitle(), QStringLiteral("Read Memory Log to File"));
        QCOMPARE(d.dialog->Frame1->title(), QStringLiteral("Flow Values"));
        QCOMPARE(d.dialog->txtEAddr->text(), QStringLiteral("0300"));
        QCOMPARE(d.dialog->txtEAddr->maxLength(), 4);
        QVERIFY(d.dialog->Text1->toPlainText().isEmpty());
        QVERIFY(d.f.dialogs.messages.isEmpty());
        // No count of blocks before a Read has asked for some.
        QCOMPARE(d.dialog->PrgBar1->text(), QString());
    }

    void theProgressBarCountsTheBlocksOfTheLastRead()
    {
        DialogFixture d(0x0300);
        d.dialog->cmdRead->click();
        QCOMPARE(d.dialog->PrgBar1->text(), QStringLiteral("2 of 2 blocks"));
        // A Read to 0200 asks for no block: the bar counts none, nor the last Read's.
        d.dialog->txtEAddr->setSelection(1, 1);
        QTest::keyClick(d.dialog->txtEAddr, '2');
        QCOMPARE(d.dialog->txtEAddr->text(), QStringLiteral("0200"));
        d.dialog->cmdRead->click();
        QCOMPARE(d.Reads().size(), 2);
        QCOMPARE(d.dialog->PrgBar1->text(), QString());
    }

    void keysInTheBox()
    {
        DialogFixture d(0x0300);
        QLineEdit *box = d.dialog->txtEAddr;
        box->setSelection(3, 1);
        QTest::keyClick(box, 'F'); // overwrites the last digit: 030F stays in range
        QCOMPARE(box->text(), QStringLiteral("030F"));
        box->setSelection(3, 1);
        QTest::keyClick(box, 'f'); // lower case: beep
        QCOMPARE(box->text(), QStringLiteral("030F"));
        QCOMPARE(d.f.dialogs.beeps, 1);
        QTest::keyClick(box, Qt::Key_Return); // in range: nothing, and no download
        QVERIFY(d.Reads().isEmpty());
        QVERIFY(d.dialog->isVisible());
        // Backspace leaves 030, out of range: the message, and the pointer is back.
        box->setCursorPosition(4);
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(d.f.dialogs.messages.size(), 1);
        QCOMPARE(box->text(), QStringLiteral("0300"));
        QCOMPARE(d.f.dialogs.beeps, 1);
    }

    void readListsTheSamplesAndShowsProgress()
    {
        DialogFixture d(0x0300);
        d.FillWithAddresses();
        QTest::mouseClick(d.dialog->cmdRead, Qt::LeftButton);
        QCOMPARE(int(d.table.FlowSampleCount), 254);
        const QStringList lines = d.dialog->Text1->toPlainText().split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 254);
        QCOMPARE(lines.first(), QStringLiteral("00001    0200    0200    512"));
        QCOMPARE(lines.last(), QStringLiteral("00254    03FA    03FA    1018"));
        QCOMPARE(d.dialog->PrgBar1->value(), 2);
        QCOMPARE(d.dialog->PrgBar1->maximum(), 2);
        QVERIFY(d.dialog->cmdSave->isEnabled());
        QCOMPARE(d.dialog->lblState->text(), QStringLiteral("254 samples read."));
    }

    // The state under the list (here after a Read) stands out from the dialog's
    // face on a light desktop and on a dark one.
    void everyLabelReadsOnADarkDesktop_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light desktop") << false;
        QTest::newRow("dark desktop") << true;
    }
    void everyLabelReadsOnADarkDesktop()
    {
        QFETCH(bool, dark);
        const QPalette before = QApplication::palette();
        if (dark) QApplication::setPalette(DarkPalette());
        DialogFixture d(0x0300);
        d.FillWithAddresses();
        QTest::mouseClick(d.dialog->cmdRead, Qt::LeftButton);
        QVERIFY(!d.dialog->lblState->text().isEmpty());
        const QStringList unreadable = UnreadableLabels(d.dialog.get());
        QApplication::setPalette(before);
        QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(u'|')));
    }

    void cancelStopsTheDownloadAndTheDialogStays()
    {
        DialogFixture d(0x7FFF);
        d.OnRead(3, [&] {
            QVERIFY(!d.dialog->cmdRead->isEnabled());
            QVERIFY(!d.dialog->cmdSave->isEnabled());
            d.dialog->cmdCancel->click();
        });
        d.dialog->cmdRead->click();
        QVERIFY(d.dialog->isVisible());
        QCOMPARE(d.download.CurrentState(), FlowLogDownload::State::Idle);
        QCOMPARE(d.dialog->Download().LastOutcome(), FlowLogDownload::Outcome::Cancelled);
        QCOMPARE(int(d.table.FlowSampleCount), 3 * 127);
        QCOMPARE(d.dialog->lblState->text(), QStringLiteral("Stopped after 3 of 127 blocks: 381 samples kept."));
        QVERIFY(d.dialog->cmdSave->isEnabled());
        d.dialog->cmdCancel->click(); // now Cancel closes
        QVERIFY(!d.dialog->isVisible());
    }

    // Space on Read starts the download; while it runs the focus is on Cancel, not on
    // a button off for the while; when it ends the focus is on the next step: Save for
    // the samples read, Read again when none came.
    void theFocusFollowsTheDownload_data()
    {
        QTest::addColumn<bool>("meterAnswers");
        QTest::addColumn<QString>("after");
        QTest::newRow("complete") << true << "cmdSave";
        QTest::newRow("nothing read") << false << "cmdRead";
    }
    void theFocusFollowsTheDownload()
    {
        QFETCH(bool, meterAnswers);
        QFETCH(QString, after);
        DialogFixture d(0x0300);
        d.FillWithAddresses();
        if (!meterAnswers) d.Meter().faults().silentAfter = 0;
        QVERIFY(QTest::qWaitForWindowActive(d.dialog.get()));
        d.dialog->cmdRead->setFocus();
        QTRY_VERIFY(d.dialog->cmdRead->hasFocus());
        QWidget *during = nullptr;
        d.OnRead(1, [&] { during = d.dialog->focusWidget(); });
        QTest::keyClick(d.dialog->cmdRead, Qt::Key_Space);
        QCOMPARE(d.download.CurrentState(), FlowLogDownload::State::Idle);
        QCOMPARE(during, d.dialog->cmdCancel);
        QCOMPARE(d.dialog->focusWidget()->objectName(), after);
    }

    void closingDuringADownloadStopsIt()
    {
        DialogFixture d(0x7FFF);
        d.OnRead(2, [&] { d.dialog->close(); });
        d.dialog->cmdRead->click();
        QVERIFY(!d.dialog->isVisible());
        QCOMPARE(d.dialog->Download().LastOutcome(), FlowLogDownload::Outcome::Cancelled);
        QCOMPARE(d.Reads().size(), 2);
        QVERIFY(d.f.dialogs.messages.isEmpty());
    }

    void theDownloadCommandOpensTheDialogOnYes()
    {
        ShellFixture f;
        QString seenFrom;
        qsizetype seenRows = 0;
        const std::unique_ptr<FlowLogTable> table =
            FlowLogInstall::Install(f.shell, f.meter, f.state, [&](const FlowLogTable &seen, const QString &source) {
                seenRows = seen.Rows.size();
                seenFrom = source;
            });
        f.Open();
        f.state.Device.DataLogPointer = 0x0456;
        f.dialogs.answers = {OperatorDialogs::Answer::Yes};
        QString shownAddress;
        bool read = false;
        WhenModalShown<frmMemLog>([&](frmMemLog &dialog) {
            shownAddress = dialog.txtEAddr->text();
            f.port.ClearWrites();
            dialog.cmdRead->click();
            read = dialog.Download().SampleCount() == 3 * 127;
            dialog.cmdCancel->click();
        });
        f.shell.RunMenu(Command::mnuOALF);
        QCOMPARE(shownAddress, QStringLiteral("0456"));
        QVERIFY(read);
        // The samples read stay for the report, and it hears where they came from.
        QCOMPARE(table->Rows.size(), 3 * 127);
        QCOMPARE(seenRows, 3 * 127);
        QCOMPARE(seenFrom, QStringLiteral("Downloaded from the meter"));
        QCOMPARE(f.port.Written().count('\x1A'), 3); // the command itself does not synchronise
    }
};

QTEST_MAIN(TestFrmMemLog)
#include "tst_frm_memlog.moc"
