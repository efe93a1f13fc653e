#pragma once
// The chart viewer "View Flow Chart": the unit and time-base lists, the header values
// of the open file, its total, and the chart of its samples, in a window of its own
// that resizes and maximises with the chart taking the room. The chart zooms and
// pans (wheel, rectangle, drag, keys), reads a cursor, shows the statistics of what
// is in view, and exports it as CSV, PNG or PDF.

#include "flowlog/FlowLogViewer.h"

#include <QDialog>

class PlotView;
class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QStackedWidget;

class frmAutoTune : public QDialog
{
    Q_OBJECT
public:
    // Runs the window's load. The references must outlive the window.
    frmAutoTune(FlowLogViewer &viewer, OperatorDialogs &dialogs, QWidget *parent = nullptr);

    FlowLogViewer &Viewer() { return viewer_; }

    QListWidget *List1;
    QListWidget *List2;
    QLabel *lblMaxFlow;
    QLabel *lblCorrFactor;
    QLabel *lblDensity;
    QLabel *Label1;
    QLabel *lblPoint; // what the cursor reads
    PlotView *MSChart1;
    QStackedWidget *chartArea; // the chart, or a note while no file is shown
    QProgressBar *PrgBar1;
    QPushButton *cmdOpen;
    QPushButton *cmdPrint;
    QPushButton *cmdExit;
    // The time axis, the statistics of the samples in view and the exports.
    QComboBox *cboXAxis;
    QSpinBox *spnInterval;
    QLabel *lblIntervalSource;
    QLabel *lblStatistics;
    QPushButton *cmdWhole;
    QPushButton *cmdCsv;
    QPushButton *cmdPng;
    QPushButton *cmdPdf;

private:
    void showView(const FlowLogViewer::View &view);
    void showStatistics();
    void exportCsv();
    void exportPng();
    void exportPdf();

    OperatorDialogs &dialogs_;
    FlowLogViewer &viewer_;
    int filesShown_ = 0; // the file the chart holds, to keep its view across a redraw
};
