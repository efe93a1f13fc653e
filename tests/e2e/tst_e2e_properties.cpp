// The Device Properties dialog over a real line to the simulated meter process: a
// value typed into the dialog and committed reaches the meter's memory.

#include "WhenShown.h"
#include "WindowOnRealLine.h"
#include "properties/ui/frmDProp.h"
#include "link/ReplyWait.h"

#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace {

const int StartupWaitMs = 20000;

// Call this before the menu command that opens the dialog: RunMenu returns only once the modal
// dialog has closed, so the drive has to be waiting by then.
void WhenShown(const std::function<void(frmDProp &)> &drive) { WhenModalShown<frmDProp>(drive, 10); }

// Replaces the box's text by real key events and commits it with Return. A missing box fails the
// test but returns only from this helper; the caller's next statement still runs.
void TypeAndEnter(frmDProp &dialog, const char *box, const QString &text)
{
    auto *edit = dialog.findChild<QLineEdit *>(QLatin1String(box));
    QVERIFY(edit);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

} // namespace

class TestE2eProperties : public QObject
{
    Q_OBJECT
private slots:
    void init() { ShortenIntervalsForRealLine(); }
    void committedValueReachesTheMeter();
};

// Follows two values from the dialog to the program's state, then to the meter's memory, then back
// into a newly opened dialog. One value is committed by Return, the other by OK.
void TestE2eProperties::committedValueReachesTheMeter()
{
    WindowOnRealLine w;
    QVERIFY2(w.Open(), qPrintable(w.sim.ErrorText()));
    frmTerminal &window = *w.window;
    ScriptedDialogs &dialogs = w.dialogs;
    window.show();
    QTRY_VERIFY_WITH_TIMEOUT(!window.findChild<QFrame *>(QStringLiteral("fraMD"))->isHidden(), StartupWaitMs);

    QString shownTimeOut;
    QString shownPointer;
    WhenShown([&](frmDProp &dialog) {
        // Taken before typing, so it holds what the dialog loaded from the meter.
        shownTimeOut = dialog.findChild<QLineEdit *>(QStringLiteral("txtTimeOut"))->text();
        TypeAndEnter(dialog, "txtTimeOut", QStringLiteral("30"));
        dialog.tabSettings->setCurrentIndex(1);
        shownPointer = dialog.findChild<QLineEdit *>(QStringLiteral("txtDataPointer"))->text();
        // Left pending: OK commits it.
        auto *pointer = dialog.findChild<QLineEdit *>(QStringLiteral("txtDataPointer"));
        pointer->selectAll();
        QTest::keyClicks(pointer, QStringLiteral("0A00"));
        QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
    });
    window.RunMenu(Command::mnuDProperties);
    // The drive has finished by now. The time-out box shows decimal, the pointer box hexadecimal.
    QCOMPARE(shownTimeOut, QStringLiteral("5"));
    QCOMPARE(shownPointer, QStringLiteral("0400"));
    QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.Texts().join(u'|')));
    // This is the program's own copy; only the reads below show what the meter stored.
    QCOMPARE(window.State().Device.TimeOut, 30);
    QCOMPARE(window.State().Device.DataLogPointer, 0x0A00);

    // The meter's own memory, read afresh over the line.
    std::optional<QString> timeOut;
    std::optional<QString> pointer;
    Conversation &talk = window.Meter().Talk();
    // Both results stay empty without a reply, and an empty optional fails the comparisons below.
    talk.Run(Conversation::Origin::Operator, [&] {
        ReplyWait wait(talk);
        // One byte at 01E9, where decimal 30 reads back as 1E; the next command asks for two bytes
        // at 01FE.
        timeOut = wait.Read(QStringLiteral("M3002:0101E900"));
        pointer = wait.Read(QStringLiteral("M3002:0201FE00"));
    });
    QCOMPARE(timeOut, std::optional<QString>(QStringLiteral("1E")));
    QCOMPARE(pointer, std::optional<QString>(QStringLiteral("0A00")));

    // A new synchronisation and opening show what the meter now holds.
    WhenShown([&](frmDProp &dialog) {
        shownTimeOut = dialog.findChild<QLineEdit *>(QStringLiteral("txtTimeOut"))->text();
        // Cancel closes the dialog with nothing typed, so this opening only looks.
        QTest::mouseClick(dialog.cmdCancel, Qt::LeftButton);
    });
    window.RunMenu(Command::mnuDProperties);
    QCOMPARE(shownTimeOut, QStringLiteral("30"));

    window.RunMenu(Command::mnuFileExit);
    QTRY_VERIFY(window.Ended());
}

QTEST_MAIN(TestE2eProperties)
#include "tst_e2e_properties.moc"
