// The two password dialogs and the BackDoor command as the operator meets them:
// captions, the masked entry, the buttons and keys, the messages (the commands built
// on their own into the bare shell), and the rule that no entry reaches any file or
// output of the program (the whole window).

#include "CalibrationShell.h"
#include "WindowFixture.h"
#include "calibration/FullScaleRescale.h"
#include "calibration/MemoryWrite.h"
#include "calibration/ui/AccessDialog.h"

#include <QApplication>
#include <QDirIterator>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using Answer = OperatorDialogs::Answer;

// Everything the program logged while a test ran.
QStringList logged;
void Collect(QtMsgType, const QMessageLogContext &, const QString &text)
{
    logged.append(text);
}

// Types the entry into the shown dialog, then ends it with `end`: "ok", "enter",
// "cancel" or "escape".
template <typename Dialog>
void Answering(const QString &entry, const QString &end)
{
    WhenModalShown<Dialog>([entry, end](Dialog &dialog) {
        QTest::keyClicks(dialog.txtPassword, entry);
        if (end == u"ok") QTest::mouseClick(dialog.cmdSave, Qt::LeftButton);
        else if (end == u"enter") QTest::keyClick(dialog.txtPassword, Qt::Key_Return);
        else if (end == u"cancel") QTest::mouseClick(dialog.cmdCancel, Qt::LeftButton);
        else if (end == u"escape") QTest::keyClick(dialog.txtPassword, Qt::Key_Escape);
    });
}

QByteArray AllFilesUnder(const QString &folder)
{
    QByteArray all;
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly)) all += file.readAll();
    }
    return all;
}

} // namespace

class TestAccessDialogs : public QObject
{
    Q_OBJECT
private slots:
    void init() { ShortenIntervals(); }

    void theDialogs_data()
    {
        QTest::addColumn<bool>("backDoor");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("frame");
        QTest::newRow("back door") << true << "Back Door Access" << "Enter Back Door Password";
        QTest::newRow("rescale") << false << "Rescale Access" << "Enter Password";
    }
    void theDialogs()
    {
        QFETCH(bool, backDoor);
        QFETCH(QString, caption);
        QFETCH(QString, frame);
        QString entered;
        const auto accepts = [&entered](const QString &entry) {
            entered = entry;
            return true;
        };
        std::unique_ptr<AccessDialog> dialog;
        if (backDoor) dialog = std::make_unique<frmEthernet>(accepts);
        else dialog = std::make_unique<frmRescale>(accepts);
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        QCOMPARE(dialog->windowTitle(), caption);
        QCOMPARE(dialog->fraUnameP->title(), frame);
        QCOMPARE(dialog->Label11->text(), QStringLiteral("NOTE: This will open acces to calibration and"));
        QCOMPARE(dialog->Label1->text(), QStringLiteral("configuration parameters."));
        QCOMPARE(dialog->cmdSave->text(), QStringLiteral("OK"));
        QCOMPARE(dialog->cmdCancel->text(), QStringLiteral("Cancel"));
        QCOMPARE(QApplication::focusWidget(), dialog->txtPassword);
        QCOMPARE(dialog->txtPassword->echoMode(), QLineEdit::Password);
        QCOMPARE(dialog->txtPassword->maxLength(), 32767); // no limit of its own
        QVERIFY(dialog->txtPassword->styleSheet().contains(QStringLiteral("lineedit-password-character: 42")));

        // A click on the background brings the focus back into the entry.
        dialog->cmdCancel->setFocus();
        QTest::mouseClick(dialog.get(), Qt::LeftButton, {}, QPoint(3, dialog->height() - 3));
        QCOMPARE(QApplication::focusWidget(), dialog->txtPassword);

        // Any key goes in as typed; Enter checks it and closes; the entry is emptied.
        QTest::keyClicks(dialog->txtPassword, QStringLiteral("a7 %"));
        QTest::keyClick(dialog->txtPassword, Qt::Key_Return);
        QCOMPARE(entered, QStringLiteral("a7 %"));
        QVERIFY(dialog->isHidden());
        QVERIFY(dialog->txtPassword->text().isEmpty());
        QVERIFY(dialog->End().granted);
        QVERIFY(!dialog->End().cancelled);
    }

