// The Device Properties dialog as the operator uses it: its pages and captions, keys
// typed into its boxes, its buttons, the binding to the Device menu (the command
// built on its own into the bare shell), and input while a write still waits for the
// meter.

#include "PropertiesFixture.h"
#include "Readability.h"
#include "TestShell.h"
#include "WhenShown.h"
#include "monitor/LiveUpdate.h"
#include "properties/EntryRules.h"
#include "properties/ui/PropertiesInstall.h"
#include "properties/ui/frmDProp.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

namespace {

using DeviceEncoding::OutputFlag;

// The dialog on its own, over the link to the in-process meter after a
// synchronisation.
struct DialogFixture
{
    // The order matters: setUp changes the meter before the link opens, so the synchronisation
    // already reads the changed values. The commands of the synchronisation are then cleared,
    // which leaves only what the dialog itself sends, and the dialog is built last, over a filled
    // state.
    explicit DialogFixture(const std::function<void(MeterModel &)> &setUp = {})
    {
        // Calling an empty std::function throws, so a fixture without a setUp must skip this.
        if (setUp) setUp(f.port.Meter());
        f.Open();
        f.sync.SynchronizeDevice();
        f.port.ClearWrites();
        dialog = std::make_unique<frmDProp>(editor);
        dialog->show();
    }

    // Looks a widget up by object name and type. A missing one ends the whole test program with
    // its name, so callers may use the result without a null check.
    template <typename T = QLineEdit> T *Find(const char *name) const
    {
        T *widget = dialog->findChild<T *>(QLatin1String(name));
        if (!widget) qFatal("no %s in the dialog", name);
        return widget;
    }
    // Replaces the box's text by typing, as the operator does.
    void Type(const char *box, const QString &text)
    {
        // The keys go through the box's own key handling, so characters it refuses are missing
        // afterwards: "3a-0" leaves "30". Nothing is committed until Enter() or a click on OK.
        QLineEdit *edit = Find(box);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }
    void Enter(const char *box) { QTest::keyClick(Find(box), Qt::Key_Return); }
    QStringList Commands() const { return f.port.WrittenCommands(); }

    // The members are built in this order and destroyed in reverse: the editor is constructed from
    // the link fixture and the confirmed values, so both must stand before it.
    LinkFixture f;
    ConfirmedValues confirmed;
    QString reading = QStringLiteral("000.00");
    // The lambda holds this, so a fixture must stay where it was built and not be copied or moved.
    // It supplies a fixed display reading where CommandFixture asks the live update.
    DeviceProperties editor{f.state, confirmed, f.memory, f.guarded, [this] { return reading; }};
    // Declared last so that the dialog goes first, while the editor it works on still exists.
    std::unique_ptr<frmDProp> dialog;
};

// The Device Properties command on its own in the bare shell, after a
// synchronisation, with live update reading the display and refreshing the status
// panels for it as the window's does.
struct CommandFixture : ShellFixture
{
    // Installs the command before the link opens, then synchronises and drops both the commands
    // and the messages of that step, so a test sees only what its own menu command causes.
    explicit CommandFixture(const std::function<void(MeterModel &)> &setUp = {})
    {
        PropertiesInstall::Install(shell, meter, state, confirmed,
                                   {[this] { return live.GetDispFlowEU(); },
                                    [this] {
                                        // Counts the request and still passes it on, so a test can
                                        // check both that a refresh was asked for and that the
                                        // panel changes.
                                        ++refreshes;
                                        live.RefreshStatusSoon();
                                    }});
        if (setUp) setUp(port.Meter());
        Open();
        sync.SynchronizeDevice();
        port.ClearWrites();
        dialogs.messages.clear();
    }

    QList<QByteArray> Commands() const { return port.WrittenCommandBytes(); }

    ConfirmedValues confirmed;
    // Built from members of the base fixture, which are complete before this one. The lambdas
    // given to Install use it through this.
    LiveUpdate live{state, link, talk, memory, sync, guarded};
    int refreshes = 0; // the status refreshes asked for
};

// Must be called before the menu command, because RunMenu does not return while the modal dialog
// is open. The given function therefore also has to close the dialog.
void WhenShown(const std::function<void(frmDProp &)> &drive) { WhenModalShown<frmDProp>(drive); }

// Finds the box's row in its parent's grid and returns the label in column 2 of that row. It
// relies on the box sitting directly in a widget with a grid layout and on a label in that cell.
QString RightCaption(QLineEdit *box)
{
    auto *grid = qobject_cast<QGridLayout *>(box->parentWidget()->layout());
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(grid->indexOf(box), &row, &column, &rowSpan, &columnSpan);
    return qobject_cast<QLabel *>(grid->itemAtPosition(row, 2)->widget())->text();
}

// A caption belongs to a box through the label's buddy, not its position. A box without one yields
// "(none)", which then shows up in the failed comparison.
QString Caption(const frmDProp &dialog, QLineEdit *box)
{
    for (QLabel *label : dialog.findChildren<QLabel *>())
        if (label->buddy() == box) return label->text();
    return QStringLiteral("(none)");
}

// Climbs from the parent upwards, so the nearest enclosing group box gives the title, and a widget
// outside any group gives an empty text.
QString GroupTitle(QWidget *widget)
{
    for (QWidget *w = widget->parentWidget(); w; w = w->parentWidget())
        if (auto *group = qobject_cast<QGroupBox *>(w)) return group->title();
    return {};
}

} // namespace

