/*
 * Copies live update's panel into the card's labels and decides which values are drawn bright. A
 * changed panel renews texts and look; a change of the liveness alone renews only the look and the
 * note. Both paths end in showLiveness, so brightness and note are worked out in one place.
 */
#include "monitor/ui/ReadingCardView.h"

#include "monitor/LiveUpdate.h"
#include "monitor/ReadingLiveness.h"
#include "program/ui/DisplayLook.h"

#include <QLabel>

ReadingCardView::ReadingCardView(const Shell::ReadingCard &card, const LiveUpdate &live,
                                 const ReadingLiveness &liveness, QObject *parent)
    : QObject(parent), card_(card), live_(live), liveness_(liveness)
{
    // Only shows the card; nothing in this class hides it again.
    connect(&live_, &LiveUpdate::ReadingPanelShown, card_.card, &QWidget::show);
    connect(&live_, &LiveUpdate::PanelChanged, this, &ReadingCardView::showPanel);
    connect(&liveness_, &ReadingLiveness::Changed, this, &ReadingCardView::showLiveness);
}

void ReadingCardView::showPanel()
{
    const LiveUpdate::ReadingPanel &panel = live_.Panel();
    card_.reading->setText(panel.reading);
    card_.unit->setText(panel.unit);
    card_.total->setText(panel.total);
    card_.totalCaption->setText(panel.totalCaption);
    // The panel carries live flags of its own, so new texts need the look worked out again even
    // when the liveness has not changed.
    showLiveness();
}

void ReadingCardView::showLiveness()
{
    // Bright only while the values come from the last poll: a failed poll leaves
    // bright what it did read; Update stopped, the port closed or the terminal shown
    // dim them all. The note says why.
    const LiveUpdate::ReadingPanel &panel = live_.Panel();
    const ReadingLiveness::Reason why = liveness_.Why();
    const bool polled = why == ReadingLiveness::Reason::Live || why == ReadingLiveness::Reason::PollFailed;
    const bool readingLive = polled && panel.readingLive;
    const bool totalLive = polled && panel.totalLive;
    // After a failed poll that still read the reading but not the total, the reading is bright,
    // the total dimmed, and the note is the liveness's own. With the reason Live and a value still
    // dimmed, the fixed sentence is used instead. With both bright the note is empty and its label
    // hidden.
    const QString note = readingLive && totalLive ? QString()
                         : why == ReadingLiveness::Reason::Live
                             ? QStringLiteral("Not live: the dimmed values are the last ones read.")
                             : liveness_.Note();
    card_.reading->setStyleSheet(QString::fromLatin1(readingLive ? DisplayLook::Live : DisplayLook::Stale));
    card_.total->setStyleSheet(QString::fromLatin1(totalLive ? DisplayLook::Live : DisplayLook::Stale));
    card_.note->setText(note);
    card_.note->setVisible(!note.isEmpty());
}
