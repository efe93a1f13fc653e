/*
 * Draws a label's text shortened to the width it has and keeps the tooltip in step. ShownText
 * works out the visible form, and both painting and updateToolTip compare it with text() to learn
 * whether anything is hidden. Whatever can change that answer (text, size, font, style, first
 * showing) therefore ends in updateToolTip.
 */
#include "program/ui/ElidedLabel.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>

ElidedLabel::ElidedLabel(QWidget *parent) : QLabel(parent)
{
    // Markup would be measured as raw characters in ShownText but drawn as rich text by QLabel.
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

void ElidedLabel::SetText(const QString &text)
{
    setText(text);
    updateToolTip();
}

QString ElidedLabel::ShownText() const
{
    // Before it is laid out the label has no room of its own yet.
    if (!isVisible()) return text();
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

void ElidedLabel::SetDescription(const QString &description)
{
    description_ = description;
    updateToolTip();
}

QSize ElidedLabel::minimumSizeHint() const
{
    const QSize hint = QLabel::minimumSizeHint();
    const QMargins margins = contentsMargins();
    // qMin keeps a text shorter than the sample at its own smaller width.
    return {qMin(hint.width(), fontMetrics().horizontalAdvance(QStringLiteral("Abc…")) + margins.left() + margins.right()),
            hint.height()};
}

void ElidedLabel::paintEvent(QPaintEvent *event)
{
    const QString shown = ShownText();
    if (shown == text()) return QLabel::paintEvent(event);
    // The frame and face as QLabel draws them, then the elided line in its place.
    QFrame::paintEvent(event);
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), int(alignment()), palette(), isEnabled(), shown, foregroundRole());
}

void ElidedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    updateToolTip();
}

void ElidedLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) updateToolTip();
}

void ElidedLabel::showEvent(QShowEvent *event)
{
    QLabel::showEvent(event);
    // While hidden, ShownText gave the whole text, so a tooltip set then knows of no elision.
    updateToolTip();
}

void ElidedLabel::updateToolTip()
{
    const bool elided = ShownText() != text();
    const QString tip = elided ? (description_.isEmpty() ? text() : text() + u'\n' + description_) : description_;
    // An unchanged tip is not set again, which spares a ToolTipChange event at each resize step.
    if (toolTip() != tip) setToolTip(tip);
}