class TestFrmDProp : public QObject
{
    Q_OBJECT
private slots:
    // QTest runs this before each test function and each data row, so no test depends on another
    // having shortened the intervals or stopped the combo box animation.
    void init()
    {
        ShortenIntervals();
        QApplication::setEffectEnabled(Qt::UI_AnimateCombo, false);
    }

    void pagesCaptionsAndValues();
    void typedValueReachesTheMeter();
    void keysTheBoxesTake();
    void unconfirmedWriteShowsTheConfirmedText();
    void inputDuringAWriteIsIgnored();
    void okAndCancel();
    void meterSilentDuringOk();
    void deviceMenuOpensTheDialog();
    void setToZeroReadsTheMetersDisplay();
    void everyLabelReadsOnADarkDesktop_data();
    void everyLabelReadsOnADarkDesktop();
    void anEditAfterAnUnplugTriesThePort();
};

void TestFrmDProp::pagesCaptionsAndValues()
{
    DialogFixture d;
    frmDProp &dialog = *d.dialog;
    QVERIFY(d.Commands().isEmpty()); // the opening sends nothing
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Device Properties"));
    QCOMPARE(dialog.tabSettings->count(), 4);
    const QStringList tabs = {"General...", "Miscellaneous...", "Linearizer...", "Program..."};
    for (int i = 0; i < 4; ++i) QCOMPARE(dialog.tabSettings->tabText(i), tabs[i]);
    // CurrentPage() counts from 1 while the tab widget counts from 0, so tab index 0 is page 1.
    QCOMPARE(dialog.CurrentPage(), 1);

    // One row per box: page is the zero-based tab index, caption the buddy label, right the unit
    // or range text beside the box, length its character limit and shown the value after the
    // synchronisation. Blanks in the captions are compared too.
    const struct
    {
        const char *control;
        int page;
        const char *caption;
        const char *right;
        int length;
        const char *shown;
    } boxes[] = {
        {"txtMeasureInter", 0, "Measurement Interval:", "x 20 ms", 3, "15"},
        {"txtMaxFlow", 0, "Maximum  Flow:", "Liters/sec", 7, "20"},
        {"txtMinFlow", 0, "Minimum Flow: ", "Liters/sec", 6, "1"},
        {"txtHighFcut", 0, "High Frequensy Cutoff : ", "Hz", 4, "2000"},
        {"txtLowFcut", 0, "Low Frequensy Cutoff : ", "Hz", 4, "5"},
        {"txtScaleFactor", 0, "Scaling Factor:  ", "x 0.001 Pulses/L/Sec", 9, "100000"},
        {"txtResponseTime", 0, "Response Time:", "[0-10]", 2, "3"},
        {"txtTurbWindow", 0, "Turbulence Window:", "%", 3, "10"},
        {"txtFluDensity", 0, "Fluid Density: ", "x 0.001 g/L", 7, "998000"},
        {"txtTimeOut", 0, "Time Out:", "Sec", 2, "5"},
        {"txtPassword", 0, "Password: ", "Three digits only", 3, "123"},
        {"txtmAOffset", 1, "4-20 mA Offset:", "Counts", 4, "800"},
        {"txtmAScale", 1, "4-20 mA Scale:", "Counts", 4, "4000"},
        {"txtUDEUString", 1, "User Defined EU:", "(two characters)", 2, "GA"},
        {"txtUDKfactor", 1, "User Defined EU K-Factor", "x 0.001 (Unit/L)", 8, "1000"},
        {"txtLogInterval", 1, "Data Log Interval:", "Min", 3, "30"},
        {"txtDataPointer", 1, "Data Log Pointer:", "(0200h - 7999h)", 4, "0400"},
        {"txt1Percent", 2, "1% Correction: ", "[0-100]", 3, "0"},
        {"txt2Percent", 2, "2% Correction", "[0-100]", 3, "0"},
        {"txt3Percent", 2, "3% Correction", "[0-100]", 3, "0"},
        {"txtAFCor", 2, "AF Correction", "[0-9999]", 4, "100"},
        {"txtBFCor", 2, "BF Correction", "[0-9999]", 4, "100"},
    };
    for (const auto &b : boxes) {
        // Searching only below the page's widget also proves the placement: a box on another tab
        // comes back null and fails with its name.
        QLineEdit *box = dialog.tabSettings->widget(b.page)->findChild<QLineEdit *>(QLatin1String(b.control));
        QVERIFY2(box, b.control);
        QCOMPARE(Caption(dialog, box), QLatin1String(b.caption));
        QCOMPARE(RightCaption(box), QLatin1String(b.right));
        QCOMPARE(box->maxLength(), b.length);
        QCOMPARE(box->text(), QLatin1String(b.shown));
    }
    QCOMPARE(d.Find("txtPassword")->echoMode(), QLineEdit::Password);
    // text() still returns the real digits, as the table checks; only the displayed text is
    // masked, and with an asterisk whatever the style's own mask character is.
    QCOMPARE(d.Find("txtPassword")->displayText(), QStringLiteral("***"));

    auto *units = d.Find<QComboBox>("cboEUnit");
    auto *timeBases = d.Find<QComboBox>("cboEUTimeBase");
    QStringList unitTexts, timeBaseTexts;
    for (int i = 0; i < units->count(); ++i) unitTexts << units->itemText(i);
    for (int i = 0; i < timeBases->count(); ++i) timeBaseTexts << timeBases->itemText(i);
    // The order is part of the protocol: the list index is what goes to the meter. LTR is index 5
    // and CUM index 6, and choosing CUM writes 06 in typedValueReachesTheMeter. Reordering the
    // texts would change the unit written.
    QCOMPARE(unitTexts, QStringList({"LB", "KG", "TON", "TONN", "CFT", "LTR", "CUM", "GAL", "UD"}));
    QCOMPARE(timeBaseTexts, QStringList({"Sec", "Min", "Hour", "Day"}));
    QCOMPARE(GroupTitle(units), QStringLiteral("&Engineering Units"));
    QCOMPARE(GroupTitle(timeBases), QStringLiteral("EU Time Base"));
    QCOMPARE(units->currentText(), QStringLiteral("LTR"));
    QCOMPARE(timeBases->currentText(), QStringLiteral("Min"));

    const struct
    {
        const char *name;
        const char *text;
        const char *group;
        bool checked; // the meter's OutputFlags are 01
    } options[] = {
        {"optPulse0", "Sensor", "Pulse Output", false},
        {"optPulse1", "M Interval", "Pulse Output", true},
        {"optEnable0", "Enabled", "Error Messages", true},
        {"optEnable1", "Disabled", "Error Messages", false},
    };
    // The flags byte 01 selects M Interval and leaves the error messages enabled; each button must
    // show its state, sit in its named group and lie on the second page.
    for (const auto &o : options) {
        auto *button = d.Find<QRadioButton>(o.name);
        QCOMPARE(button->text(), QLatin1String(o.text));
        QCOMPARE(GroupTitle(button), QLatin1String(o.group));
        QCOMPARE(button->isChecked(), o.checked);
        QVERIFY(dialog.tabSettings->widget(1)->isAncestorOf(button));
    }

    QCOMPARE(GroupTitle(dialog.lblTotal), QStringLiteral("Totalizer Reading"));
    QCOMPARE(dialog.lblTotal->text(), QStringLiteral("00000000"));
    QCOMPARE(dialog.lblTotalEU->text(), QStringLiteral("LTR"));
    QCOMPARE(dialog.cmdTSetZero->text(), QStringLiteral("Set to Zero"));
    QCOMPARE(dialog.cmdOK->text(), QStringLiteral("OK"));
    QCOMPARE(dialog.cmdCancel->text(), QStringLiteral("Cancel"));

    dialog.tabSettings->setCurrentIndex(2);
    QCOMPARE(dialog.CurrentPage(), 3);
    // isVisible() is true only on the page being shown, so this pair proves that the page really
    // changed.
    QVERIFY(d.Find("txtAFCor")->isVisible());
    QVERIFY(!d.Find("txtTimeOut")->isVisible());
    QVERIFY(d.Commands().isEmpty());
    QVERIFY(d.f.dialogs.messages.isEmpty());
}

