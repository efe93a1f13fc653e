#pragma once
// The live trend's view: the reading against time for the chosen window (1, 10 or 60
// minutes, the newest reading at the right edge), ticks at round clock times, the
// unit on the value axis. A failed read, a stopped Update or a port gone leave a gap;
// after a unit change the line in the new unit is drawn alone on its axis and a note
// says what is left out. Pause holds the view while the polls go on; zooming or
// panning holds it too, and Home (or Pause again) follows the newest reading once
// more. A cursor reads the nearest reading, the window's statistics show beside it,
// and what is in view exports as CSV or PNG. The pane lives in a dock the operator
// shows or hides; a hidden pane keeps taking points and redraws only when shown.

#include "monitor/TrendBuffer.h"

#include <QDockWidget>

class LiveUpdate;
class OperatorDialogs;
class PlotView;
class PollWatch;
class QComboBox;
class QLabel;
class QPushButton;
struct PollRecord;

class TrendPane : public QDockWidget
{
    Q_OBJECT
public:
    // `dialogs` asks where the exports go.
    explicit TrendPane(OperatorDialogs &dialogs, QWidget *parent = nullptr);

    // Takes each poll's record, and a break in the line whenever Update stops.
    void Follow(const PollWatch &polls, const LiveUpdate &live);
    // A poll's point (its reading, or a gap when the poll failed).
    void Add(const PollRecord &record);
    // The readings stop now (Update stopped, the port went).
    void Break();
    const TrendBuffer &Buffer() const { return buffer_; }
    void SetWindowMinutes(int minutes);
    // Holds the view (polls go on) or follows the newest reading again.
    void SetPaused(bool paused);
    bool Paused() const { return paused_; }
    // Draws the buffer now (shown panes redraw after each point by themselves).
    void Redraw();
    PlotView &Plot() const { return *plot_; }
    // The pieces of line drawn.
    int TracesDrawn() const { return drawn_; }

    QPushButton *cmdPause;
    QPushButton *cmdCsv;
    QPushButton *cmdPng;
    QLabel *lblStatistics;
    QLabel *lblCursor;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showStatistics();

    OperatorDialogs &dialogs_;
    TrendBuffer buffer_;
    PlotView *plot_;
    QComboBox *window_;
    QLabel *note_;
    QString unitShown_;
    bool paused_ = false;
    int drawn_ = 0;
};
