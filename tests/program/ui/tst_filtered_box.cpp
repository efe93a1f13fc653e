// The one filtering box, under each rule it serves: the service panels' boxes (every
// character judged, pasted text too, a beep for a refused key), the Device Properties
// boxes (the first typed character judged, Alt typed too, pasted text left to the
// commit) and the download's end address (every key that types something judged,
// Ctrl with a letter and control characters refused too). Each row types one key
// into a box holding a text and looks at what the box holds, how often the rule was
// asked, how often a refusal was said and whether Enter was reported.

#include "common/NumberText.h"
#include "program/ui/FilteredBox.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

namespace {

// Builds a FilteredBox set up for one of three rules, sends it a single made-up key press and
// compares the outcome with the row. MakeBox() gives the box callbacks that count into a Counts
// held by the test, so the test can tell a key that was judged from one that passed by unasked.
// The rows are grouped by rule and put the same kinds of key to each, so a difference between
// rules shows as a difference between rows. The last check asks whether a key that was dropped was
// also kept from the parent widgets.
enum class Rule { Characters, FirstCharacter, EveryKey };

struct Counts
{
    // Stays 0 under Rule::Characters, where the box applies its own filter and no callback of the
    // test is asked.
    int judged = 0;
    int refused = 0;
};

// The caller owns the box. Its callbacks hold a reference to counts, which therefore has to
// outlive it.
FilteredBox *MakeBox(Rule rule, Counts &counts)
{
    switch (rule) {
    case Rule::Characters: {
        auto *box = new FilteredBox(QStringLiteral("box"), &NumberText::IsUpperHexDigit, [&counts] { ++counts.refused; });
        // Folding comes before the judging: a typed "a" becomes "A" and passes a filter that takes
        // only upper case.
        box->SetFold([](const QString &text) { return text.toUpper(); });
        box->SetMaxTyped(4);
        return box;
    }
    case Rule::FirstCharacter: {
        auto *box = new FilteredBox(QStringLiteral("box"), [&counts](const QString &typed) {
            ++counts.judged;
            // Looks at the first character alone and needs text that is not empty. It adds nothing
            // to refused, as this kind of box drops a key without a sound.
            return typed.at(0).isDigit();
        });
        // Alt is left out, so a key typed with Alt is judged and goes in as text.
        box->SetShortcutModifiers(Qt::ControlModifier | Qt::MetaModifier);
        return box;
    }
    case Rule::EveryKey: {
        auto *box = new FilteredBox(QStringLiteral("box"), [&counts](const QString &typed) {
            ++counts.judged;
            // The size is checked first, so two characters that arrive in one key press are
            // refused even if each alone would pass.
            if (typed.size() == 1 && NumberText::IsUpperHexDigit(typed.at(0))) return true;
            ++counts.refused;
            return false;
        });
        // With no shortcut modifiers, Ctrl with a printable letter reaches the rule like any typed
        // text.
        box->SetShortcutModifiers({});
        // Control characters are turned away by the box before the rule is asked; the callback
        // counts the refusal but not a judgement.
        box->RefuseControlKeys([&counts] { ++counts.refused; });
        return box;
    }
    }
    // Not reached for the three rules, each of which returns inside the switch.
    return nullptr;
}

} // namespace