void TestFrmDProp::typedValueReachesTheMeter()
{
    DialogFixture d;
    d.Type("txtTimeOut", QStringLiteral("30"));
    QVERIFY(d.Commands().isEmpty()); // typing alone writes nothing
    d.Enter("txtTimeOut");
    // The write carries the byte count 01, the address 01E9, 00 and the data 1E, which is 30. The
    // second command reads the same address back for the verification.
    QCOMPARE(d.Commands(), QStringList({"M3000:0101E9001E", "M3002:0101E900"}));
    // A confirmed write has to reach four places: the meter's memory, the box, the confirmed texts
    // and the device state.
    QCOMPARE(d.f.port.Meter().Byte(0x01E9), quint8(30));
    QCOMPARE(d.Find("txtTimeOut")->text(), QStringLiteral("30"));
    QCOMPARE(d.confirmed.Text(Param::TimeOut), QStringLiteral("30"));
    QCOMPARE(d.f.state.Device.TimeOut, 30);
    QVERIFY(d.dialog->isVisible()); // Enter does not close the dialog
    QVERIFY(d.dialog->lblBusy->text().isEmpty());

    // A list and an option commit when chosen.
    d.f.port.ClearWrites();
    auto *units = d.Find<QComboBox>("cboEUnit");
    units->setFocus();
    // One step down from LTR, index 5, selects CUM, index 6, hence the byte 06 at 01E4.
    QTest::keyClick(units, Qt::Key_Down);
    QCOMPARE(units->currentText(), QStringLiteral("CUM"));
    QCOMPARE(d.Commands(), WriteAndVerify(QStringLiteral("01"), QStringLiteral("01E4"), QStringLiteral("06")));
    d.f.port.ClearWrites();
    d.dialog->tabSettings->setCurrentIndex(1);
    QTest::mouseClick(d.Find<QRadioButton>("optEnable1"), Qt::LeftButton);
    // Switching the error messages off turns the flags from 01 to 03, so the pulse choice
    // survives. The new byte goes to two addresses, 01EA first and then 0026, each with its own
    // verification.
    QCOMPARE(d.Commands(), WriteAndVerify(QStringLiteral("01"), QStringLiteral("01EA"), QStringLiteral("03"))
                               + WriteAndVerify(QStringLiteral("01"), QStringLiteral("0026"), QStringLiteral("03")));
    QVERIFY(d.Find<QRadioButton>("optEnable1")->isChecked());
    QVERIFY(d.f.dialogs.messages.isEmpty());
}

