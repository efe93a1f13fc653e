/*
 * Opens a flow log file and turns its records into table rows, chart points and the texts around
 * them. ShowFile refuses what it cannot read with a message; otherwise it converts each record
 * with the unit and time base selected at that moment, fills table_ and view_ and emits Changed.
 * The table is shared with the download, so both Load and a file shown replace the rows held
 * there.
 */
#include "flowlog/FlowLogViewer.h"

#include "common/FileSave.h"
#include "common/NumberText.h"
#include "common/OperatorDialogs.h"
#include "device/DeviceConfig.h"
#include "device/DeviceParameterMap.h"
#include "flowlog/FlowLogTable.h"
#include "flowlog/MlgFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
constexpr int CaptionPathCharacters = 25;
constexpr int UnitsWithoutTimeBase = 2; // Freq and %FS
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
    // Index 2 with time base 1 gives LB/Min; index 0 gives Hz whatever the time base, as a
    // frequency and a percentage have none.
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
    view_ = View{};
    emit Changed();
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
    // Stored before the checks, so a file that is refused is remembered too.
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
    // A missing file passes the test above, which needs one that exists, and is reported here with
    // the system's error text.
    if (!file.open(QIODevice::ReadOnly)) {
        dialogs_.ReportError(file.errorString());
        return false;
    }
    emit Busy(true);
    // A mapped file is read in place, however long it is; a file that cannot be
    // mapped (a pipe, a special file) is read whole.
    QByteArray whole;
    // Owns no data: it points into the mapping, which lasts as long as file does, or into whole,
    // so both must outlive the reading.
    QByteArrayView bytes;
    if (uchar *mapped = file.size() > 0 ? file.map(0, file.size()) : nullptr) {
        bytes = QByteArrayView(mapped, file.size());
    } else {
        whole = file.readAll();
        bytes = whole;
    }
    const MlgFile::Contents contents = MlgFile::Read(bytes);
    file.close();
    emit Busy(false);

    // A refusal returns before table_ and view_ are touched, so the chart shown earlier stays.
    // Busy is already off when the message appears.
    switch (contents.verdict) {
    case MlgFile::Contents::Verdict::Empty:
        showProblem(path, QStringLiteral("is empty: it holds no flow log."));
        return false;
    case MlgFile::Contents::Verdict::NoHeader:
        showProblem(path, QStringLiteral("is not a flow log file: its first line does not hold three numbers."));
        return false;
    case MlgFile::Contents::Verdict::Read: break;
    }

    // The conversion happens now: another unit chosen later shows once the file is
    // opened again.
    emit Busy(true);
    // Taken from the present configuration, not from the file: a header MaxFlow of 125 counts as
    // 12.5 litres per second in TenthsMode and as 125 otherwise.
    const bool tenths = TenthsMode(device_);
    table_.Rows.clear();
    table_.Unit = UnitText(unit_, timeBase_);
    table_.Rows.reserve(contents.records.size());
    view_.points.clear();
    view_.points.reserve(contents.records.size());
    for (const MlgFile::Record &record : contents.records) {
        const QString value = Units::ConvertEU(record.value, unit_, timeBase_, contents.header, tenths);
        table_.Rows.append({value, record.number});
        // The row was appended first, so the first point lies at x = 1. The height is read back
        // from the converted text, so chart and table show the same rounded number.
        view_.points.append(QPointF(static_cast<qreal>(table_.Rows.size()), NumberText::LeadingNumber(value)));
    }

    view_.caption = QStringLiteral("View Flow Chart ...") + path.right(CaptionPathCharacters);
    view_.maxFlow = tenths ? Units::FormatFlowValue(NumberText::LeadingNumber(contents.header.MaxFlow) / 10)
                           : contents.header.MaxFlow;
    view_.corrFactor = contents.header.ScaleFactor;
    view_.density = contents.header.Density;
    // Every record of the file counts, also those past the rows kept.
    view_.total = QStringLiteral("Total : ") + QString::number(contents.recordCount) + QStringLiteral("points");
    view_.chartTitle = ChartTitle(unit_, timeBase_);
    view_.chartShown = true;
    emit Busy(false);
    // Comes last, so that a receiver finds the rows and the view complete.
    emit Changed();
    return true;
}
