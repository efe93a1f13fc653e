// The widget form of the operator dialogs: the file filter conversion, the line
// breaks of message texts, and the message box built for each kind of question.

#include "app/WidgetDialogs.h"

#include <QPushButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

using Answer = OperatorDialogs::Answer;

// Lets the message struct travel through a QVariant, which addColumn() and QFETCH need for a type
// of their user's own. The macro has to stand outside any namespace and before the first use.
Q_DECLARE_METATYPE(OperatorDialogs::Message)

class TestWidgetDialogs : public QObject
{
    Q_OBJECT
private slots:
    void qtFilter_data();
    void qtFilter();
    void displayText_data();
    void displayText();
    void messageBox_data();
    void messageBox();
};

// The input alternates descriptions and patterns, parted by bars; the result is Qt's form with the
// patterns in brackets and ";;" between filters. Brackets already in the description give way to
// the real patterns, so "(*.TLG)" with "*.tlg" becomes "(*.tlg)", and "*.*" becomes "*", which
// also matches names without a dot.
void TestWidgetDialogs::qtFilter_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("expected");
    QTest::newRow("communications log") << "Log Files (*.TLG)|*.tlg|All Files (*.*)|*.*"
                                        << "Log Files (*.tlg);;All Files (*)";
    QTest::newRow("no blank before the patterns") << "Flow Memory Log(*.MLG)|*.mlg|All Files (*.*)|*.*"
                                                  << "Flow Memory Log (*.mlg);;All Files (*)";
    // Semicolons between patterns become blanks, the separator Qt expects.
    QTest::newRow("several patterns") << "Tables (*.epr)|*.epr;*.EPR" << "Tables (*.epr *.EPR)";
    QTest::newRow("description without patterns") << "Data|*.log" << "Data (*.log)";
    QTest::newRow("description left alone") << "Everything" << "Everything";
    QTest::newRow("empty") << "" << "";
}

void TestWidgetDialogs::qtFilter()
{
    QFETCH(QString, filter);
    QFETCH(QString, expected);
    QCOMPARE(WidgetDialogs::QtFilter(filter), expected);
}

// CR LF counts as one break and a lone CR or LF as one each. The order matters: "\r\n" gives one
// "\n", but "\n\r" gives two.
void TestWidgetDialogs::displayText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("carriage return") << "Communication ERROR. Can not get\r device density!"
                                     << "Communication ERROR. Can not get\n device density!";
    QTest::newRow("carriage return and line feed") << "one\r\ntwo" << "one\ntwo";
    QTest::newRow("line feed") << "one\ntwo" << "one\ntwo";
    QTest::newRow("line feed then carriage return") << "one\n\rtwo" << "one\n\ntwo";
    QTest::newRow("two carriage returns") << "one\r\rtwo" << "one\n\ntwo";
    QTest::newRow("blanks kept") << "  Do you want?  " << "  Do you want?  ";
}

void TestWidgetDialogs::displayText()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(WidgetDialogs::DisplayText(text), expected);
}

// Icons, buttons and answers are held as int, so those columns need no metatype of their own and a
// failed comparison prints numbers.
void TestWidgetDialogs::messageBox_data()
{
    QTest::addColumn<OperatorDialogs::Message>("message");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<int>("answer"); // Enter takes the default

    using B = QMessageBox;
    // The default is No, so pressing Enter without reading does not start the import. The CR in
    // the text also takes the message through the line break conversion.
    QTest::newRow("confirmation")
        << OperatorDialogs::Message{"WARNING: Proceeding with this may cause loosing of the Calibration Data!\r"
                                    "   Do you want to Import Configuration Table into the Unit?   ",
                                    "System Monitor", OperatorDialogs::Icon::Exclamation,
                                    OperatorDialogs::Buttons::YesNo, Answer::No}
        << "System Monitor" << int(B::Warning) << int(B::Yes | B::No) << int(B::No) << int(Answer::No);
    QTest::newRow("information")
        << OperatorDialogs::Message{"No connection!", "Communication Error", OperatorDialogs::Icon::Information,
                                    OperatorDialogs::Buttons::Ok, Answer::Ok}
        << "Communication Error" << int(B::Information) << int(B::Ok) << int(B::Ok) << int(Answer::Ok);
    // A message that brings no title is shown under the program's name.
    QTest::newRow("no title of its own")
        << OperatorDialogs::Message{"Data cannot be sent", QString(), OperatorDialogs::Icon::Question,
                                    OperatorDialogs::Buttons::AbortRetryIgnore, Answer::Retry}
        << "Kavrin Terminal" << int(B::Question) << int(B::Abort | B::Retry | B::Ignore) << int(B::Retry)
        << int(Answer::Retry);
    QTest::newRow("critical retry")
        << OperatorDialogs::Message{"Disk full", "Kavrin Terminal", OperatorDialogs::Icon::Critical,
                                    OperatorDialogs::Buttons::RetryCancel, Answer::Cancel}
        << "Kavrin Terminal" << int(B::Critical) << int(B::Retry | B::Cancel) << int(B::Cancel)
        << int(Answer::Cancel);
    QTest::newRow("replace question")
        << OperatorDialogs::Message{"Replace existing file - /tmp/a.tlg?", "Kavrin Terminal",
                                    OperatorDialogs::Icon::Question, OperatorDialogs::Buttons::YesNoCancel,
                                    Answer::Yes}
        << "Kavrin Terminal" << int(B::Question) << int(B::Yes | B::No | B::Cancel) << int(B::Yes)
        << int(Answer::Yes);
}

// Ask() does not return until the box is closed, so the box has to be examined from inside its own
// event loop. The timer is set first, fires once that loop runs, notes what is shown and presses
// Enter; the comparisons follow after Ask() has returned.
void TestWidgetDialogs::messageBox()
{
    QFETCH(OperatorDialogs::Message, message);
    QFETCH(QString, title);
    QFETCH(int, icon);
    QFETCH(int, buttons);
    QFETCH(int, defaultButton);
    QFETCH(int, answer);

    // -1 matches no expected value, so the comparisons fail if the box was never examined.
    QString seenTitle, seenText;
    int seenIcon = -1, seenButtons = -1, seenDefault = -1;
    // Capturing the locals by reference works because this function is still waiting in Ask() when
    // the lambda runs.
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // Inside the lambda a failed check returns from the lambda only, not from the test
        // function.
        QVERIFY(box);
        seenTitle = box->windowTitle();
        seenText = box->text();
        seenIcon = box->icon();
        seenButtons = int(box->standardButtons());
        // defaultButton() gives a button object, or null if none was set; standardButton() turns
        // it back into the enum value that the row holds.
        seenDefault = box->defaultButton() ? box->standardButton(box->defaultButton()) : -1;
        // Return presses the default button, which closes the box and lets Ask() return that
        // button's answer.
        QTest::keyClick(box, Qt::Key_Return);
    });
    WidgetDialogs dialogs;
    QCOMPARE(int(dialogs.Ask(message)), answer);
    QCOMPARE(seenTitle, title);
    // The expected text goes through the same conversion as the box; whether the conversion itself
    // is right is left to displayText().
    QCOMPARE(seenText, WidgetDialogs::DisplayText(message.text));
    QCOMPARE(seenIcon, icon);
    QCOMPARE(seenButtons, buttons);
    QCOMPARE(seenDefault, defaultButton);
}

QTEST_MAIN(TestWidgetDialogs)
#include "tst_widgetdialogs.moc"