void TestFrmDProp::keysTheBoxesTake()
{
    DialogFixture d;
    // The letter and the minus sign are swallowed without a beep, which leaves "30".
    d.Type("txtTimeOut", QStringLiteral("3a-0"));
    QCOMPARE(d.Find("txtTimeOut")->text(), QStringLiteral("30"));
    d.Type("txtMaxFlow", QStringLiteral("12.5"));
    // Outside the tenths mode the point is dropped, so the same keys give 125 here and 12.5
    // further down.
    QCOMPARE(d.Find("txtMaxFlow")->text(), QStringLiteral("125"));
    QCOMPARE(d.f.dialogs.beeps, 0);
    d.Type("txtDataPointer", QStringLiteral("0a0B"));
    // The pointer box refuses the lower case "a" with a beep and takes the other three keys, which
    // leaves "00B", one character short of a pointer.
    QCOMPARE(d.Find("txtDataPointer")->text(), QStringLiteral("00B"));
    QCOMPARE(d.f.dialogs.beeps, 1);
    d.Enter("txtDataPointer"); // three characters: only a beep
    QCOMPARE(d.f.dialogs.beeps, 2);
    QVERIFY(d.Commands().isEmpty());

    // Pasted text reaches the box; its commit refuses it with the range text.
    QLineEdit *timeOut = d.Find("txtTimeOut");
    timeOut->setFocus();
    timeOut->selectAll();
    // insert() sends no key events, so the key filter never sees the "x", just as with a paste.
    // Only the check at commit can stop it.
    timeOut->insert(QStringLiteral("x7"));
    d.Enter("txtTimeOut");
    QCOMPARE(d.f.dialogs.Texts(), QStringList{EntryRules::RangeMessage(QStringLiteral(" permissible range [0-255]"))});
    QVERIFY(d.Commands().isEmpty());

    // AF Correction 202: the Maximum Flow box takes "." from the next key on.
    d.f.dialogs.messages.clear();
    // The value must be committed with Enter to count: it is the correction in the device state
    // that puts Maximum Flow into tenths.
    d.Type("txtAFCor", QStringLiteral("202"));
    d.Enter("txtAFCor");
    QCOMPARE(d.f.state.Device.AFCorrection, 202);
    d.Type("txtMaxFlow", QStringLiteral("12.5"));
    QCOMPARE(d.Find("txtMaxFlow")->text(), QStringLiteral("12.5"));
    QCOMPARE(d.Find("txtMaxFlow")->maxLength(), 7);
    d.f.port.ClearWrites();
    d.Enter("txtMaxFlow");
    // 12.5 is sent as 125 tenths, 7D in hex, padded to the four bytes of this parameter.
    QCOMPARE(d.Commands(), WriteAndVerify(QStringLiteral("04"), QStringLiteral("0105"), QStringLiteral("0000007D")));
    QVERIFY(d.f.dialogs.messages.isEmpty());

    // A wheel turned over a list the operator is not working in changes nothing.
    auto *timeBases = d.Find<QComboBox>("cboEUTimeBase");
    // Sends one wheel notch downwards straight to the list, whether or not it has the focus, so
    // the list itself must decide to ignore it.
    auto turnWheel = [&] {
        QWheelEvent wheel(QPointF(5, 5), timeBases->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(timeBases, &wheel);
    };
    d.f.port.ClearWrites();
    // hasFocus() is true only in the active window, so without this the second turn would be
    // ignored like the first.
    QApplication::setActiveWindow(d.dialog.get());
    d.Find("txtTimeOut")->setFocus();
    turnWheel();
    QCOMPARE(timeBases->currentText(), QStringLiteral("Min"));
    QVERIFY(d.Commands().isEmpty());
    timeBases->setFocus();
    QVERIFY(timeBases->hasFocus());
    // With the focus on the list the same notch moves from Min, index 1, to Hour, index 2, and
    // commits at once: 02 goes to 0104.
    turnWheel();
    QCOMPARE(timeBases->currentText(), QStringLiteral("Hour"));
    QCOMPARE(d.Commands(), WriteAndVerify(QStringLiteral("01"), QStringLiteral("0104"), QStringLiteral("02")));
}

void TestFrmDProp::unconfirmedWriteShowsTheConfirmedText()
{
    DialogFixture d;
    // The meter now answers the verification with a wrong byte: 1E is written and 1F comes back,
    // as the message shows.
    d.f.port.Meter().faults().wrongReadback = true;
    d.Type("txtTimeOut", QStringLiteral("30"));
    d.Enter("txtTimeOut");
    QCOMPARE(d.Commands().size(), 2);
    QCOMPARE(d.f.dialogs.Texts(), QStringList{QStringLiteral("Verify data is failed!\r data recieved: 1F")});
    // A write that is not confirmed leaves the old value standing everywhere: the box returns to 5
    // and the state never takes 30. The list and the option below fall back the same way.
    QCOMPARE(d.Find("txtTimeOut")->text(), QStringLiteral("5"));
    QCOMPARE(d.f.state.Device.TimeOut, 5);

    d.f.port.ClearWrites();
    auto *units = d.Find<QComboBox>("cboEUnit");
    units->setFocus();
    QTest::keyClick(units, Qt::Key_Down);
    QCOMPARE(d.Commands().size(), 2);
    QCOMPARE(units->currentText(), QStringLiteral("LTR"));

    d.dialog->tabSettings->setCurrentIndex(1);
    QTest::mouseClick(d.Find<QRadioButton>("optPulse0"), Qt::LeftButton);
    QVERIFY(d.Find<QRadioButton>("optPulse1")->isChecked());
}

// A key or click while a verified write waits for the meter starts nothing: no second
// write inside the first, no change to a box, no closing. Afterwards all works again.
void TestFrmDProp::inputDuringAWriteIsIgnored()
{
    DialogFixture d;
    // An answer is ready in case Set to Zero did ask. The click would then go through and show in
    // the messages and commands, instead of stopping at the question.
    d.f.dialogs.answers = {OperatorDialogs::Answer::Yes};
    QString busyText;
    bool ranDuringWrite = false;
    // The timer fires once events are processed, which first happens while the write started below
    // waits for the meter. With the dialog as its context it is dropped if the dialog goes first.
    QTimer::singleShot(0, d.dialog.get(), [&] {
        ranDuringWrite = d.dialog->Editor().Busy();
        busyText = d.dialog->lblBusy->text();
        QLineEdit *response = d.Find("txtResponseTime");
        QTest::keyClicks(response, QStringLiteral("7"));
        QTest::keyClick(response, Qt::Key_Return);
        QTest::mouseClick(d.dialog->tabSettings->tabBar(), Qt::LeftButton, {},
                          d.dialog->tabSettings->tabBar()->tabRect(1).center());
        QTest::mouseClick(d.Find<QRadioButton>("optEnable1"), Qt::LeftButton);
        QTest::mouseClick(d.dialog->cmdTSetZero, Qt::LeftButton);
        QTest::mouseClick(d.dialog->cmdOK, Qt::LeftButton);
        // Escape, close() and reject() are separate ways out of a dialog, and each must be held
        // back while the write is pending.
        QTest::keyClick(d.dialog.get(), Qt::Key_Escape);
        d.dialog->close();
        d.dialog->reject();
    });
    d.Type("txtTimeOut", QStringLiteral("30"));
    d.Enter("txtTimeOut");

    // Without this check the test could pass with the input arriving before or after the write,
    // proving nothing.
    QVERIFY(ranDuringWrite);
    QCOMPARE(busyText, QStringLiteral("Waiting for the meter: Time Out..."));
    // Only the one write and its verification went out: neither the typed 7 nor the option nor Set
    // to Zero got between them.
    QCOMPARE(d.Commands(), QStringList({"M3000:0101E9001E", "M3002:0101E900"}));
    QVERIFY(d.f.dialogs.messages.isEmpty());
    QCOMPARE(d.Find("txtResponseTime")->text(), QStringLiteral("3"));
    QCOMPARE(d.dialog->CurrentPage(), 1);
    QVERIFY(d.Find<QRadioButton>("optEnable0")->isChecked());
    QVERIFY(d.dialog->isVisible());
    QVERIFY(d.dialog->lblBusy->text().isEmpty());
    QCOMPARE(d.dialog->lblResult->text(), QStringLiteral("Time Out written; the meter confirmed it."));

    // The block ends with the write: the same box that ignored the 7 now takes and commits it, and
    // Cancel closes the dialog again.
    d.f.port.ClearWrites();
    d.Type("txtResponseTime", QStringLiteral("7"));
    d.Enter("txtResponseTime");
    QCOMPARE(d.Commands(), WriteAndVerify(QStringLiteral("01"), QStringLiteral("0103"), QStringLiteral("07")));
    QTest::mouseClick(d.dialog->cmdCancel, Qt::LeftButton);
    QVERIFY(!d.dialog->isVisible());
}

void TestFrmDProp::okAndCancel()
{
    {
        DialogFixture d;
        d.Type("txtResponseTime", QStringLiteral("11"));
        d.Type("txtHighFcut", QStringLiteral("2500"));
        // OK commits both edits. 11 is above the limit of 10 and is refused, but that does not
        // stop the other one: 2500 goes out as 09C4 in two bytes.
        QTest::mouseClick(d.dialog->cmdOK, Qt::LeftButton);
        QCOMPARE(d.f.dialogs.Texts(), QStringList{EntryRules::RangeMessage(QStringLiteral(" permissible range [0-10]"))});
        QCOMPARE(d.Commands(), WriteAndVerify(QStringLiteral("02"), QStringLiteral("0134"), QStringLiteral("09C4")));
        // The refused value is not dropped: the dialog stays on its page, the box
        // marked and holding the focus, until the value is mended.
        QVERIFY(d.dialog->isVisible());
        QLineEdit *refused = d.Find("txtResponseTime");
        QCOMPARE(refused->text(), QStringLiteral("11"));
        QVERIFY(refused->property("refused").toBool());
        // The mark is a different background colour, judged against a box that was accepted.
        QVERIFY(refused->palette().color(QPalette::Base) != d.Find("txtHighFcut")->palette().color(QPalette::Base));
        // focusWidget() names the box that holds the focus inside the dialog even when the window
        // is not active.
        QCOMPARE(d.dialog->focusWidget(), refused);
        QCOMPARE(d.dialog->lblResult->text(), QStringLiteral("Response Time not written: the value is outside its range."));
        d.Type("txtResponseTime", QStringLiteral("7"));
        // Typing alone removes the mark; no commit is needed first.
        QVERIFY(!refused->property("refused").toBool());
        QCOMPARE(refused->palette().color(QPalette::Base), d.Find("txtHighFcut")->palette().color(QPalette::Base));
        QTest::mouseClick(d.dialog->cmdOK, Qt::LeftButton);
        QVERIFY(!d.dialog->isVisible());
        QCOMPARE(d.dialog->result(), int(QDialog::Accepted));
    }
    {
        DialogFixture d;
        d.Type("txtTimeOut", QStringLiteral("30"));
        // The typed 30 was never committed, so Cancel drops it: nothing is sent and the confirmed
        // text stays 5.
        QTest::mouseClick(d.dialog->cmdCancel, Qt::LeftButton);
        QVERIFY(!d.dialog->isVisible());
        QCOMPARE(d.dialog->result(), int(QDialog::Rejected));
        QVERIFY(d.Commands().isEmpty());
        QCOMPARE(d.confirmed.Text(Param::TimeOut), QStringLiteral("5"));
    }
}

void TestFrmDProp::meterSilentDuringOk()
{
    DialogFixture d;
    d.Type("txtTimeOut", QStringLiteral("30"));
    d.Type("txtTurbWindow", QStringLiteral("20"));
    d.Type("txtBFCor", QStringLiteral("99"));
    // The meter answers two more commands, enough for one write with its verification, and is
    // silent from then on.
    d.f.port.Meter().faults().silentAfter = d.f.port.Meter().CommandCount() + 2;
    QTest::mouseClick(d.dialog->cmdOK, Qt::LeftButton);
    // A silent meter does not keep the dialog open, unlike a value out of range in okAndCancel.
    QVERIFY(!d.dialog->isVisible());
    QCOMPARE(d.f.dialogs.Count(QStringLiteral("Communication ERROR. Can not verify\r data in RAM")), 2);
    QCOMPARE(d.f.dialogs.Count(QStringLiteral("No connection!")), 2);
    // Turbulence Window used up the two answers, although Time Out was typed first. Time Out and
    // BF Correction then fail, which explains the two messages of each kind above and the old
    // values shown in their boxes below.
    QCOMPARE(d.f.state.Device.TurbulenceWindow, 20);
    QCOMPARE(d.Find("txtTimeOut")->text(), QStringLiteral("5"));
    QCOMPARE(d.Find("txtBFCor")->text(), QStringLiteral("100"));
}

void TestFrmDProp::deviceMenuOpensTheDialog()
{
    CommandFixture w;
    QStringList atOpening;
    bool conversationHeld = false;
    WhenShown([&](frmDProp &dialog) {
        // Commands are separated by the byte 1A, so splitting there gives one entry per command;
        // the empty part after the last one is skipped.
        atOpening = QString::fromLatin1(w.port.Written()).split(u'\x1A', Qt::SkipEmptyParts);
        // Gives the timers time to run, so a command sent by live update behind the open dialog
        // would show in the next comparison.
        QTest::qWait(50);
        QCOMPARE(QString::fromLatin1(w.port.Written()).split(u'\x1A', Qt::SkipEmptyParts), atOpening);
        conversationHeld = w.talk.Busy();
        QVERIFY(dialog.isModal());
        QCOMPARE(dialog.parentWidget(), &w.shell);
        // Leaves the first page on purpose: the second opening below must start at page 1 again
        // and not where this one ended.
        dialog.tabSettings->setCurrentIndex(2);
        auto *interval = dialog.findChild<QLineEdit *>(QStringLiteral("txtMeasureInter"));
        interval->selectAll();
        QTest::keyClicks(interval, QStringLiteral("20"));
        QTest::keyClick(interval, Qt::Key_Return);
        QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
    });
    // Returns only after the dialog has closed, so the values gathered above can be checked from
    // here on.
    w.shell.RunMenu(Command::mnuDProperties);

    // The synchronisation ran before the opening, and the opening sent nothing.
    QVERIFY(!atOpening.isEmpty());
    // The fixture cleared the commands of its own synchronisation, so this first command comes
    // from a new one, started by the menu command.
    QVERIFY2(atOpening.first().trimmed() == QStringLiteral("M3002:50010000"), qPrintable(atOpening.first()));
    QVERIFY(conversationHeld);
    QCOMPARE(w.state.Device.MeasureInterval, 20);
    QCOMPARE(w.confirmed.Text(Param::MeasureInterval), QStringLiteral("20"));
    // OK asks for the status refresh.
    QCOMPARE(w.refreshes, 1);
    // The refresh is only requested by OK and happens later, so the panel text has to be waited
    // for.
    QTRY_COMPARE(w.panels.Text(StatusPanel::SampleTime), QStringLiteral("Sample time: 20 x 20 ms"));

    // Cancel does not; every opening starts at page 1.
    WhenShown([&](frmDProp &dialog) {
        QCOMPARE(dialog.CurrentPage(), 1);
        QTest::mouseClick(dialog.cmdCancel, Qt::LeftButton);
    });
    w.shell.RunMenu(Command::mnuDProperties);
    QCOMPARE(w.refreshes, 1);
    // The counter shows that no refresh was asked for, the idle timer that none is still to come.
    QVERIFY(!w.live.StatusRefreshTimer().isActive());
    QVERIFY2(w.dialogs.messages.isEmpty(), qPrintable(w.dialogs.Texts().join(u'|')));
}

void TestFrmDProp::setToZeroReadsTheMetersDisplay()
{
    CommandFixture w([](MeterModel &meter) {
        meter.SetFlowRate(0);
        // Puts 2 into the two bytes at 0109, the value behind the " M " in the caption before
        // zeroing.
        meter.SetValue(0x0109, 2, 2);
    });
    QString before, after, caption;
    WhenShown([&](frmDProp &dialog) {
        before = dialog.lblTotalEU->text();
        // Opening by the menu synchronises first, so the commands are cleared here, inside the
        // open dialog, to leave those of Set to Zero alone.
        w.port.ClearWrites();
        w.dialogs.answers = {OperatorDialogs::Answer::Yes};
        dialog.tabSettings->setCurrentIndex(1);
        QTest::mouseClick(dialog.cmdTSetZero, Qt::LeftButton);
        after = dialog.lblTotal->text();
        caption = dialog.lblTotalEU->text();
        QTest::mouseClick(dialog.cmdCancel, Qt::LeftButton);
    });
    w.shell.RunMenu(Command::mnuDProperties);
    QCOMPARE(before, QStringLiteral(" M  LTR"));
    QCOMPARE(after, QStringLiteral("00000000"));
    // The caption loses its " M " because zeroing also clears 0109, as the fifth command and the
    // meter's memory confirm below.
    QCOMPARE(caption, QStringLiteral("LTR"));
    const QList<QByteArray> commands = w.Commands();
    // Two reads come first, then four zero bytes go to 015C and two to 0109. The commands after
    // each write are counted here but not compared.
    QCOMPARE(commands.size(), 6);
    QCOMPARE(commands[0], QByteArray("M3002:01014F00"));
    QCOMPARE(commands[1], QByteArray("M3002:0A012A00"));
    QCOMPARE(commands[2], QByteArray("M3000:04015C0000000000"));
    QCOMPARE(commands[4], QByteArray("M3000:020109000000"));
    QCOMPARE(w.port.Meter().Value(0x0109, 2), 0u);
    QCOMPARE(w.dialogs.messages.size(), 1); // the question
}

void TestFrmDProp::everyLabelReadsOnADarkDesktop_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light desktop") << false;
    QTest::newRow("dark desktop") << true;
}

