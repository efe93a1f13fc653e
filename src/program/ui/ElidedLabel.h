#pragma once
// A one-line label that never cuts its text: where the room is too short it shows the
// text elided ("Interface: RS…") and its tooltip gives the whole text, above the
// label's own description. It asks for no more width than a few characters, so a long
// text never widens the window around it. text() stays the whole text.

#include <QLabel>

class ElidedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget *parent = nullptr);

    // Sets the whole text (QLabel::setText would leave the tooltip behind).
    void SetText(const QString &text);
    // What the label shows now: the whole text, or its elided form.
    QString ShownText() const;
    // The tooltip while the whole text is shown.
    void SetDescription(const QString &description);

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void updateToolTip();

    QString description_;
};