class TestFilteredBox : public QObject
{
    Q_OBJECT

private slots:
    void keys_data()
    {
        QTest::addColumn<Rule>("rule");
        QTest::addColumn<QString>("start");
        // Held as int, so the rows cast their keys: QTest checks each value against the type of
        // its column.
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("judged"); // -1: the rule is the box's own filter
        QTest::addColumn<int>("refused");
        QTest::addColumn<bool>("entered");

        const Qt::KeyboardModifiers none;
        const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
        const Qt::KeyboardModifiers alt = Qt::AltModifier;
        const QString noClip;
        // The control characters that Ctrl+B and Ctrl+V carry as their text. Other rows give Ctrl
        // the plain letter instead, since a box must cope with both.
        const QString ctrlB = QStringLiteral("\x02");
        const QString ctrlV = QStringLiteral("\x16");
        const auto S = [](const char *text) { return QString::fromLatin1(text); };

        using R = Rule;
        QTest::newRow("characters: a digit goes in") << R::Characters << S("12") << int(Qt::Key_5) << none << S("5") << noClip << S("125") << -1 << 0 << false;
        QTest::newRow("characters: lower case folded") << R::Characters << S("12") << int(Qt::Key_A) << none << S("a") << noClip << S("12A") << -1 << 0 << false;
        QTest::newRow("characters: a letter refused") << R::Characters << S("12") << int(Qt::Key_G) << none << S("g") << noClip << S("12") << -1 << 1 << false;
        QTest::newRow("characters: a space refused") << R::Characters << S("12") << int(Qt::Key_Space) << none << S(" ") << noClip << S("12") << -1 << 1 << false;
        QTest::newRow("characters: past the most typed, silently") << R::Characters << S("1234") << int(Qt::Key_5) << none << S("5") << noClip << S("1234") << -1 << 0 << false;
        // Alt makes the key a shortcut, so no refusal is said, but its "g" still does not get into
        // the box.
        QTest::newRow("characters: alt is a shortcut, its text still filtered") << R::Characters << S("12") << int(Qt::Key_G) << alt << S("g") << noClip << S("12") << -1 << 0 << false;
        QTest::newRow("characters: a control key passes") << R::Characters << S("12") << int(Qt::Key_B) << ctrl << ctrlB << noClip << S("12") << -1 << 0 << false;
        QTest::newRow("characters: backspace edits") << R::Characters << S("12") << int(Qt::Key_Backspace) << none << S("\b") << noClip << S("1") << -1 << 0 << false;
        // "7f" is folded to "7F" and makes "127F", which just fills the limit of four.
        QTest::newRow("characters: a paste taken whole") << R::Characters << S("12") << int(Qt::Key_V) << ctrl << ctrlV << S("7f") << S("127F") << -1 << 0 << false;
        // One bad character refuses the paste as a whole: the good 7 does not go in either. The
        // count stays 0 because only refused keys are reported.
        QTest::newRow("characters: a paste refused whole") << R::Characters << S("12") << int(Qt::Key_V) << ctrl << ctrlV << S("7x") << S("12") << -1 << 0 << false;
        QTest::newRow("characters: enter reported") << R::Characters << S("12") << int(Qt::Key_Return) << none << S("\r") << noClip << S("12") << -1 << 0 << true;

        QTest::newRow("first character: a digit goes in") << R::FirstCharacter << S("12") << int(Qt::Key_5) << none << S("5") << noClip << S("125") << 1 << 0 << false;
        QTest::newRow("first character: a letter dropped") << R::FirstCharacter << S("12") << int(Qt::Key_X) << none << S("x") << noClip << S("12") << 1 << 0 << false;
        QTest::newRow("first character: alt types") << R::FirstCharacter << S("12") << int(Qt::Key_5) << alt << S("5") << noClip << S("125") << 1 << 0 << false;
        QTest::newRow("first character: alt with a letter dropped") << R::FirstCharacter << S("12") << int(Qt::Key_X) << alt << S("x") << noClip << S("12") << 1 << 0 << false;
        // Ctrl is a shortcut under this rule, so the "b" is neither judged nor inserted; under
        // EveryKey the same press is judged and refused.
        QTest::newRow("first character: ctrl is a shortcut") << R::FirstCharacter << S("12") << int(Qt::Key_B) << ctrl << S("b") << noClip << S("12") << 0 << 0 << false;
        QTest::newRow("first character: a control key passes") << R::FirstCharacter << S("12") << int(Qt::Key_B) << ctrl << ctrlB << noClip << S("12") << 0 << 0 << false;
        // Pasted text passes by the rule, so even the "x" goes in and judged stays 0.
        QTest::newRow("first character: a paste left to the commit") << R::FirstCharacter << S("12") << int(Qt::Key_V) << ctrl << ctrlV << S("7x") << S("127x") << 0 << 0 << false;
        QTest::newRow("first character: enter reported") << R::FirstCharacter << S("12") << int(Qt::Key_Enter) << none << S("\r") << noClip << S("12") << 0 << 0 << true;

        QTest::newRow("every key: a digit goes in") << R::EveryKey << S("12") << int(Qt::Key_A) << none << S("A") << noClip << S("12A") << 1 << 0 << false;
        QTest::newRow("every key: lower case refused") << R::EveryKey << S("12") << int(Qt::Key_A) << none << S("a") << noClip << S("12") << 1 << 1 << false;
        QTest::newRow("every key: ctrl with a letter judged") << R::EveryKey << S("12") << int(Qt::Key_B) << ctrl << S("b") << noClip << S("12") << 1 << 1 << false;
        QTest::newRow("every key: a control key refused") << R::EveryKey << S("12") << int(Qt::Key_B) << ctrl << ctrlB << noClip << S("12") << 0 << 1 << false;
        QTest::newRow("every key: two characters at once judged whole") << R::EveryKey << S("12") << int(Qt::Key_A) << none << S("AB") << noClip << S("12") << 1 << 1 << false;
        QTest::newRow("every key: backspace edits") << R::EveryKey << S("12") << int(Qt::Key_Backspace) << none << S("\b") << noClip << S("1") << 0 << 0 << false;
        // The text of this key is a control character, yet Delete counts as editing and is not
        // refused. The caret stands at the end, so there is nothing to remove.
        QTest::newRow("every key: delete edits") << R::EveryKey << S("12") << int(Qt::Key_Delete) << none << S("\x7f") << noClip << S("12") << 0 << 0 << false;
        QTest::newRow("every key: escape passes") << R::EveryKey << S("12") << int(Qt::Key_Escape) << none << S("\x1b") << noClip << S("12") << 0 << 0 << false;
        // The carried text is a control character here too, but the box knows the standard
        // shortcut and lets it through.
        QTest::newRow("every key: select all passes") << R::EveryKey << S("12") << int(Qt::Key_A) << ctrl << S("\x01") << noClip << S("12") << 0 << 0 << false;
        QTest::newRow("every key: a paste left to the owner") << R::EveryKey << S("12") << int(Qt::Key_V) << ctrl << ctrlV << S("7x") << S("127x") << 0 << 0 << false;
        QTest::newRow("every key: enter reported") << R::EveryKey << S("12") << int(Qt::Key_Return) << none << S("\r") << noClip << S("12") << 0 << 0 << true;
    }
    void keys()
    {
        QFETCH(Rule, rule);
        QFETCH(QString, start);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, text);
        QFETCH(QString, clipboard);
        QFETCH(QString, shown);
        QFETCH(int, judged);
        QFETCH(int, refused);
        QFETCH(bool, entered);

