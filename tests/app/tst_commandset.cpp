// The main window's command set: menu entries, toolbar buttons, what a click says and
// the window shortcuts that beat a text box's editing keys where the box has nothing to
// act on, and the editing keys that edit where it has.

#include "app/CommandSet.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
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
        // A separator is recorded by its place alone and ends the step here. Under mnuFile it
        // becomes "mnuFile/-", so a line moved into another menu shows up as a difference.
        if (action->isSeparator()) {
            names << prefix + QStringLiteral("-");
            continue;
        }
        names << prefix + action->objectName();
        // The entry goes in before its children, which gives depth-first order. For mnuMSComm the
        // inner call gets the prefix "mnuPort/mnuMSComm/", so mnuStart comes back as
        // "mnuPort/mnuMSComm/mnuStart".
        if (action->menu()) names += Walk(action->menu()->actions(), prefix + action->objectName() + QLatin1Char('/'));
    }
    return names;
}

// An entry, menu or button of the window by the name an outside tool sees.
QAction *Named(QMainWindow *window, const QString &name)
{
    // findChild searches the whole tree below the window, so entries of nested menus and toolbar
    // buttons are found alike. An unknown name gives a null pointer.
    return window->findChild<QAction *>(name);
}

// The toolbar line of a button key.
const Commands::ButtonLine *ButtonKeyed(const QString &key)
{
    // Separator lines are passed over, so a key can match a button line only. An unknown key gives
    // null, which toolBarButtons checks before it uses the line.
    for (const Commands::ButtonLine &line : Commands::ToolBar())
        if (!line.separator && line.key == key) return &line;
    return nullptr;
}

} // namespace

// Qt Test calls init and cleanup around every test function and every data row, so a disabled
// entry, a selection or the focus left by one run does not reach the next. The _data functions run
// before init and must not touch the window, the commands or the pane.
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
    void clickEmitsTheButton();
    void shortcutBeatsTextBox_data();
    void shortcutBeatsTextBox();
    void editingKeysEditWhereTheFieldCan_data();
    void editingKeysEditWhereTheFieldCan();
    void disabledEntryLeavesKeyToTextBox();
    void otherWindowsKeepTheirKeys();

private:
    // Made anew by init and deleted by cleanup; the pane goes with it.
    QMainWindow *window_ = nullptr;
    CommandSet *commands_ = nullptr;
    // The window's central widget, and the text box that competes with the menu shortcuts for keys
    // such as Ctrl+X.
    QPlainTextEdit *pane_ = nullptr;
};

void TestCommandSet::init()
{
    window_ = new QMainWindow;
    commands_ = new CommandSet(window_);
    pane_ = new QPlainTextEdit(window_);
    // The window takes ownership of its central widget, so cleanup must not delete the pane
    // separately.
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
        "mnuFile/mnuFileALogC", "mnuFile/mnuCsvLogO", "mnuFile/mnuCsvLogC",
        "mnuFile/mnuCaptureO", "mnuFile/mnuCaptureC", "mnuFile/-", "mnuFile/mnuOALF", "mnuFile/mnuFileReport",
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
    // One comparison covers names, nesting, order and separators together. An entry added to the
    // menu bar needs its place in this list as well as a row in menuEntries_data.
    QCOMPARE(Walk(window_->menuBar()->actions()), expected);
}

