#pragma once
// The flow log chart viewer without its widgets: the unit and time-base lists, Open
// File (read a .mlg file, convert every sample into the selected unit and time base,
// fill the FlowLogTable), the header labels, the total, the caption and the chart's
// title, points and row labels. It never talks to the meter; TenthsMode comes from
// the configuration copy of the last synchronisation.

#include "device/Units.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QString>

struct DeviceConfig;
struct FlowLogTable;
class OperatorDialogs;

class FlowLogViewer : public QObject
{
    Q_OBJECT
public:
    // `lastOpenedPath` is the program's path of the file last opened.
    FlowLogViewer(const DeviceConfig &device, QString &lastOpenedPath, FlowLogTable &table, OperatorDialogs &dialogs,
                  QObject *parent = nullptr);

    // What the window shows.
    struct View
    {
        QString caption = QStringLiteral("View Flow Chart");
        QString maxFlow;     // lblMaxFlow
        QString corrFactor;  // lblCorrFactor
        QString density;     // lblDensity
        QString total = QStringLiteral("Total :"); // Label1
        bool chartShown = false;
        QString chartTitle;
        QString seriesName = QStringLiteral("Flow [Hz]");
        QList<QPointF> points; // x = row 1..N, y = the row's converted value
    };
    const View &Shown() const { return view_; }

    // The window's load: Freq and Sec selected, the chart hidden, the table cleared.
    void Load();
    void SelectUnit(int index) { unit_ = index; }
    void SelectTimeBase(int index) { timeBase_ = index; }
    int Unit() const { return unit_; }
    int TimeBase() const { return timeBase_; }

    // "&Open File": the file chooser, then the file read and shown. A file that cannot
    // be opened or is no flow log gets a message and changes nothing.
    void OpenFlowLogFile();
    // Reads and shows the file at `path` (what Open File does once chosen).
    bool ShowFile(const QString &path);

    // The label of row i (from 1): "P" + i, eleven blanks and ".".
    static QString RowLabel(int row);
    // The unit of the converted values for a unit and time-base selection ("Hz",
    // "LB/Sec").
    static QString UnitText(int unitIndex, int timeBaseIndex);
    // The chart title for a unit and time-base selection.
    static QString ChartTitle(int unitIndex, int timeBaseIndex);

signals:
    void Changed();
    // Reading a file or building the chart: the progress bar shows.
    void Busy(bool busy);

private:
    void showProblem(const QString &path, const QString &problem);

    const DeviceConfig &device_;
    QString &lastOpenedPath_;
    FlowLogTable &table_;
    OperatorDialogs &dialogs_;
    int unit_ = 0;
    int timeBase_ = 0;
    View view_;
};
