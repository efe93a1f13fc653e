#pragma once
// Keyboard reach of a window: the controls an operator works with, and the widgets
// that Tab visits from the focus, one key at a time, as Qt moves the focus.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QStringList>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>

// The widget's name in a message: its object name, or its kind and text.
inline QString FocusName(const QWidget *widget)
{
    if (!widget) return QStringLiteral("(none)");
    if (!widget->objectName().isEmpty() && !widget->objectName().startsWith(u"qt_")) return widget->objectName();
    const auto *button = qobject_cast<const QAbstractButton *>(widget);
    return QString::fromLatin1(widget->metaObject()->className()) + (button ? u' ' + button->text() : QString());
}

inline QStringList FocusNames(const QList<QWidget *> &widgets)
{
    QStringList names;
    for (const QWidget *widget : widgets) names << FocusName(widget);
    return names;
}

// The visible, enabled controls of `top` an operator works with (a text that can be
// selected to copy counts too). The toolbar's
// buttons are left out (their menu entries and shortcuts are their keyboard path),
// and so are the parts of a compound control (a list's editor, a box's scroll bars)
// and a docked pane's title buttons (its menu entry shows and hides it).
inline QList<QWidget *> OperableWidgets(QWidget *top)
{
    QList<QWidget *> operable;
    for (QWidget *widget : top->findChildren<QWidget *>()) {
        if (!widget->isVisibleTo(top) || !widget->isEnabled() || widget->window() != top->window()) continue;
        const bool kind = qobject_cast<QAbstractButton *>(widget) || qobject_cast<QLineEdit *>(widget)
                          || qobject_cast<QComboBox *>(widget) || qobject_cast<QAbstractSpinBox *>(widget)
                          || qobject_cast<QTextEdit *>(widget) || qobject_cast<QPlainTextEdit *>(widget)
                          || qobject_cast<QAbstractItemView *>(widget) || qobject_cast<QTabBar *>(widget)
                          || (qobject_cast<QAbstractSlider *>(widget) && !qobject_cast<QScrollBar *>(widget))
                          || (qobject_cast<QLabel *>(widget)
                              && (static_cast<QLabel *>(widget)->textInteractionFlags() & Qt::TextSelectableByMouse));
        if (!kind) continue;
        bool part = false;
        for (QWidget *up = widget->parentWidget(); up && up != top; up = up->parentWidget())
            part = part || qobject_cast<QToolBar *>(up) || qobject_cast<QComboBox *>(up)
                   || qobject_cast<QAbstractSpinBox *>(up) || qobject_cast<QAbstractItemView *>(up);
        if (qobject_cast<QDockWidget *>(widget->parentWidget()) && widget->objectName().startsWith(u"qt_dockwidget_"))
            part = true;
        if (!part) operable << widget;
    }
    return operable;
}

// The widgets that hold the focus as Tab is pressed again and again, starting with
// the one that has it now; the walk ends where it began, where Tab no longer moves
// the focus (the last widget then appears twice), or after `most` keys.
inline QList<QWidget *> TabChain(QWidget *top, int most = 200)
{
    QList<QWidget *> visited;
    QWidget *start = top->window()->focusWidget();
    if (!start) return visited;
    visited << start;
    for (int key = 0; key < most; ++key) {
        QWidget *from = top->window()->focusWidget();
        QTest::keyClick(from, Qt::Key_Tab);
        QWidget *now = top->window()->focusWidget();
        if (now == start) break;
        visited << now;
        if (now == from) break;
    }
    return visited;
}

// The controls of `top` that Tab from the focus never reaches. An option button
// counts as reached when another of its exclusive group is: the arrow keys move
// between them.
inline QStringList UnreachedByTab(QWidget *top, const QList<QWidget *> &chain)
{
    QStringList unreached;
    for (QWidget *widget : OperableWidgets(top)) {
        bool reached = chain.contains(widget);
        if (auto *option = qobject_cast<QRadioButton *>(widget); option && !reached) {
            const QList<QAbstractButton *> group = option->group() ? option->group()->buttons()
                                                                     : option->parentWidget()->findChildren<QAbstractButton *>(Qt::FindDirectChildrenOnly);
            for (QAbstractButton *other : group) reached = reached || chain.contains(other);
        }
        if (!reached) unreached << FocusName(widget);
    }
    return unreached;
}