// Each page's captions and notes stand out from what is behind them, and each
// option shows its state, on a light desktop and on a dark one.
void TestFrmDProp::everyLabelReadsOnADarkDesktop()
{
    QFETCH(bool, dark);
    const QPalette before = QApplication::palette();
    // The palette is set before the dialog is built, so the dialog starts up with the dark colours
    // as it would on such a desktop.
    if (dark) QApplication::setPalette(DarkPalette());
    DialogFixture d;
    for (int page = 0; page < d.dialog->tabSettings->count(); ++page) {
        // The checks run once per page, with that page in front; the failure text counts pages
        // from 1, as CurrentPage() does.
        d.dialog->tabSettings->setCurrentIndex(page);
        const QStringList unreadable = UnreadableLabels(d.dialog.get());
        QVERIFY2(unreadable.isEmpty(), qPrintable(QStringLiteral("page %1: ").arg(page + 1) + unreadable.join(u'|')));
        // Every option shows whether it is chosen.
        const QStringList stateless = StatelessControls(d.dialog.get());
        QVERIFY2(stateless.isEmpty(), qPrintable(QStringLiteral("page %1: ").arg(page + 1) + stateless.join(u'|')));
    }
    // The palette belongs to the whole application, so it is put back for the tests that follow.
    QApplication::setPalette(before);
}

