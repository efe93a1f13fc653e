// The three service panels: keys typed into their boxes, the buttons, the commands
// that open them and the scale factor adjustment with live update, each built on its
// own into the bare shell; and in the main window, the commands the rescale locks,
// the Calibrate command off during Update, and where the panels go.

#include "CalibrationShell.h"
#include "WindowFixture.h"
#include "calibration/FullScaleRescale.h"
#include "calibration/MemoryWrite.h"
#include "calibration/ScaleFactorAdjustment.h"
#include "calibration/ui/FilteredBox.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

using Answer = OperatorDialogs::Answer;
using Frame = Shell::ServiceFrame;

template <typename T = QLineEdit> T *Find(frmTerminal &w, const char *name)
{
    T *widget = w.findChild<T *>(QLatin1String(name));
    if (!widget) qFatal("no %s in the window", name);
    return widget;
}

// The shell with the memory write panel opened through the back door.
void WithMemoryWrite(CalibrationShell &f)
{
    OpenMemoryWrite(f.shell);
    f.Clear();
}

void WithRescale(CalibrationShell &f)
{
    OpenRescale(f.shell, f.dialogs);
    f.Clear();
}

// The window started, with the rescale panel open.
frmTerminal &WithRescale(WindowFixture &f)
{
    frmTerminal &w = f.Start();
    QApplication::setActiveWindow(&w);
    OpenRescale(w, f.dialogs);
    f.port.ClearWrites();
    f.dialogs.messages.clear();
    return w;
}

void Paste(QLineEdit *box, const QString &text)
{
    QApplication::clipboard()->setText(text);
    box->paste();
}

// The commands the rescale panel locks, by design name and toolbar key.
using C = Command;
using B = ToolButton;
const QList<Command> LockedMenus = {C::mnuOpen, C::mnuMSComm, C::mnuProperties, C::mnuDeviceSinhronize,
                                    C::mnuOptionsBackDoor, C::mnuOptionsMemExport, C::mnuOptionsMemImport,
                                    C::mnuOptionsCalibrate, C::mnuOptionsView, C::mnuOptionRescale, C::mnuDProperties,
                                    C::mnuOpenLog, C::mnuCloseLog, C::mnuFileALogO, C::mnuFileALogC, C::mnuOALF};
const QList<ToolButton> LockedButtons = {B::DialPhoneNumber, B::HangUpPhone, B::Properties, B::OpenLogFile,
                                         B::CloseLogFile, B::ALogO, B::ALogC};

// The names and keys of those that are enabled.
QStringList EnabledOf(frmTerminal &w)
{
    QStringList enabled;
    for (Command menu : LockedMenus)
        if (w.Action(menu)->isEnabled()) enabled << Commands::Of(menu).name;
    for (ToolButton button : LockedButtons)
        if (w.Button(button)->isEnabled()) enabled << Commands::Of(button).key;
    for (const char *image : {"imgConnected", "imgNotConnected"})
        if (Find<QWidget>(w, image)->isEnabled()) enabled << image;
    return enabled;
}

// Two of the frame's own controls that cover each other, or an empty text.
QString Overlap(const QWidget *frame)
{
    QList<QWidget *> controls;
    for (QWidget *child : frame->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (child->isVisible()) controls << child;
    for (qsizetype i = 0; i < controls.size(); ++i)
        for (qsizetype j = i + 1; j < controls.size(); ++j)
            if (controls[i]->geometry().intersects(controls[j]->geometry()))
                return controls[i]->objectName() + u' ' + controls[j]->metaObject()->className() + u' '
                       + controls[j]->objectName();
    return {};
}

} // namespace

class TestCalibrationPanels : public QObject
{
    Q_OBJECT
private slots:
    void init() { ShortenIntervals(); }