void TestCommandSet::menuEntries_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("checkable");

    // The entry's name serves as the row name too, so a failure report names the entry. An empty
    // shortcut string becomes an empty key sequence, which equals that of an action without a
    // shortcut.
    auto row = [](const char *name, const char *caption, const char *shortcut, bool enabled, bool checkable) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(caption)
                            << QString::fromLatin1(shortcut) << enabled << checkable;
    };
    // The enabled column is the state right after construction, before anything has been opened.
    // That is why the closing entries start out disabled while their opening partners are enabled.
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
    // Both recorder entries start disabled, unlike the other open and close pairs, where the
    // opening entry is available from the beginning.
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
    // Entries are looked up by name, so the order of the rows does not matter and these need not
    // follow the menu order.
    row("mnuCsvLogO", "Open CS&V Reading Log...", "", true, false);
    row("mnuCsvLogC", "Close CSV Readin&g Log", "", false, false);
    row("mnuCaptureO", "Open Ca&pture Log...", "", true, false);
    row("mnuCaptureC", "Close Capt&ure Log", "", false, false);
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

    QAction *action = Named(window_, name);
    // QVERIFY leaves the test function when it fails, so the lines below never dereference a null
    // action.
    QVERIFY(action);
    QCOMPARE(action->objectName(), name);
    // The text includes its ampersand. Moving the access key to another letter therefore fails
    // here even if the visible caption stays the same.
    QCOMPARE(action->text(), caption);
    // Key sequences are compared, not strings, so the order in which modifiers are written is
    // irrelevant: "Shift+Ctrl+F1" equals "Ctrl+Shift+F1".
    QCOMPARE(action->shortcut(), QKeySequence(shortcut));
    QCOMPARE(action->isEnabled(), enabled);
    QCOMPARE(action->isCheckable(), checkable);
    QVERIFY(action->isVisible());
}

void TestCommandSet::toolBarOrderAndSeparators()
{
    QToolBar *toolBar = window_->findChild<QToolBar *>(QStringLiteral("tbrToolBar"));
    QVERIFY(toolBar);
    // The accessor and the lookup by object name must lead to the same toolbar, not merely to two
    // with equal contents.
    QCOMPARE(commands_->ToolBar(), toolBar);
    QStringList keys;
    // Separators are reduced to "|", so the order of the buttons and their grouping are checked in
    // one list. The leading "|" in the expected list means the bar begins with a separator.
    for (QAction *action : toolBar->actions()) keys << (action->isSeparator() ? QStringLiteral("|") : action->objectName());
    const QStringList expected = {"|", "OpenLogFile", "CloseLogFile", "|", "ALogO", "ALogC", "|", "StartAS",
                                  "|", "DialPhoneNumber", "HangUpPhone", "|", "Properties", "|",
                                  "TransmitTextFile", "|", "RStart", "RStop"};
    QCOMPARE(keys, expected);
}

void TestCommandSet::toolBarButtons_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("menu");

    // The tool tip is what the pointer shows, while the description is expected both as status tip
    // and as What's This text. The two may differ, and the menu column names the entry the button
    // stands for.
    auto row = [](const char *key, const char *toolTip, const char *description, const char *menu) {
        QTest::newRow(key) << QString::fromLatin1(key) << QString::fromLatin1(toolTip)
                           << QString::fromLatin1(description) << QString::fromLatin1(menu);
    };
    row("OpenLogFile", "Open Log File...", "Open Log File...", "mnuOpenLog");
    row("CloseLogFile", "Close Log File", "Close Log File", "mnuCloseLog");
    row("ALogO", "Open Data Log File", "Open Data Log File", "mnuFileALogO");
    row("ALogC", "Close Data Log File", "Close Data Log File", "mnuFileALogC");
    // The description ends in a blank, and the comparison is exact, so trimming the text would
    // fail this row. The same holds for RStop.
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

    // The key leads to the table line, which supplies the button's id and its command. The checks
    // below thus test the table and the built toolbar against each other.
    const Commands::ButtonLine *line = ButtonKeyed(key);
    QVERIFY(line);
    QAction *button = commands_->Button(line->id);
    QCOMPARE(button->objectName(), key);
    QCOMPARE(button->toolTip(), toolTip);
    QCOMPARE(button->statusTip(), description);
    QCOMPARE(button->whatsThis(), description);
    QVERIFY(!button->icon().isNull());
    QVERIFY(Named(window_, menu));
    // Compares pointers: the command of the button must lead to the very action that the menu bar
    // shows under this name, not to a second action with the same caption.
    QCOMPARE(commands_->Menu(line->command), Named(window_, menu));
}