// The device is unplugged while the dialog is open. An edit after that is the
// operator's new command: it tries the port as every reader does, and the operator
// sees why it failed; the box shows the confirmed value again.
void TestFrmDProp::anEditAfterAnUnplugTriesThePort()
{
    CommandFixture w;
    const QString missing = QStringLiteral("Com1 (/dev/ttyUSB0): No such file or directory");
    int attemptsBefore = 0;
    QString shownAfter;
    WhenShown([&](frmDProp &dialog) {
        w.port.LoseDevice();
        // The loss is noticed only after events have run. The refusal is set up and the attempts
        // are counted once the port is closed, so the later difference belongs to the edit alone.
        QTRY_VERIFY(!w.port.PortOpen());
        w.port.RefuseOpen(missing);
        attemptsBefore = w.port.OpenAttempts();
        dialog.tabSettings->setCurrentIndex(2);
        auto *timeOut = dialog.findChild<QLineEdit *>(QStringLiteral("txtTimeOut"));
        timeOut->selectAll();
        QTest::keyClicks(timeOut, QStringLiteral("30"));
        QTest::keyClick(timeOut, Qt::Key_Return);
        // Read while the dialog is still open, because it no longer exists for the test once
        // RunMenu returns.
        shownAfter = timeOut->text();
        QTest::mouseClick(dialog.cmdCancel, Qt::LeftButton);
    });
    w.shell.RunMenu(Command::mnuDProperties);
    // Exactly one attempt: the edit tries the port once and the failed opening is not repeated for
    // the verification.
    QCOMPARE(w.port.OpenAttempts(), attemptsBefore + 1);
    QVERIFY2(w.dialogs.Texts().contains(missing), qPrintable(w.dialogs.Texts().join(u'|')));
    QCOMPARE(shownAfter, QStringLiteral("5"));
    QCOMPARE(w.state.Device.TimeOut, 5);
}

// These tests show real widgets, so they need a full QApplication, unlike the entry rule tests.
QTEST_MAIN(TestFrmDProp)
#include "tst_frmdprop.moc"
