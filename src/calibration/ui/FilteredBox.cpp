#include "calibration/ui/FilteredBox.h"

#include <QKeyEvent>
#include <QValidator>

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

} // namespace

FilteredBox::FilteredBox(const QString &objectName, Filter filter, std::function<void()> refused, QWidget *parent)
    : QLineEdit(parent), filter_(std::move(filter)), refused_(std::move(refused))
{
    setObjectName(objectName);
    setValidator(new FilterValidator(this));
}

bool FilteredBox::Takes(const QString &text) const
{
    if (!std::all_of(text.begin(), text.end(), filter_)) return false;
    // Shortening a long text the program put in is always allowed.
    return maxTyped_ == 0 || text.size() <= maxTyped_ || text.size() < this->text().size();
}

void FilteredBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        emit Entered();
        return;
    }
    // A character key; editing keys and shortcuts carry no printable text.
    const QString text = Folded(event->text());
    const bool typed = !text.isEmpty() && text.at(0).isPrint()
                       && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (typed && !std::all_of(text.begin(), text.end(), filter_)) {
        event->accept();
        if (refused_) refused_();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
