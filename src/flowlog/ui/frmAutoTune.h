#pragma once
// The chart viewer "View Flow Chart": the unit and time-base lists, the header values
// of the open file, its total, and the chart of its samples. The chart gets all its
// points in one call; a row's label ("P12           .") shows when the pointer rests
// on the line, so no axis holds thousands of categories.

#include "flowlog/FlowLogViewer.h"

#include <QDialog>

class QChart;
class QStackedWidget;
class QChartView;
class QGroupBox;
class QLabel;
class QLineSeries;
class QListWidget;
class QProgressBar;
class QPushButton;
class QValueAxis;

class frmAutoTune : public QDialog
{
    Q_OBJECT
public:
    // Runs the window's load. The references must outlive the window.
    frmAutoTune(const DeviceConfig &device, QString &lastOpenedPath, FlowLogTable &table, OperatorDialogs &dialogs,
                QWidget *parent = nullptr);

    FlowLogViewer &Viewer() { return viewer_; }
    QLineSeries &Series() { return *series_; }
    QChart &Chart() { return *chart_; }
    // The chart title as the chart's rich text shows it, every blank kept.
    static QString TitleMarkup(const QString &title);
    // What the row label shows for the point nearest to x (the hover text).
    QString PointText(qreal x) const;

    QListWidget *List1;
    QListWidget *List2;
    QLabel *lblMaxFlow;
    QLabel *lblCorrFactor;
    QLabel *lblDensity;
    QLabel *Label1;
    QLabel *lblPoint; // the row under the pointer
    QChartView *MSChart1;
    QStackedWidget *chartArea; // the chart, or a note while no file is shown
    QProgressBar *PrgBar1;
    QPushButton *cmdOpen;
    QPushButton *cmdPrint;
    QPushButton *cmdExit;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showView(const FlowLogViewer::View &view);

    OperatorDialogs &dialogs_;
    FlowLogViewer viewer_;
    QChart *chart_;
    QLineSeries *series_;
    QValueAxis *axisX_;
    QValueAxis *axisY_;
};
