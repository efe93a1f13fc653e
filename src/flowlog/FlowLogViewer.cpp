#include "flowlog/FlowLogViewer.h"

#include "common/FileSave.h"
#include "common/NumberText.h"
#include "common/OperatorDialogs.h"
#include "device/DeviceConfig.h"
#include "device/DeviceParameterMap.h"
#include "flowlog/FlowLogTable.h"
#include "flowlog/MlgFile.h"

#include "chart/SeriesStatistics.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {
constexpr int CaptionPathCharacters = 25;
constexpr int UnitsWithoutTimeBase = 2; // Freq and %FS
constexpr int LeastInterval = 1, MostInterval = 255; // the meter's own range, minutes
constexpr double MinuteSeconds = 60;
} // namespace

FlowLogViewer::FlowLogViewer(const DeviceConfig &device, QString &lastOpenedPath, FlowLogTable &table,
                             OperatorDialogs &dialogs, QObject *parent)
    : QObject(parent), device_(device), lastOpenedPath_(lastOpenedPath), table_(table), dialogs_(dialogs)
{
}

QString FlowLogViewer::RowLabel(int row)
{
    return u'P' + QString::number(row) + QString(11, u' ') + u'.';
}

QString FlowLogViewer::UnitText(int unitIndex, int timeBaseIndex)
{
    QString suffix = Units::GetVolUnit(unitIndex);
    if (unitIndex >= UnitsWithoutTimeBase) suffix += Units::GetTimeBase(timeBaseIndex);
    return suffix;
}

QString FlowLogViewer::ChartTitle(int unitIndex, int timeBaseIndex)
{
    return QStringLiteral("Flow Rate Data Log       ") + UnitText(unitIndex, timeBaseIndex);
}

void FlowLogViewer::Load()
{
    unit_ = 0;
    timeBase_ = 0;
    table_.Rows.clear();
    contents_ = {};
    view_ = View{};
    const bool known = device_.LogInterval >= LeastInterval && device_.LogInterval <= MostInterval;
    meterInterval_ = known ? device_.LogInterval : 0;
    intervalMinutes_ = known ? meterInterval_ : LeastInterval;
    emit Changed();
}

void FlowLogViewer::SelectUnit(int index)
{
    if (index == unit_) return;
    unit_ = index;
    if (view_.chartShown) convert();
}

void FlowLogViewer::SelectTimeBase(int index)
{
    if (index == timeBase_) return;
    timeBase_ = index;
    if (view_.chartShown) convert();
}

void FlowLogViewer::convert()
{
    emit Busy(true);
    const bool tenths = TenthsMode(device_);
    table_.Rows.clear();
    table_.Unit = UnitText(unit_, timeBase_);
    table_.Rows.reserve(contents_.records.size());
    view_.points.clear();
    view_.points.reserve(contents_.records.size());
    for (const MlgFile::Record &record : contents_.records) {
        const QString value = Units::ConvertEU(record.value, unit_, timeBase_, contents_.header, tenths);
        table_.Rows.append({value, record.number});
        view_.points.append(QPointF(static_cast<qreal>(table_.Rows.size()), NumberText::LeadingNumber(value)));
    }
    view_.chartTitle = ChartTitle(unit_, timeBase_);
    view_.unit = table_.Unit;
    view_.seriesName = QStringLiteral("Flow [") + view_.unit + u']';
    emit Busy(false);
    emit Changed();
}

void FlowLogViewer::SetLogIntervalMinutes(int minutes)
{
    minutes = qBound(LeastInterval, minutes, MostInterval);
    if (minutes == intervalMinutes_) return;
    intervalMinutes_ = minutes;
    emit Changed();
}

void FlowLogViewer::SetXAxis(XAxis axis)
{
    if (axis == xAxis_) return;
    xAxis_ = axis;
    emit Changed();
}

QString FlowLogViewer::XAxisTitle() const
{
    if (xAxis_ == XAxis::Sample) return QStringLiteral("Sample number");
    return QStringLiteral("Time since sample 1 [d hh:mm], a sample every %1 min").arg(intervalMinutes_);
}

QString FlowLogViewer::YAxisTitle() const
{
    return QStringLiteral("Flow rate [") + view_.unit + u']';
}

double FlowLogViewer::SecondsAt(double sample) const
{
    return (sample - 1) * intervalMinutes_ * MinuteSeconds;
}

QList<AxisTicks::Tick> FlowLogViewer::XTicks(const Span &samples, int most) const
{
    if (xAxis_ == XAxis::Sample) return AxisTicks::Numbers(samples, most);
    QList<AxisTicks::Tick> ticks = AxisTicks::Elapsed({SecondsAt(samples.low), SecondsAt(samples.high)}, most);
    const double perSample = intervalMinutes_ * MinuteSeconds;
    for (AxisTicks::Tick &tick : ticks) tick.value = tick.value / perSample + 1;
    return ticks;
}

QString FlowLogViewer::Readout::Text() const
{
    return label + QStringLiteral("  ") + time + QStringLiteral("  ") + value;
}

