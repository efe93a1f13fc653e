#pragma once
// Live update's reading panel in the window's reading card: the reading, its unit,
// the totalizer and its caption as the last poll left them, bright while they are the
// meter's present values and dimmed, with a note saying why, while they are the last
// ones read.

#include "program/ui/Shell.h"

#include <QObject>

class LiveUpdate;
class ReadingLiveness;

class ReadingCardView : public QObject
{
    Q_OBJECT
public:
    ReadingCardView(const Shell::ReadingCard &card, const LiveUpdate &live, const ReadingLiveness &liveness,
                    QObject *parent = nullptr);

private:
    void showPanel();
    void showLiveness();

    Shell::ReadingCard card_;
    const LiveUpdate &live_;
    const ReadingLiveness &liveness_;
};