        Counts counts;
        // Declared after counts and so destroyed before it, which keeps the references in the
        // callbacks valid.
        std::unique_ptr<FilteredBox> box(MakeBox(rule, counts));
        box->setText(start);
        // Set only in the paste rows; the others never read the clipboard, so text left from an
        // earlier row does no harm.
        if (!clipboard.isEmpty()) QApplication::clipboard()->setText(clipboard);
        QSignalSpy enters(box.get(), &FilteredBox::Entered);

        // Made by hand, so that key, modifiers and text can be combined freely, such as Ctrl with
        // either "b" or its control character.
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        // Delivered at once and straight to the box, whether it has the focus or not; the event
        // stays here and can be asked afterwards whether it was accepted.
        QApplication::sendEvent(box.get(), &press);

        QCOMPARE(box->text(), shown);
        if (judged >= 0) QCOMPARE(counts.judged, judged);
        QCOMPARE(counts.refused, refused);
        QCOMPARE(enters.size(), entered ? 1 : 0);
        // Enter and a dropped key go no further: no dialog's default button sees them.
        const bool dropped = entered || counts.refused > 0 || (judged > 0 && shown == start);
        // The first-character rule counts no refusals, so there a dropped key shows as one that
        // was judged while the text stayed the same: "x" gives judged 1, refused 0 and still "12".
        if (dropped) QVERIFY(press.isAccepted());
    }
};

// Widgets and the clipboard need a full QApplication, so the main function without a GUI would not
// do here.
QTEST_MAIN(TestFilteredBox)
#include "tst_filtered_box.moc"
