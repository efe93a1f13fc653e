#include "program/ui/FilteredBox.h"

#include "program/ui/EditingKeys.h"

#include <QKeyEvent>
#include <QValidator>

#include <algorithm>

namespace {

// Text that reaches the box other than by typing (paste, drop) is taken whole or not
// at all.
class FilterValidator : public QValidator
{
public:
    explicit FilterValidator(FilteredBox *box) : QValidator(box), box_(box) {}
    State validate(QString &input, int &) const override
    {
        // The line edit takes the folded text in place of what was given.
        input = box_->Folded(input);
        return box_->Takes(input) ? Acceptable : Invalid;
    }

private:
    FilteredBox *box_;
};

// The keys that edit any box, never filtered: the clipboard, select-all and undo
// shortcuts, and the keys that type a control character of their own.
bool IsEditingKey(const QKeyEvent &event)
{
    switch (event.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return true;
    default: break;
    }
    return EditingKeys::Of(event) != EditingKeys::Key::None || event.matches(QKeySequence::Undo);
}

} // namespace

FilteredBox::FilteredBox(const QString &objectName, KeyRule rule, QWidget *parent)
    : QLineEdit(parent), rule_(std::move(rule))
{
    setObjectName(objectName);
}

FilteredBox::FilteredBox(const QString &objectName, Filter filter, std::function<void()> refused, QWidget *parent)
    : QLineEdit(parent), filter_(std::move(filter))
{
    setObjectName(objectName);
    rule_ = [this, refused = std::move(refused)](const QString &typed) {
        if (std::all_of(typed.begin(), typed.end(), filter_)) return true;
        if (refused) refused();
        return false;
    };
    setValidator(new FilterValidator(this));
}

bool FilteredBox::Takes(const QString &text) const
{
    if (filter_ && !std::all_of(text.begin(), text.end(), filter_)) return false;
    // Shortening a long text the program put in is always allowed.
    return maxTyped_ == 0 || text.size() <= maxTyped_ || text.size() < this->text().size();
}

void FilteredBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept(); // never inserted, and never the dialog's default button
        emit Entered();
        return;
    }
    const QString text = Folded(event->text());
    const bool filtered = !IsEditingKey(*event) && !(event->modifiers() & shortcutModifiers_) && !text.isEmpty();
    if (filtered && text.at(0).isPrint() && !rule_(text)) {
        event->accept();
        return;
    }
    if (filtered && !text.at(0).isPrint() && controlRefused_) {
        event->accept();
        controlRefused_();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
