#pragma once
// The flow log chart viewer without its widgets: the unit and time-base lists, Open
// File (read a .mlg file, convert every sample into the selected unit and time base,
// fill the FlowLogTable), the header labels, the total, the caption and the chart's
// title, points and row labels. It never talks to the meter; TenthsMode and the log
// interval come from the configuration copy of the last synchronisation.
//
// Beyond what the file holds, it answers what a technician asks of the chart: the
// time of each sample (sample number x the log interval), what the cursor reads, the
// statistics of the samples in view with the volume they stand for, and the samples
// in view as CSV. Choosing another unit or time base converts the open file afresh.

#include "chart/AxisTicks.h"
#include "chart/PlotViewport.h"
#include "flowlog/MlgFile.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QString>
#include <optional>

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
        QString seriesName = QStringLiteral("Flow [Hz]"); // the legend: the unit shown
        QString unit = QStringLiteral("Hz");              // the unit of the values shown
        QList<QPointF> points; // x = row 1..N, y = the row's converted value
        int filesOpened = 0;   // counts the files shown, so a view knows a new one
    };
    const View &Shown() const { return view_; }

    // The window's load: Freq and Sec selected, the chart hidden, the table cleared,
    // the log interval from the meter when it is known.
    void Load();
    // Another unit or time base: an open file is converted afresh.
    void SelectUnit(int index);
    void SelectTimeBase(int index);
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

    // The time axis: sample n was logged (n - 1) x the log interval after sample 1.
    // The interval is the meter's own once synchronised; the operator may set another.
    int LogIntervalMinutes() const { return intervalMinutes_; }
    // The meter's interval (0 when not known) and whether the one used is it.
    int MeterIntervalMinutes() const { return meterInterval_; }
    bool IntervalFromMeter() const { return meterInterval_ == intervalMinutes_; }
    void SetLogIntervalMinutes(int minutes);
    enum class XAxis { Time, Sample };
    void SetXAxis(XAxis axis);
    XAxis ShownXAxis() const { return xAxis_; }
    QString XAxisTitle() const;
    QString YAxisTitle() const;
    // Ticks for the samples `samples` in view: at round times or round sample numbers.
    QList<AxisTicks::Tick> XTicks(const Span &samples, int most) const;
    // Seconds from sample 1 to the sample at x.
    double SecondsAt(double sample) const;

    // What the cursor reads at x: the nearest sample, its time and its value.
    struct Readout
    {
        int row = 0;     // sample number, from 1
        QString label;   // "P12           ."
        QString time;    // "1 d 05:30:00"
        QString value;   // "396 LTR/Min"
        QString Text() const;
    };
    std::optional<Readout> CursorAt(double x) const;

    // The samples in view.
    struct Statistics
    {
        qsizetype count = 0;
        double min = 0, max = 0, mean = 0;
        std::optional<double> volume; // in VolumeUnit(); none for Freq and %FS
        QString volumeUnit;
    };
    Statistics StatisticsOf(const Span &samples) const;
    // The samples in view as CSV: "sample,time,value,unit", CR LF line ends.
    QByteArray Csv(const Span &samples) const;

signals:
    void Changed();
    // Reading a file or building the chart: the progress bar shows.
    void Busy(bool busy);

private:
    void showProblem(const QString &path, const QString &problem);
    void convert();

    const DeviceConfig &device_;
    QString &lastOpenedPath_;
    FlowLogTable &table_;
    OperatorDialogs &dialogs_;
    int unit_ = 0;
    int timeBase_ = 0;
    int intervalMinutes_ = 1;
    int meterInterval_ = 0;
    XAxis xAxis_ = XAxis::Time;
    MlgFile::Contents contents_; // the open file, kept to convert it afresh
    View view_;
};
