// The main window's command set: menu entries, toolbar buttons, dispatch by key and
// the window shortcuts that must beat a text box's editing keys.

#include "app/CommandSet.h"

#include <QAction>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {

// The menu bar walked as names, "-" for a separator line, each entry behind the path
// of its menus: "mnuPort/mnuMSComm/mnuStart".
QStringList Walk(const QList<QAction *> &actions, const QString &prefix = QString())
{
    QStringList names;
    for (QAction *action : actions) {
        if (action->isSeparator()) {
            names << prefix + QStringLiteral("-");
            continue;
        }
        names << prefix + action->objectName();
        if (action->menu()) names += Walk(action->menu()->actions(), prefix + action->objectName() + QLatin1Char('/'));
    }
    return names;
}

} // namespace

class TestCommandSet : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void menuBarOrderAndSeparators();
    void menuEntries_data();
    void menuEntries();
    void toolBarOrderAndSeparators();
    void toolBarButtons_data();
    void toolBarButtons();
    void dispatchByKey_data();
    void dispatchByKey();
    void clickEmitsKey();
    void shortcutBeatsTextBox_data();
    void shortcutBeatsTextBox();
    void disabledEntryLeavesKeyToTextBox();
    void otherWindowsKeepTheirKeys();

private:
    QMainWindow *window_ = nullptr;
    CommandSet *commands_ = nullptr;
    QPlainTextEdit *pane_ = nullptr;
};

void TestCommandSet::init()
{
    window_ = new QMainWindow;
    commands_ = new CommandSet(window_);
    pane_ = new QPlainTextEdit(window_);
    window_->setCentralWidget(pane_);
    window_->resize(800, 600);
}

void TestCommandSet::cleanup()
{
    delete window_;
    window_ = nullptr;
}

void TestCommandSet::menuBarOrderAndSeparators()
{
    const QStringList expected = {
        "mnuFile",
        "mnuFile/mnuOpenLog", "mnuFile/mnuCloseLog", "mnuFile/-", "mnuFile/mnuFileALogO",
        "mnuFile/mnuFileALogC", "mnuFile/mnuCsvLogO", "mnuFile/mnuCsvLogC", "mnuFile/-", "mnuFile/mnuOALF", "mnuFile/mnuFileReport",
        "mnuFile/-", "mnuFile/mnuFileExit",
        "mnuCommands",
        "mnuCommands/mnuCommandsFlow", "mnuCommands/-", "mnuCommands/mnuAutoS", "mnuCommands/mnuTrend",
        "mnuPort",
        "mnuPort/mnuOpen", "mnuPort/-", "mnuPort/mnuMonitor", "mnuPort/-", "mnuPort/mnuMSComm",
        "mnuPort/mnuMSComm/mnuStart", "mnuPort/mnuMSComm/mnuStop",
        "mnuPort/mnuMSComm/mnuTermStamps", "mnuPort/mnuMSComm/mnuTermSent", "mnuPort/mnuMSComm/mnuTermHex", "mnuPort/-", "mnuPort/mnuProperties",
        "Device",
        "Device/mnuDeviceSinhronize", "Device/mnuDRec", "Device/mnuDRec/mnuDRecStart",
        "Device/mnuDRec/mnuDRecStop", "Device/-", "Device/mnuDProperties",
        "mnuOptions",
        "mnuOptions/mnuOptionsBackDoor", "mnuOptions/mnuOptionsMemExport", "mnuOptions/mnuOptionsMemImport",
        "mnuOptions/mnuOptionsCalibrate", "mnuOptions/mnuOptionsView", "mnuOptions/mnuOptionRescale",
        "mnuOptions/mnuOptionsCompare",
        "mnuHelp",
        "mnuHelp/mnuHelpA",
    };
    QCOMPARE(Walk(window_->menuBar()->actions()), expected);
}