void TestCommandSet::clickEmitsTheButton()
{
    // The toolbar must be laid out on screen before a click at the button's centre can land on it.
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_));
    QSignalSpy clicked(commands_, &CommandSet::ButtonClicked);
    // This is the entry paired with DialPhoneNumber in the button table, so it is the one that
    // would fire if a click ran its command directly.
    QSignalSpy synchronize(commands_->Menu(Command::mnuDeviceSinhronize), &QAction::triggered);

    // The toolbar makes a widget of its own for the action. Clicking that widget takes the path of
    // a real mouse click, which triggering the action in code would skip.
    auto *button = qobject_cast<QToolButton *>(
        commands_->ToolBar()->widgetForAction(commands_->Button(ToolButton::DialPhoneNumber)));
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);

    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.at(0).at(0).value<ToolButton>(), ToolButton::DialPhoneNumber);
    // The click only reports the key; running the entry is the window's dispatch.
    QCOMPARE(synchronize.count(), 0);
}

void TestCommandSet::shortcutBeatsTextBox_data()
{
    QTest::addColumn<QKeyCombination>("keys");
    QTest::addColumn<QString>("entry");
    // Ctrl+X, Ctrl+C and Ctrl+V are the keys a text box normally takes for cut, copy and paste.
    // The later rows add other Ctrl keys, a combination with Shift and a plain function key.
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

    // Fields with nothing the key could act on: no selection to copy or cut, and
    // read-only, so nothing to paste into, whatever the clipboard holds.
    QGuiApplication::clipboard()->setText(QStringLiteral("clip"));
    // Created before the window is shown, so it appears along with its parent. A child added to a
    // visible parent stays hidden until shown itself, and a hidden box cannot take the focus.
    auto *line = new QLineEdit(QStringLiteral("line"), pane_);
    line->setReadOnly(true);
    pane_->setPlainText(QStringLiteral("received text"));
    pane_->setReadOnly(true);
    window_->show();
    // Focus and window shortcuts depend on the active window, so being merely visible is not
    // enough here.
    QVERIFY(QTest::qWaitForWindowActive(window_));

    // QPlainTextEdit and QLineEdit handle keys in separate code, so the shortcut has to win
    // against both.
    for (QWidget *box : {static_cast<QWidget *>(pane_), static_cast<QWidget *>(line)}) {
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        // A new spy for each box starts at zero. The count of exactly 1 below then rejects a key
        // that was swallowed as well as one that ran the command twice.
        QSignalSpy triggered(Named(window_, entry), &QAction::triggered);
        QTest::keyClick(box, keys.key(), keys.keyboardModifiers());
        QCOMPARE(triggered.count(), 1);
    }
    // The box must not have acted on the key as well: both texts are unchanged, and a copy or cut
    // would have replaced "clip" on the clipboard.
    QCOMPARE(pane_->toPlainText(), QStringLiteral("received text"));
    QCOMPARE(line->text(), QStringLiteral("line"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("clip"));
}

void TestCommandSet::editingKeysEditWhereTheFieldCan_data()
{
    QTest::addColumn<QString>("field");     // "line" or "pane"
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QKeyCombination>("keys");
    QTest::addColumn<QString>("entry");     // the command of the same shortcut
    QTest::addColumn<QString>("text");      // the field's text afterwards
    QTest::addColumn<QString>("clipboard"); // the clipboard afterwards

    const QKeyCombination copy(Qt::ControlModifier, Qt::Key_C), cut(Qt::ControlModifier, Qt::Key_X),
        paste(Qt::ControlModifier, Qt::Key_V);
    // The four cases run once for each kind of field, which makes eight rows, with the field's
    // name at the front of the row name.
    for (const QString field : {QStringLiteral("line"), QStringLiteral("pane")}) {
        const QByteArray f = field.toLatin1();
        // Every field starts with "abc" selected and "clip" on the clipboard.
        QTest::newRow(f + " copies its selection") << field << false << copy << "mnuOptionsCalibrate" << "abc" << "abc";
        QTest::newRow(f + " read-only copies too") << field << true << copy << "mnuOptionsCalibrate" << "abc" << "abc";
        QTest::newRow(f + " cuts its selection") << field << false << cut << "mnuFileExit" << "" << "abc";
        // The paste replaces the selected "abc", so the field holds "clip" rather than both texts,
        // and the clipboard stays as it was.
        QTest::newRow(f + " pastes") << field << false << paste << "mnuOptionsView" << "clip" << "clip";
    }
}

void TestCommandSet::editingKeysEditWhereTheFieldCan()
{
    QFETCH(QString, field);
    QFETCH(bool, readOnly);
    QFETCH(QKeyCombination, keys);
    QFETCH(QString, entry);
    QFETCH(QString, text);
    QFETCH(QString, clipboard);

    QGuiApplication::clipboard()->setText(QStringLiteral("clip"));
    auto *line = new QLineEdit(QStringLiteral("abc"), pane_);
    line->setReadOnly(readOnly);
    line->selectAll();
    // The text is set before selectAll, since setPlainText discards an earlier selection.
    pane_->setPlainText(QStringLiteral("abc"));
    pane_->setReadOnly(readOnly);
    pane_->selectAll();
    // Both fields are prepared alike, and this picks the one that gets the key. The cast is needed
    // because the two pointer types have no common type for the conditional operator.
    QWidget *box = field == QLatin1String("line") ? static_cast<QWidget *>(line) : pane_;
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_));
    box->setFocus();
    QTRY_VERIFY(box->hasFocus());

    QSignalSpy triggered(Named(window_, entry), &QAction::triggered);
    QTest::keyClick(box, keys.key(), keys.keyboardModifiers());
    // The edit alone must happen. A command that ran in addition to it would pass the text checks
    // below but fail here.
    QCOMPARE(triggered.count(), 0);
    QCOMPARE(box == line ? line->text() : pane_->toPlainText(), text);
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);

    // With nothing left selected, the same key is the command's again (paste aside:
    // an editable field always takes it while the clipboard holds text).
    if (keys != QKeyCombination(Qt::ControlModifier, Qt::Key_V)) {
        // A copy leaves the selection in place, so it has to be dropped explicitly. After a cut
        // the field is already empty and this changes nothing.
        line->deselect();
        // textCursor returns a copy, so clearing its selection affects the pane only once the
        // cursor is set back.
        QTextCursor cursor = pane_->textCursor();
        cursor.clearSelection();
        pane_->setTextCursor(cursor);
        QTest::keyClick(box, keys.key(), keys.keyboardModifiers());
        // The same spy goes on counting, so 1 means the first key press ran nothing and the second
        // ran the command once.
        QCOMPARE(triggered.count(), 1);
    }
}