    // Hexadecimal digits only, lower case taken as upper case; anything else beeps
    // and stays out, pasted text included; Enter moves on only from a complete box.
    void memoryWriteKeys()
    {
        CalibrationShell f;
        WithMemoryWrite(f);
        auto *count = f.Find("txtNumByte");
        auto *address = f.Find("txtSAddress");
        auto *data = f.Find("txtWData");
        QCOMPARE(f.shell.focusWidget(), count);
        QTest::keyClick(count, Qt::Key_A); // lower case a
        QCOMPARE(count->text(), QStringLiteral("A"));
        QCOMPARE(f.dialogs.beeps, 0);
        QTest::keyClick(count, Qt::Key_Backspace);
        QTest::keyClicks(count, QStringLiteral(":g"));
        QCOMPARE(f.dialogs.beeps, 2);
        QTest::keyClick(count, Qt::Key_Return);
        QCOMPARE(f.dialogs.beeps, 3); // empty: stays
        QCOMPARE(f.shell.focusWidget(), count);
        QTest::keyClicks(count, QStringLiteral("0A"));
        QCOMPARE(count->text(), QStringLiteral("0A"));
        QTest::keyClicks(count, QStringLiteral("1"));
        QCOMPARE(count->text(), QStringLiteral("0A")); // two characters at most
        QTest::keyClick(count, Qt::Key_Return);
        QCOMPARE(f.shell.focusWidget(), address);
        QTest::keyClick(address, Qt::Key_Backspace);
        Paste(address, QStringLiteral("7fg0"));
        QCOMPARE(address->text(), QString());
        Paste(address, QStringLiteral("7ffe"));
        QCOMPARE(address->text(), QStringLiteral("7FFE"));
        QTest::keyClick(address, Qt::Key_Return);
        QCOMPARE(f.shell.focusWidget(), data);
        QTest::keyClicks(data, QStringLiteral("B"));
        const int beeps = f.dialogs.beeps;
        QTest::keyClick(data, Qt::Key_Return);
        QCOMPARE(f.dialogs.beeps, beeps + 1);
        QCOMPARE(f.shell.focusWidget(), data);
        QTest::keyClicks(data, QStringLiteral("e"));
        QCOMPARE(data->text(), QStringLiteral("BE"));
        QTest::keyClick(data, Qt::Key_Return);
        QCOMPARE(f.shell.focusWidget(), f.Find<QPushButton>("cmdMWrite"));
        QVERIFY(f.Commands().isEmpty());
    }

    // Typed in lower case, sent as the meter expects; Read shows the bytes at the
    // address before and after the write, and checks the place as Write does.
    void memoryReadAroundAWrite()
    {
        CalibrationShell f;
        WithMemoryWrite(f);
        auto *count = f.Find("txtNumByte");
        auto *address = f.Find("txtSAddress");
        auto *data = f.Find("txtWData");
        auto *shown = f.Find("txtRData");
        auto *read = f.Find<QPushButton>("cmdMRead");
        f.port.Meter().SetValue(0x0300, 2, 0x1234);

        QTest::keyClicks(count, QStringLiteral("02"));
        QTest::keyClicks(address, QStringLiteral("7fff"));
        QTest::mouseClick(read, Qt::LeftButton);
        QCOMPARE(f.dialogs.Texts(),
                 QStringList{"The destination address of the data to be sent\r is not correct! Try again!"});
        QCOMPARE(f.shell.focusWidget(), address);
        QVERIFY(f.Commands().isEmpty());

        address->clear();
        QTest::keyClicks(address, QStringLiteral("0300"));
        QTest::mouseClick(read, Qt::LeftButton);
        QCOMPARE(shown->text(), QStringLiteral("1234"));
        QCOMPARE(f.Commands(), QList<QByteArray>{"M3002:02030000"});

        QTest::keyClicks(data, QStringLiteral("abcd"));
        QTest::mouseClick(f.Find<QPushButton>("cmdMWrite"), Qt::LeftButton);
        QCOMPARE(f.Commands().value(1), QByteArray("M3000:02030000ABCD"));
        QCOMPARE(f.port.Meter().Value(0x0300, 2), 0xABCDu);
        QVERIFY(shown->text().isEmpty());

        QTest::keyClicks(count, QStringLiteral("02"));
        QTest::keyClicks(address, QStringLiteral("0300"));
        QTest::mouseClick(read, Qt::LeftButton);
        QCOMPARE(shown->text(), QStringLiteral("ABCD"));

        // A silent meter: the read says so and shows nothing.
        shown->clear();
        f.port.Meter().faults().silentAfter = f.port.Meter().CommandCount();
        QTest::mouseClick(read, Qt::LeftButton);
        QVERIFY(shown->text().isEmpty());
    }

