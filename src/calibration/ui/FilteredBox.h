#pragma once
// A one-line text box with a key filter: each typed character is taken only when the
// filter takes it, the others are dropped (with a beep where the panel asks for one).
// Pasted or dropped text gets in only when the filter takes all of it. A box may
// fold what it is given first (lower-case digits taken as upper case). Enter is
// consumed and reported; Backspace, the cursor keys and the editing shortcuts work
// as usual.

#include <QLineEdit>
#include <functional>

class FilteredBox : public QLineEdit
{
    Q_OBJECT
public:
    using Filter = std::function<bool(QChar)>;
    using Fold = std::function<QString(const QString &)>;

    // `refused` runs for every typed character the filter drops (a beep, or nothing).
    FilteredBox(const QString &objectName, Filter filter, std::function<void()> refused, QWidget *parent = nullptr);

    // At most this many characters can be typed or pasted (0: no limit). Unlike a
    // maximum length, a longer text the program puts in stays whole.
    void SetMaxTyped(int characters) { maxTyped_ = characters; }
    int MaxTyped() const { return maxTyped_; }
    // Typed and pasted text is folded before the filter judges it and the box takes it.
    void SetFold(Fold fold) { fold_ = std::move(fold); }
    QString Folded(const QString &text) const { return fold_ ? fold_(text) : text; }
    // Whether the box would take `text` in place of what it holds.
    bool Takes(const QString &text) const;

signals:
    void Entered();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    Filter filter_;
    Fold fold_;
    std::function<void()> refused_;
    int maxTyped_ = 0;
};