void TestCommandSet::disabledEntryLeavesKeyToTextBox()
{
    pane_->setPlainText(QStringLiteral("received text"));
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_));
    pane_->setFocus();
    // With everything selected, a cut leaves the pane empty, which shows that the key arrived
    // there.
    pane_->selectAll();
    // Qt does not fire the shortcut of a disabled action, so Ctrl+X is left to the focused pane.
    commands_->Menu(Command::mnuFileExit)->setEnabled(false);

    QSignalSpy triggered(commands_->Menu(Command::mnuFileExit), &QAction::triggered);
    QTest::keyClick(pane_, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(triggered.count(), 0);
    QCOMPARE(pane_->toPlainText(), QString()); // cut by the pane itself
}

void TestCommandSet::otherWindowsKeepTheirKeys()
{
    window_->show();
    // Without a parent this is a top-level window of its own. As a local it is destroyed when the
    // test returns, before cleanup deletes the main window.
    QPlainTextEdit other;
    other.setPlainText(QStringLiteral("dialog text"));
    other.show();
    other.activateWindow();
    // The main window was shown first, so the test waits until the other one is really active
    // before sending keys.
    QVERIFY(QTest::qWaitForWindowActive(&other));
    other.setFocus();
    other.selectAll();

    // The exit entry is still enabled here, so a count of 0 comes from the key being pressed in
    // another window, not from the state of the entry.
    QSignalSpy triggered(commands_->Menu(Command::mnuFileExit), &QAction::triggered);
    QTest::keyClick(&other, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(triggered.count(), 0);
    QCOMPARE(other.toPlainText(), QString());
}

// Supplies a main function that creates the application object the widgets need. The moc include
// after it is required because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestCommandSet)
#include "tst_commandset.moc"