    void memoryWriteButtons()
    {
        CalibrationShell f;
        WithMemoryWrite(f);
        auto *count = f.Find("txtNumByte");
        auto *address = f.Find("txtSAddress");
        auto *data = f.Find("txtWData");
        QTest::keyClicks(count, QStringLiteral("01"));
        QTest::keyClicks(address, QStringLiteral("8000"));
        QTest::keyClicks(data, QStringLiteral("5A"));
        QTest::mouseClick(f.Find<QPushButton>("cmdMWrite"), Qt::LeftButton);
        QCOMPARE(f.dialogs.Texts(),
                 QStringList{"The destination address of the data to be sent\r is not correct! Try again!"});
        QCOMPARE(f.shell.focusWidget(), address);
        address->clear();
        QTest::keyClicks(address, QStringLiteral("0300"));

        // A refused read-back keeps the boxes for a retry.
        f.port.Meter().faults().wrongReadback = true;
        QTest::mouseClick(f.Find<QPushButton>("cmdMWrite"), Qt::LeftButton);
        QCOMPARE(count->text(), QStringLiteral("01"));
        QCOMPARE(data->text(), QStringLiteral("5A"));
        f.port.Meter().faults().wrongReadback = false;

        // A confirmed write empties them and the focus goes back to the count.
        QTest::mouseClick(f.Find<QPushButton>("cmdMWrite"), Qt::LeftButton);
        QCOMPARE(f.port.Meter().Value(0x0300, 1), 0x5Au);
        QVERIFY(count->text().isEmpty() && address->text().isEmpty() && data->text().isEmpty());
        QCOMPARE(f.shell.focusWidget(), count);

        QTest::keyClicks(count, QStringLiteral("02"));
        QTest::mouseClick(f.Find<QPushButton>("cmdMWCancel"), Qt::LeftButton);
        QVERIFY(f.Frame(Frame::MemoryWrite)->isHidden());
        QVERIFY(count->text().isEmpty());
        QVERIFY(!f.calibration->memoryWrite->Granted());
    }

    // The rescale panel's texts and buttons; it tells the window's command lock when
    // it opens and closes, also when Update is started and stopped meanwhile.
    void rescalePanel()
    {
        CalibrationShell f;
        WithRescale(f);
        QVERIFY(f.Frame(Frame::Rescale)->isVisible());
        QCOMPARE(f.rescaleShown, QList<bool>{true});
        QCOMPARE(f.Find<QLabel>("lblMaxFlowOld")->text(), QStringLiteral("20"));
        QCOMPARE(f.Find<QLabel>("lblScaleFactorOld")->text(), QStringLiteral("100000"));
        QVERIFY(f.Find<QLabel>("lblSFNew")->isHidden());
        QCOMPARE(f.shell.focusWidget(), f.Find("txtMaxFlowNew"));
        QCOMPARE(f.Find("txtMaxFlowNew")->maxLength(), 6);

        f.shell.RunMenu(Command::mnuAutoS);
        QVERIFY(f.state.UpdateActive);
        f.shell.RunMenu(Command::mnuAutoS);
        QVERIFY(!f.state.UpdateActive);
        QVERIFY(f.Frame(Frame::Rescale)->isVisible());
        QCOMPARE(f.rescaleShown, QList<bool>{true});

        QTest::mouseClick(f.Find<QPushButton>("cmdCancelRescale"), Qt::LeftButton);
        QVERIFY(f.Frame(Frame::Rescale)->isHidden());
        QCOMPARE(f.rescaleShown, (QList<bool>{true, false}));
        for (const QByteArray &command : f.Commands()) QVERIFY(!command.startsWith("M3000"));
    }

