/*
 * Lays out one row of widgets and fills it from the connection model's current view, first in the
 * constructor and then on each Changed signal. The texts, the bold state and Retry's visibility
 * come only from that view. Clicks leave as the bar's own signals, and the reconnect box is set
 * from outside.
 */
#include "monitor/ui/ConnectionBar.h"

#include "program/ui/ElidedLabel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

ConnectionBar::ConnectionBar(const ConnectionState &state, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ConnectionBar"));
    lblConnState = new QLabel(this);
    lblConnState->setObjectName(QStringLiteral("lblConnState"));
    lblConnCheck = new ElidedLabel(this);
    lblConnCheck->setObjectName(QStringLiteral("lblConnCheck"));
    lblConnNote = new ElidedLabel(this);
    lblConnNote->setObjectName(QStringLiteral("lblConnNote"));
    cmdRetry = new QPushButton(QStringLiteral("Retry"), this);
    cmdRetry->setObjectName(QStringLiteral("cmdRetry"));
    cmdRetry->setToolTip(QStringLiteral("Synchronise with the meter again"));
    chkReconnect = new QCheckBox(QStringLiteral("Reconnect after replug"), this);
    chkReconnect->setObjectName(QStringLiteral("chkReconnect"));

    // The theme's own colours throughout: nothing here sets one.
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(6, 2, 6, 2);
    row->addWidget(lblConnState);
    row->addWidget(lblConnCheck);
    row->addWidget(cmdRetry);
    // The stretch of 1 gives the note the spare width, which keeps the reconnect box at the right
    // end even when the note is empty.
    row->addWidget(lblConnNote, 1);
    row->addWidget(chkReconnect);

    connect(cmdRetry, &QPushButton::clicked, this, &ConnectionBar::RetryClicked);
    connect(chkReconnect, &QCheckBox::toggled, this, &ConnectionBar::ReconnectToggled);
    connect(&state, &ConnectionState::Changed, this, [this, &state] { show(state.Current()); });
    // Changed reports later changes only, so the view as it stands now has to be drawn here.
    show(state.Current());
}

void ConnectionBar::SetReconnectChecked(bool on)
{
    // A real change of the box also emits ReconnectToggled, as a click would; setting the value it
    // already has emits nothing.
    chkReconnect->setChecked(on);
}

void ConnectionBar::show(const ConnectionState::View &view)
{
    QFont font = lblConnState->font();
    // Set on each call, true or false, so the bold goes again once the state leaves these two
    // kinds.
    font.setBold(view.kind == ConnectionState::Kind::NoReply || view.kind == ConnectionState::Kind::DeviceLost);
    lblConnState->setFont(font);
    lblConnState->setText(view.text);
    lblConnCheck->SetText(view.check);
    lblConnCheck->setVisible(!view.check.isEmpty());
    cmdRetry->setVisible(view.retry);
    lblConnNote->SetText(view.note);
}