std::optional<FlowLogViewer::Readout> FlowLogViewer::CursorAt(double x) const
{
    const QList<QPointF> &points = view_.points;
    if (points.isEmpty()) return std::nullopt;
    const int row = qBound(1, qRound(x), static_cast<int>(points.size()));
    return Readout{row, RowLabel(row), AxisTicks::ElapsedText(SecondsAt(row)),
                   table_.Rows.value(row - 1).value + u' ' + view_.unit};
}

FlowLogViewer::Statistics FlowLogViewer::StatisticsOf(const Span &samples) const
{
    const SeriesStatistics s = SeriesStatistics::Of(view_.points, samples);
    Statistics statistics{s.count, s.min, s.max, s.mean, std::nullopt, QString()};
    // Each sample stands for one log interval of flow at its rate: the volume is the
    // sum of rate x interval, the interval counted in the rate's time base.
    if (unit_ >= UnitsWithoutTimeBase && Units::TimeBaseSeconds(timeBase_) > 0) {
        statistics.volume = s.sum * intervalMinutes_ * MinuteSeconds / Units::TimeBaseSeconds(timeBase_);
        statistics.volumeUnit = Units::GetVolUnit(unit_);
    }
    return statistics;
}

QByteArray FlowLogViewer::Csv(const Span &samples) const
{
    QByteArray csv = "sample,time,value,unit\r\n";
    const QByteArray unit = view_.unit.toUtf8();
    const int first = std::max(1, int(std::ceil(samples.low)));
    const int last = std::min(int(view_.points.size()), int(std::floor(samples.high)));
    for (int row = first; row <= last; ++row) {
        csv += QByteArray::number(row) + ',' + AxisTicks::ElapsedText(SecondsAt(row)).toUtf8() + ','
               + table_.Rows[row - 1].value.toUtf8() + ',' + unit + "\r\n";
    }
    return csv;
}

void FlowLogViewer::OpenFlowLogFile()
{
    const OperatorDialogs::FileRequest request{
        QStringLiteral("Open Flow Log File"), QStringLiteral("Flow Memory Log(*.MLG)|*.mlg|All Files (*.*)|*.*"),
        QDir(FileSave::ProposedFolder()).filePath(QStringLiteral("*.mlg"))};
    const QString path = dialogs_.ChooseFileToOpen(request);
    if (path.isEmpty()) return;
    ShowFile(path);
}

void FlowLogViewer::showProblem(const QString &path, const QString &problem)
{
    dialogs_.Ask({path + u'\r' + problem, OperatorDialogs::ApplicationTitle(), OperatorDialogs::Icon::Exclamation,
                  OperatorDialogs::Buttons::Ok, OperatorDialogs::Answer::Ok});
}

bool FlowLogViewer::ShowFile(const QString &path)
{
    lastOpenedPath_ = path;
    QFile file(path);
    const QFileInfo info(path);
    if (info.isDir()) {
        showProblem(path, QStringLiteral("is a folder, not a flow log file."));
        return false;
    }
    // Only a plain file is read: a pipe would hold the window in its opening until
    // something writes to it, and a device such as /dev/zero never ends.
    if (info.exists() && !info.isFile()) {
        showProblem(path, QStringLiteral("is not a plain file: it holds no flow log."));
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        dialogs_.ReportError(file.errorString());
        return false;
    }
    emit Busy(true);
    // A mapped file is read in place, however long it is; a file that cannot be
    // mapped (a pipe, a special file) is read whole.
    QByteArray whole;
    QByteArrayView bytes;
    if (uchar *mapped = file.size() > 0 ? file.map(0, file.size()) : nullptr) {
        bytes = QByteArrayView(mapped, file.size());
    } else {
        whole = file.readAll();
        bytes = whole;
    }
    MlgFile::Contents contents = MlgFile::Read(bytes);
    file.close();
    emit Busy(false);

    switch (contents.verdict) {
    case MlgFile::Contents::Verdict::Empty:
        showProblem(path, QStringLiteral("is empty: it holds no flow log."));
        return false;
    case MlgFile::Contents::Verdict::NoHeader:
        showProblem(path, QStringLiteral("is not a flow log file: its first line does not hold three numbers."));
        return false;
    case MlgFile::Contents::Verdict::Read: break;
    }

    view_.caption = QStringLiteral("View Flow Chart ...") + path.right(CaptionPathCharacters);
    view_.maxFlow = TenthsMode(device_) ? Units::FormatFlowValue(NumberText::LeadingNumber(contents.header.MaxFlow) / 10)
                           : contents.header.MaxFlow;
    view_.corrFactor = contents.header.ScaleFactor;
    view_.density = contents.header.Density;
    // Every record of the file counts, also those past the rows kept.
    view_.total = QStringLiteral("Total : ") + QString::number(contents.recordCount) + QStringLiteral("points");
    // The conversion happens now, and again for another unit or time base chosen
    // while the file is shown.
    contents_ = std::move(contents);
    view_.chartShown = true;
    ++view_.filesOpened;
    convert();
    return true;
}