    // Typing a new maximum and Rescale: the new factor shows, the confirmation, the
    // writes, the success, the closed panel with emptied texts.
    void rescaleThroughThePanel()
    {
        CalibrationShell f;
        WithRescale(f);
        QTest::keyClicks(f.Find("txtMaxFlowNew"), QStringLiteral("30"));
        f.dialogs.answers = {Answer::No};
        QString shownFactor;
        f.dialogs.onAsk = [&](const OperatorDialogs::Message &) {
            if (f.Find<QLabel>("lblSFNew")->isVisible()) shownFactor = f.Find<QLabel>("lblSFNew")->text();
        };
        QTest::mouseClick(f.Find<QPushButton>("cmdRescale"), Qt::LeftButton);
        QCOMPARE(shownFactor, QStringLiteral("150000"));
        QCOMPARE(f.dialogs.Texts().last(), QStringLiteral("WARNING: New Scaling Factor was Not Updated!"));
        QVERIFY(f.Frame(Frame::Rescale)->isHidden());
        QCOMPARE(f.rescaleShown, (QList<bool>{true, false}));

        WithRescale(f);
        QVERIFY(f.Find("txtMaxFlowNew")->text().isEmpty());
        QTest::keyClicks(f.Find("txtMaxFlowNew"), QStringLiteral("30"));
        f.dialogs.answers = {Answer::Yes};
        QTest::mouseClick(f.Find<QPushButton>("cmdRescale"), Qt::LeftButton);
        QCOMPARE(f.dialogs.Texts().last(), QStringLiteral("New Scaling Factor was Successfully Updated!"));
        QCOMPARE(f.port.Meter().Value(0x0118, 4), 150000u);
        QCOMPARE(f.port.Meter().Value(0x0105, 4), 30u);
        QCOMPARE(f.panels.Text(StatusPanel::MaxFlow), QStringLiteral("Max Flow: 30 L/s"));
        QCOMPARE(f.panels.Text(StatusPanel::Status), QStringLiteral("Status: 04 0105 0000001E   30"));
        QVERIFY(f.Frame(Frame::Rescale)->isHidden());
        QVERIFY(f.Find<QLabel>("lblMaxFlowOld")->text().isEmpty());
        QCOMPARE(f.rescaleShown, (QList<bool>{true, false, true, false}));
    }

    // Calibrate: the panel opens with Update, commits write, stopping Update closes it.
    void calibrateWithLiveUpdate()
    {
        CalibrationShell f;
        f.dialogs.answers = {Answer::Yes};
        f.shell.RunMenu(Command::mnuOptionsCalibrate);
        auto *box = f.Find<FilteredBox>("txtScaleFactor");
        QVERIFY(f.Frame(Frame::Calibrate)->isVisible());
        QVERIFY(f.state.UpdateActive);
        QCOMPARE(box->text(), QStringLiteral("100000"));
        QCOMPARE(f.shell.focusWidget(), box);

        // Letters, a point and a minus change nothing, silently; eight digits at most.
        box->setCursorPosition(box->text().size());
        QTest::keyClicks(box, QStringLiteral("a.-"));
        QCOMPARE(box->text(), QStringLiteral("100000"));
        QCOMPARE(f.dialogs.beeps, 0);
        QTest::keyClicks(box, QStringLiteral("123"));
        QCOMPARE(box->text(), QStringLiteral("10000012"));
        Paste(box, QStringLiteral("9"));
        QCOMPARE(box->text(), QStringLiteral("10000012"));
        box->selectAll();
        Paste(box, QStringLiteral("12x"));
        QCOMPARE(box->text(), QStringLiteral("10000012"));
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("101000"));
        QTest::keyClick(box, Qt::Key_Return);
        QTRY_COMPARE(f.port.Meter().Value(0x0118, 4), 101000u);
        QTRY_COMPARE(f.panels.Text(StatusPanel::Status), QStringLiteral("Status: 04 0118 00018A88   101000"));
        QCOMPARE(f.state.Device.ScaleFactor, 101000);
        QCOMPARE(f.confirmed.Text(Param::ScaleFactor), QStringLiteral("101000"));
        QVERIFY(f.Frame(Frame::Calibrate)->isVisible());

        f.shell.RunMenu(Command::mnuAutoS);
        QTRY_VERIFY(!f.state.UpdateActive);
        QVERIFY(f.Frame(Frame::Calibrate)->isHidden());

