#pragma once
// A one-line text box whose typed keys pass a rule: a typed character the rule refuses
// is dropped, and the rule (or the box's refusal) says so as the box wants: a beep, a
// message, or nothing. Enter is consumed and reported. The editing keys (Backspace,
// Delete, Tab, Escape, the clipboard, undo and select-all shortcuts), the keys without
// a character (the cursor keys) and the keys held with one of the box's shortcut
// modifiers work as usual; so do other keys that type a control character, unless the
// box refuses those too.
//
// A box that judges its characters one by one also judges text that reaches it other
// than by typing (paste, drop): it is taken whole or not at all. A box may fold what
// it is given first (lower-case digits taken as upper case).

#include <QLineEdit>
#include <functional>

class FilteredBox : public QLineEdit
{
    Q_OBJECT
public:
    // Whether the text a key types (one character, as a rule) goes into the box.
    using KeyRule = std::function<bool(const QString &typed)>;
    using Filter = std::function<bool(QChar)>;
    using Fold = std::function<QString(const QString &)>;

    // The typed keys pass `rule`; pasted text is left to the box's owner to judge.
    FilteredBox(const QString &objectName, KeyRule rule, QWidget *parent = nullptr);
    // Every character typed, pasted or dropped passes `filter`; `refused` runs for every
    // typed character it drops (a beep, or nothing).
    FilteredBox(const QString &objectName, Filter filter, std::function<void()> refused, QWidget *parent = nullptr);

    // Keys held with one of these are shortcuts, never filtered (at first Ctrl, Alt and
    // Meta; none where even Ctrl with a letter is a typed key the rule refuses).
    void SetShortcutModifiers(Qt::KeyboardModifiers modifiers) { shortcutModifiers_ = modifiers; }
    // The keys that type a control character (beyond the editing keys) are dropped,
    // and `refused` runs for each.
    void RefuseControlKeys(std::function<void()> refused) { controlRefused_ = std::move(refused); }

    // At most this many characters can be typed or pasted into a box with a filter
    // (0: no limit). Unlike a maximum length, a longer text the program puts in stays
    // whole.
    void SetMaxTyped(int characters) { maxTyped_ = characters; }
    int MaxTyped() const { return maxTyped_; }
    // Typed and pasted text is folded before the filter judges it and the box takes it.
    void SetFold(Fold fold) { fold_ = std::move(fold); }
    QString Folded(const QString &text) const { return fold_ ? fold_(text) : text; }
    // Whether the box's filter would take `text` in place of what it holds.
    bool Takes(const QString &text) const;

signals:
    void Entered();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    KeyRule rule_;
    Filter filter_;
    Fold fold_;
    std::function<void()> controlRefused_;
    Qt::KeyboardModifiers shortcutModifiers_ = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    int maxTyped_ = 0;
};
