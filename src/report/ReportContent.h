#pragma once
// What the commissioning report says, as a value: built from the program's state
// in one go and rendered by the view (report/ui) into the PDF. Nothing here talks
// to the meter.

#include "common/OperatorDialogs.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPointF>
#include <QString>
#include <functional>
#include <optional>

class SerialComponent;
struct AppState;
struct DeviceConfig;
struct VerifiedWrite;

struct ReportContent
{
    struct Parameter
    {
        QString name;
        QString value;
        QString unit;
    };
    struct Write
    {
        QString time;
        QString parameter;
        QString before; // empty when the program did not know it
        QString after;
        bool confirmed = false;
    };
    struct Chart
    {
        QString title;
        QList<QPointF> points; // x = sample number, y = its value
    };

    QDateTime created;
    QString version;
    QString port;      // "Com1"
    QString settings;  // "9600,n,8,1"
    QString interface; // "RS232" or "RS485"
    bool configurationRead = false;
    QList<Parameter> configuration;
    QList<Write> writes;
    QString reading;
    QString total;
    std::optional<Chart> chart;
};

namespace CommissioningReport {

// What the report is built from; the window hands over what belongs to its parts.
struct Sources
{
    const AppState &state;
    const SerialComponent &port;
    bool interfaceRS232;                // as the link cuts the replies
    bool configurationRead;             // the configuration block has been read since the port opened
    const QList<VerifiedWrite> &writes; // the journal of MemoryAccess
    QString reading;                    // the last reading with its unit, as the window shows it
    QString total;                      // the totalizer with its caption
    std::optional<ReportContent::Chart> chart; // the flow log downloaded or opened in this run
    QDateTime now;
};

ReportContent Build(const Sources &sources);

// The parameter written at `address` with `count` bytes, by its name; a write that
// is no parameter's is named by its address.
QString WrittenParameter(const QString &count, const QString &address);
// What the configuration copy holds for the parameter written there, as the
// report shows it; empty when the write is no parameter's. The journal's lookup.
QString KnownValue(const DeviceConfig &device, const QString &count, const QString &address);

// The file chooser of the report, the name proposed from the date.
OperatorDialogs::FileRequest SaveRequest(const QDate &date);

// The document's bytes for the content (the view renders the PDF).
using Renderer = std::function<QByteArray(const ReportContent &content)>;
// Asks for the file (and whether to replace it), renders the report and writes it
// whole, so a failed save leaves an older file as it was; says so either way. True
// when the report has been saved.
bool Save(const ReportContent &content, const Renderer &render, OperatorDialogs &dialogs);

} // namespace CommissioningReport