    void backDoorCommand_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<bool>("refused");
        QTest::newRow("48315 and Enter") << "48315" << "enter" << true << false;
        QTest::newRow("48315 and OK") << "48315" << "ok" << true << false;
        QTest::newRow("48315 and a blank") << "48315 " << "enter" << false << true;
        QTest::newRow("a wrong code") << "12345" << "ok" << false << true;
        QTest::newRow("Enter with nothing") << "" << "enter" << false << true;
        QTest::newRow("Cancel") << "48315" << "cancel" << false << false;
        QTest::newRow("Escape") << "48315" << "escape" << false << false;
    }
    void backDoorCommand()
    {
        QFETCH(QString, entry);
        QFETCH(QString, end);
        QFETCH(bool, opens);
        QFETCH(bool, refused);
        CalibrationShell f;
        Answering<frmEthernet>(entry, end);
        f.shell.RunMenu(Command::mnuOptionsBackDoor);
        QCOMPARE(f.Frame(Shell::ServiceFrame::MemoryWrite)->isVisible(), opens);
        QCOMPARE(f.calibration->memoryWrite->Granted(), opens);
        QCOMPARE(f.dialogs.Texts(), refused ? QStringList{ServiceAccess::BackDoorRefusal()} : QStringList());
        if (refused) {
            QCOMPARE(f.dialogs.messages.first().title, QStringLiteral("System Monitor"));
            QCOMPARE(f.dialogs.messages.first().icon, OperatorDialogs::Icon::Information);
        }
        // The window's focus, which it takes back as the dialog closes.
        if (opens) QCOMPARE(f.shell.focusWidget(), f.Find("txtNumByte"));
    }

    // The command hides the panel first; Cancel then leaves it hidden, silently. The
    // toolbar's "HangUpPhone" runs the same command.
    void backDoorWhileThePanelIsOpen()
    {
        CalibrationShell f;
        QGroupBox *panel = f.Frame(Shell::ServiceFrame::MemoryWrite);
        Answering<frmEthernet>(QStringLiteral("48315"), QStringLiteral("ok"));
        f.shell.Button(ToolButton::HangUpPhone)->trigger();
        QVERIFY(panel->isVisible());
        bool hiddenWhileAsked = false;
        WhenModalShown<frmEthernet>([&](frmEthernet &dialog) {
            hiddenWhileAsked = panel->isHidden();
            QTest::mouseClick(dialog.cmdCancel, Qt::LeftButton);
        });
        f.dialogs.messages.clear();
        f.shell.RunMenu(Command::mnuOptionsBackDoor);
        QVERIFY(hiddenWhileAsked);
        QVERIFY(panel->isHidden());
        QVERIFY(f.dialogs.messages.isEmpty());
    }

    // Rescale access: the meter's password 123 opens the panel, a wrong one says so.
    void rescaleAccess_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("opens");
        QTest::newRow("123") << "123" << true;
        QTest::newRow("0123") << "0123" << false;
        QTest::newRow("12") << "12" << false;
    }
    void rescaleAccess()
    {
        QFETCH(QString, entry);
        QFETCH(bool, opens);
        CalibrationShell f;
        f.dialogs.answers = {Answer::Yes};
        Answering<frmRescale>(entry, QStringLiteral("enter"));
        f.shell.RunMenu(Command::mnuOptionRescale);
        QCOMPARE(f.Frame(Shell::ServiceFrame::Rescale)->isVisible(), opens);
        QStringList expected{FullScaleRescale::Warning()};
        if (!opens) expected.append(ServiceAccess::RescaleRefusal());
        QCOMPARE(f.dialogs.Texts(), expected);
    }

    // Codes typed into either dialog, right or wrong, reach no file the program
    // writes (settings, the communications log, setup.dat) and no output.
    void entriesAreWrittenNowhere()
    {
        logged.clear();
        const QtMessageHandler previous = qInstallMessageHandler(Collect);
        const QStringList codes = {QStringLiteral("48315"), QStringLiteral("97531"), QStringLiteral("86420 "),
                                   QStringLiteral("864")};
        {
            WindowFixture f;
            frmTerminal &w = f.Start();
            const QString log = f.dir.filePath(QStringLiteral("session.tlg"));
            f.dialogs.openPaths = {log};
            w.RunMenu(Command::mnuOpenLog);
            QVERIFY(QFile::exists(log));
            QVERIFY(w.Action(Command::mnuCloseLog)->isEnabled()); // the log is open
            for (const QString &code : codes.mid(0, 3)) {
                Answering<frmEthernet>(code, QStringLiteral("enter"));
                w.RunMenu(Command::mnuOptionsBackDoor);
            }
            f.dialogs.answers = {Answer::Yes};
            Answering<frmRescale>(codes[3], QStringLiteral("ok"));
            w.RunMenu(Command::mnuOptionRescale);
            w.RunMenu(Command::mnuCloseLog);
            w.RunMenu(Command::mnuFileExit);
            QTRY_VERIFY(w.Ended());
            const QByteArray files = AllFilesUnder(f.dir.path());
            QVERIFY(QFile::exists(log));
            QVERIFY(!files.isEmpty());
            for (const QString &code : codes) {
                QVERIFY2(!files.contains(code.toLatin1()), qPrintable(code));
                for (const OperatorDialogs::Message &message : std::as_const(f.dialogs.messages))
                    QVERIFY2(!message.text.contains(code.trimmed()), qPrintable(message.text));
            }
        }
        qInstallMessageHandler(previous);
        for (const QString &code : codes)
            for (const QString &line : std::as_const(logged)) QVERIFY2(!line.contains(code.trimmed()), qPrintable(line));
    }
};

QTEST_MAIN(TestAccessDialogs)
#include "tst_access_dialogs.moc"