void TestCommandSet::menuEntries_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("checkable");

    auto row = [](const char *name, const char *caption, const char *shortcut, bool enabled, bool checkable) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(caption)
                            << QString::fromLatin1(shortcut) << enabled << checkable;
    };
    row("mnuFile", "&File", "", true, false);
    row("mnuOpenLog", "&Open Log File...", "F2", true, false);
    row("mnuCloseLog", "&Close Log File", "Ctrl+F2", false, false);
    row("mnuFileALogO", "Open D&ataLog File", "F3", true, false);
    row("mnuFileALogC", "Close Da&taLog File", "Ctrl+F3", false, false);
    row("mnuOALF", "Download Flow Log", "F4", true, false);
    row("mnuFileReport", "Commissioning Report...", "", true, false);
    row("mnuFileExit", "E&xit", "Ctrl+X", true, false);
    row("mnuCommands", "&Commands", "", true, false);
    row("mnuCommandsFlow", "&Flow", "Ctrl+F", true, false);
    row("mnuAutoS", "&Update", "Ctrl+U", true, true);
    row("mnuPort", "Comm&Port", "", true, false);
    row("mnuOpen", "Port &Open", "Ctrl+M", true, true);
    row("mnuMonitor", "&Monitor", "Ctrl+R", true, true);
    row("mnuMSComm", "&Terminal", "", true, false);
    row("mnuStart", "&Open", "F1", true, false);
    row("mnuStop", "&Close", "Ctrl+F1", false, false);
    row("mnuProperties", "Properties...", "Ctrl+P", true, false);
    row("Device", "&Device", "", true, false);
    row("mnuDeviceSinhronize", "&Synchronize", "Ctrl+S", true, false);
    row("mnuDRec", "&Recorder", "", true, false);
    row("mnuDRecStart", "St&art", "F5", false, false);
    row("mnuDRecStop", "St&op", "Ctrl+F5", false, false);
    row("mnuDProperties", "&Properties...", "Ctrl+D", true, false);
    row("mnuOptions", "&Options", "", true, false);
    row("mnuOptionsBackDoor", "&BackDoor", "Ctrl+B", true, false);
    row("mnuOptionsMemExport", "MEM &Export", "", true, false);
    row("mnuOptionsMemImport", "MEM &Import", "", true, false);
    row("mnuOptionsCalibrate", "Calibrate", "Ctrl+C", true, false);
    row("mnuOptionsView", "View Log File", "Ctrl+V", true, false);
    row("mnuOptionRescale", "Rescale", "Shift+Ctrl+F1", true, false);
    row("mnuOptionsCompare", "Compare with Table File...", "", true, false);
    row("mnuHelp", "&Help", "", true, false);
    row("mnuHelpA", "&About", "Ctrl+L", true, false);
    row("mnuCsvLogO", "Open CS&V Reading Log...", "", true, false);
    row("mnuCsvLogC", "Close CSV Readin&g Log", "", false, false);
    row("mnuTrend", "&Trend", "Ctrl+T", true, true);
    row("mnuTermStamps", "Time &Stamps", "", true, true);
    row("mnuTermSent", "Sent in Co&lour", "", true, true);
    row("mnuTermHex", "&Hex View", "", true, true);
}

void TestCommandSet::menuEntries()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, shortcut);
    QFETCH(bool, enabled);
    QFETCH(bool, checkable);

    QAction *action = commands_->Menu(name);
    QVERIFY(action);
    QCOMPARE(action->objectName(), name);
    QCOMPARE(action->text(), caption);
    QCOMPARE(action->shortcut(), QKeySequence(shortcut));
    QCOMPARE(action->isEnabled(), enabled);
    QCOMPARE(action->isCheckable(), checkable);
    QVERIFY(action->isVisible());
}

void TestCommandSet::toolBarOrderAndSeparators()
{
    QToolBar *toolBar = window_->findChild<QToolBar *>(QStringLiteral("tbrToolBar"));
    QVERIFY(toolBar);
    QCOMPARE(commands_->ToolBar(), toolBar);
    QStringList keys;
    for (QAction *action : toolBar->actions()) keys << (action->isSeparator() ? QStringLiteral("|") : action->data().toString());
    const QStringList expected = {"|", "OpenLogFile", "CloseLogFile", "|", "ALogO", "ALogC", "|", "StartAS",
                                  "|", "DialPhoneNumber", "HangUpPhone", "|", "Properties", "|",
                                  "TransmitTextFile", "|", "|", "|", "|", "RStart", "RStop"};
    QCOMPARE(keys, expected);
}

void TestCommandSet::toolBarButtons_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("menu");

    auto row = [](const char *key, const char *toolTip, const char *description, const char *menu) {
        QTest::newRow(key) << QString::fromLatin1(key) << QString::fromLatin1(toolTip)
                           << QString::fromLatin1(description) << QString::fromLatin1(menu);
    };
    row("OpenLogFile", "Open Log File...", "Open Log File...", "mnuOpenLog");
    row("CloseLogFile", "Close Log File", "Close Log File", "mnuCloseLog");
    row("ALogO", "Open Data Log File", "Open Data Log File", "mnuFileALogO");
    row("ALogC", "Close Data Log File", "Close Data Log File", "mnuFileALogC");
    row("StartAS", "Start / Stop Update", "Start Update ", "mnuAutoS");
    row("DialPhoneNumber", "Synchronize with Device", "Dial Phone Number...", "mnuDeviceSinhronize");
    row("HangUpPhone", "Open Back Door", "Hang Up Phone", "mnuOptionsBackDoor");
    row("Properties", "COM Port Properties...", "Properties...", "mnuProperties");
    row("TransmitTextFile", "Communication Monitor On/Off", "Transmit Text File...", "mnuMonitor");
    row("RStart", "Start Recorder", "Start Recorder", "mnuDRecStart");
    row("RStop", "Stop Recorder", "Stop Recorder ", "mnuDRecStop");
}

void TestCommandSet::toolBarButtons()
{
    QFETCH(QString, key);
    QFETCH(QString, toolTip);
    QFETCH(QString, description);
    QFETCH(QString, menu);

    QAction *button = commands_->Button(key);
    QVERIFY(button);
    QCOMPARE(button->objectName(), key);
    QCOMPARE(button->data().toString(), key);
    QCOMPARE(button->toolTip(), toolTip);
    QCOMPARE(button->statusTip(), description);
    QCOMPARE(button->whatsThis(), description);
    QVERIFY(!button->icon().isNull());
    QVERIFY(commands_->Menu(menu));
    QCOMPARE(commands_->MenuForButton(key), commands_->Menu(menu));
}