        // Cancel closes the panel and stops Update.
        f.dialogs.answers = {Answer::Yes};
        f.shell.RunMenu(Command::mnuOptionsCalibrate);
        QVERIFY(f.state.UpdateActive);
        QTest::mouseClick(f.Find<QPushButton>("cmdCancel"), Qt::LeftButton);
        QTRY_VERIFY(!f.state.UpdateActive);
        QVERIFY(f.Frame(Frame::Calibrate)->isHidden());
    }

    // A meter silent during a commit: one message, the box shows the confirmed
    // factor, and the poll goes on once the meter answers again. A lost device
    // stops Update, which closes the panel; nothing reopens the port.
    void calibrateWhenTheMeterFails_data()
    {
        QTest::addColumn<bool>("lost");
        QTest::newRow("silent") << false;
        QTest::newRow("unplugged") << true;
    }
    void calibrateWhenTheMeterFails()
    {
        QFETCH(bool, lost);
        CalibrationShell f;
        f.live.SetPollInterval(20);
        f.dialogs.answers = {Answer::Yes};
        f.shell.RunMenu(Command::mnuOptionsCalibrate);
        QVERIFY(f.state.UpdateActive);
        auto *box = f.Find<FilteredBox>("txtScaleFactor");
        int polls = 0;
        QObject::connect(&f.live, &LiveUpdate::PollFinished, box, [&polls] { ++polls; });
        QTRY_VERIFY(polls > 0);
        f.dialogs.messages.clear();
        // The write leaves; the meter then says nothing until the read-back has failed.
        bool failed = false;
        QObject::connect(&f.link, &LinkTransport::TransmittedTextChanged, box, [&](const QString &command) {
            if (!command.startsWith(QStringLiteral("M3000:040118"))) return;
            if (lost) f.port.LoseDevice();
            else f.port.Meter().faults().silentAfter = f.port.Meter().CommandCount() + 1;
        });
        QObject::connect(&f.link, &LinkTransport::ReadFinished, box, [&](quint64, const LinkTransport::Reply &reply) {
            if (reply.outcome == LinkTransport::Reply::Outcome::Data) return;
            failed = true;
            f.port.Meter().faults().silentAfter = -1;
        });
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("101000"));
        QTest::keyClick(box, Qt::Key_Return);
        if (!lost) QTRY_VERIFY(failed); // with the port gone, no read-back is sent
        QTRY_COMPARE(box->text(), QStringLiteral("100000"));
        QCOMPARE(f.state.Device.ScaleFactor, 100000);
        QCOMPARE(f.panels.Text(StatusPanel::Status), QStringLiteral("Status: Error during Memory Write Operation"));
        // The loss, or the write not verified (Update counts the missing reply).
        QCOMPARE(f.dialogs.messages.size(), 1);
        if (lost) {
            QTRY_VERIFY(!f.state.UpdateActive);
            QVERIFY(f.Frame(Frame::Calibrate)->isHidden());
            QTest::qWait(100);
            QVERIFY(!f.port.PortOpen());
            QVERIFY(!f.live.PollScheduled());
        } else {
            const int before = polls;
            QTRY_VERIFY(polls > before + 1);
            QVERIFY(f.Frame(Frame::Calibrate)->isVisible());
            QVERIFY(f.state.UpdateActive);
        }
    }

    // In the window: while the rescale panel is open the commands that could talk to
    // the meter behind its back are off, also when Update is started and stopped
    // meanwhile; closing brings them back as the logs stand.
    void rescaleLocksTheWindowsCommands()
    {
        WindowFixture f;
        frmTerminal &w = f.Start();
        const QStringList before = EnabledOf(w);
        QVERIFY(before.contains(QStringLiteral("mnuOpenLog")));
        QVERIFY(!before.contains(QStringLiteral("mnuCloseLog")));
        WithRescale(f);
        QVERIFY(Find<QGroupBox>(w, "fraRescale")->isVisible());
        QCOMPARE(EnabledOf(w), QStringList());
        QCOMPARE(Find<QLabel>(w, "lblMaxFlowOld")->text(), QStringLiteral("20"));

        w.RunMenu(Command::mnuAutoS);
        QVERIFY(w.Action(Command::mnuAutoS)->isChecked());
        QCOMPARE(EnabledOf(w), QStringList());
        w.RunMenu(Command::mnuAutoS);
        QVERIFY(!w.Action(Command::mnuAutoS)->isChecked());
        QCOMPARE(EnabledOf(w), QStringList());
        QVERIFY(w.Action(Command::mnuAutoS)->isEnabled());
        QVERIFY(w.Action(Command::mnuCommandsFlow)->isEnabled());

        // The communications log opens meanwhile: its commands stay locked.
        const QString log = f.dir.filePath(QStringLiteral("during.tlg"));
        f.dialogs.openPaths << log;
        w.RunMenu(Command::mnuOpenLog);
        QVERIFY(QFile::exists(log));
        QCOMPARE(EnabledOf(w), QStringList());
        QTest::mouseClick(Find<QPushButton>(w, "cmdCancelRescale"), Qt::LeftButton);
        QVERIFY(Find<QGroupBox>(w, "fraRescale")->isHidden());
        QStringList after = before;
        after.removeAll(QStringLiteral("mnuOpenLog"));
        after.removeAll(QStringLiteral("OpenLogFile"));
        after << QStringLiteral("mnuCloseLog") << QStringLiteral("CloseLogFile");
        QStringList enabled = EnabledOf(w);
        std::sort(after.begin(), after.end());
        std::sort(enabled.begin(), enabled.end());
        QCOMPARE(enabled, after);
        for (const QByteArray &command : f.Commands()) QVERIFY(!command.startsWith("M3000"));

        // A rescale written brings them back too.
        WithRescale(f);
        QCOMPARE(EnabledOf(w), QStringList());
        QTest::keyClicks(Find(w, "txtMaxFlowNew"), QStringLiteral("30"));
        f.dialogs.answers = {Answer::Yes};
        QTest::mouseClick(Find<QPushButton>(w, "cmdRescale"), Qt::LeftButton);
        QCOMPARE(f.dialogs.Texts().last(), QStringLiteral("New Scaling Factor was Successfully Updated!"));
        QVERIFY(Find<QGroupBox>(w, "fraRescale")->isHidden());
        QVERIFY(w.Action(Command::mnuOptionRescale)->isEnabled());
        enabled = EnabledOf(w);
        std::sort(enabled.begin(), enabled.end());
        QCOMPARE(enabled, after);
    }

    // In the window: Calibrate starts Update, during which the command is off; it is
    // on again once Update stops.
    void calibrateIsOffWhileUpdateRuns()
    {
        WindowFixture f;
        frmTerminal &w = f.Start();
        QApplication::setActiveWindow(&w);
        f.dialogs.answers = {Answer::Yes};
        w.RunMenu(Command::mnuOptionsCalibrate);
        QVERIFY(Find<QGroupBox>(w, "fraCalibrate")->isVisible());
        QVERIFY(w.Action(Command::mnuAutoS)->isChecked());
        QVERIFY(!w.Action(Command::mnuOptionsCalibrate)->isEnabled());
        QCOMPARE(w.focusWidget(), Find(w, "txtScaleFactor"));
        w.RunMenu(Command::mnuAutoS);
        QTRY_VERIFY(!w.Action(Command::mnuAutoS)->isChecked());
        QVERIFY(Find<QGroupBox>(w, "fraCalibrate")->isHidden());
        QVERIFY(w.Action(Command::mnuOptionsCalibrate)->isEnabled());
    }

    // The work area keeps the width it got at load. Where a service panel does not
    // fit beside the reading panel it goes below it, whole: squeezed, the new maximum
    // box would cover the old maximum flow.
    void servicePanelsFitTheWorkArea_data()
    {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<bool>("narrow");
        for (const char *panel : {"fraRescale", "FraMemWrite", "fraCalibrate"}) {
            QTest::addRow("%s, narrow work area", panel) << panel << true;
            QTest::addRow("%s, wide work area", panel) << panel << false;
        }
    }
    void servicePanelsFitTheWorkArea()
    {
        QFETCH(QString, panel);
        QFETCH(bool, narrow);
        WindowFixture f;
        frmTerminal &w = f.Start();
        auto *area = Find<QFrame>(w, "fraMulti");
        QWidget *reading = Find<QWidget>(w, "fraMD");
        const int readingWidth = reading->minimumSizeHint().width();
        area->resize(readingWidth + (narrow ? 120 : 700), area->height());
        if (panel == u"fraRescale") {
            WithRescale(f);
        } else if (panel == u"FraMemWrite") {
            QApplication::setActiveWindow(&w);
            OpenMemoryWrite(w);
        } else {
            f.dialogs.answers = {Answer::Yes};
            w.RunMenu(Command::mnuOptionsCalibrate);
        }
        auto *frame = Find<QGroupBox>(w, qPrintable(panel));
        QTRY_VERIFY(frame->isVisible());
        QApplication::processEvents();
        QVERIFY2(area->contentsRect().contains(frame->geometry()), qPrintable(QDebug::toString(frame->geometry())));
        QVERIFY(frame->width() >= frame->minimumSizeHint().width());
        QVERIFY2(Overlap(frame).isEmpty(), qPrintable(Overlap(frame)));
        QVERIFY(!frame->geometry().intersects(reading->geometry()));
        if (narrow) QVERIFY(frame->y() > reading->geometry().bottom());
        else QVERIFY(frame->x() > reading->geometry().right());
    }
};

QTEST_MAIN(TestCalibrationPanels)
#include "tst_calibration_panels.moc"