void TestCommandSet::dispatchByKey_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("lower case") << QStringLiteral("openlogfile");
    QTest::newRow("upper case") << QStringLiteral("RSTART");
    QTest::newRow("trailing blank") << QStringLiteral("RStop ");
    QTest::newRow("menu name") << QStringLiteral("mnuOpenLog");
    QTest::newRow("unknown") << QStringLiteral("Print");
    QTest::newRow("empty") << QString();
}

void TestCommandSet::dispatchByKey()
{
    QFETCH(QString, key);
    QCOMPARE(commands_->MenuForButton(key), static_cast<QAction *>(nullptr));
    QCOMPARE(commands_->Button(key), static_cast<QAction *>(nullptr));
}

void TestCommandSet::clickEmitsKey()
{
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_));
    QSignalSpy clicked(commands_, &CommandSet::ButtonClicked);
    QSignalSpy synchronize(commands_->Menu(QStringLiteral("mnuDeviceSinhronize")), &QAction::triggered);

    auto *button = qobject_cast<QToolButton *>(
        commands_->ToolBar()->widgetForAction(commands_->Button(QStringLiteral("DialPhoneNumber"))));
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);

    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.at(0).at(0).toString(), QStringLiteral("DialPhoneNumber"));
    // The click only reports the key; running the entry is the window's dispatch.
    QCOMPARE(synchronize.count(), 0);
}

void TestCommandSet::shortcutBeatsTextBox_data()
{
    QTest::addColumn<QKeyCombination>("keys");
    QTest::addColumn<QString>("entry");
    QTest::newRow("Ctrl+X exits") << QKeyCombination(Qt::ControlModifier, Qt::Key_X) << QStringLiteral("mnuFileExit");
    QTest::newRow("Ctrl+C calibrates") << QKeyCombination(Qt::ControlModifier, Qt::Key_C) << QStringLiteral("mnuOptionsCalibrate");
    QTest::newRow("Ctrl+V views") << QKeyCombination(Qt::ControlModifier, Qt::Key_V) << QStringLiteral("mnuOptionsView");
    QTest::newRow("Ctrl+S synchronizes") << QKeyCombination(Qt::ControlModifier, Qt::Key_S) << QStringLiteral("mnuDeviceSinhronize");
    QTest::newRow("Ctrl+P properties") << QKeyCombination(Qt::ControlModifier, Qt::Key_P) << QStringLiteral("mnuProperties");
    QTest::newRow("Shift+Ctrl+F1 rescales")
        << QKeyCombination(Qt::ShiftModifier | Qt::ControlModifier, Qt::Key_F1) << QStringLiteral("mnuOptionRescale");
    QTest::newRow("F1 opens terminal") << QKeyCombination(Qt::NoModifier, Qt::Key_F1) << QStringLiteral("mnuStart");
}

void TestCommandSet::shortcutBeatsTextBox()
{
    QFETCH(QKeyCombination, keys);
    QFETCH(QString, entry);

    auto *line = new QLineEdit(QStringLiteral("line"), pane_);
    pane_->setPlainText(QStringLiteral("received text"));
    pane_->selectAll();
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_));

    for (QWidget *box : {static_cast<QWidget *>(pane_), static_cast<QWidget *>(line)}) {
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        QSignalSpy triggered(commands_->Menu(entry), &QAction::triggered);
        QTest::keyClick(box, keys.key(), keys.keyboardModifiers());
        QCOMPARE(triggered.count(), 1);
    }
    // The pane did not cut, paste or otherwise edit its text.
    QCOMPARE(pane_->toPlainText(), QStringLiteral("received text"));
    QCOMPARE(line->text(), QStringLiteral("line"));
}

void TestCommandSet::disabledEntryLeavesKeyToTextBox()
{
    pane_->setPlainText(QStringLiteral("received text"));
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_));
    pane_->setFocus();
    pane_->selectAll();
    commands_->Menu(QStringLiteral("mnuFileExit"))->setEnabled(false);

    QSignalSpy triggered(commands_->Menu(QStringLiteral("mnuFileExit")), &QAction::triggered);
    QTest::keyClick(pane_, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(triggered.count(), 0);
    QCOMPARE(pane_->toPlainText(), QString()); // cut by the pane itself
}

void TestCommandSet::otherWindowsKeepTheirKeys()
{
    window_->show();
    QPlainTextEdit other;
    other.setPlainText(QStringLiteral("dialog text"));
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    other.setFocus();
    other.selectAll();

    QSignalSpy triggered(commands_->Menu(QStringLiteral("mnuFileExit")), &QAction::triggered);
    QTest::keyClick(&other, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(triggered.count(), 0);
    QCOMPARE(other.toPlainText(), QString());
}

QTEST_MAIN(TestCommandSet)
#include "tst_commandset.moc"
