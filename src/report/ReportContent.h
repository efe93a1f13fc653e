#pragma once
// What the commissioning report says, as a value: built from the program's state
// in one go and rendered by the view (report/ui) into the PDF. Nothing here talks
// to the meter.
//
// Secrets stay off the paper: the meter's password (the rescale access) is never
// put into the content, neither as the parameter's value nor inside a write, and
// the program's service access code is not among the sources at all.

#include "common/OperatorDialogs.h"
#include "report/JobDetails.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QLocale>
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
    // A labelled value of the header; an empty value is printed as a line to write on.
    struct Field
    {
        QString label;
        QString value;
    };
    struct Parameter
    {
        QString name;  // as the Device Properties dialog names it
        QString value; // as the dialog shows it
        QString unit;
        // Set when the operator changed it in this run: its value before ("unknown"
        // when the program did not know it).
        std::optional<QString> before;
    };
    // One page of the Device Properties dialog.
    struct Page
    {
        QString name;
        QList<Parameter> parameters;
    };
    struct Write
    {
        QString time;
        QString parameter;
        QString before; // "unknown" when the program did not know it
        QString after;
        bool confirmed = false;
    };
    struct Reading
    {
        enum class State {
            None,     // nothing has been read in this run
            Live,     // Update is polling the meter
            UpdateOff, // the last value read; Update is not running
            PortLost, // the last value read before the port was lost
        };
        QString flow;  // the reading with its unit
        QString total; // the totalizer with its unit
        QDateTime readAt;
        State state = State::None;
    };
    struct Chart
    {
        QString title;
        QString source; // where the samples came from
        QString unit;   // of the values
        QList<QPointF> points; // x = sample number, y = its value

        struct Statistics
        {
            double firstSample = 0;
            double lastSample = 0;
            double minimum = 0;
            double maximum = 0;
            double mean = 0;
        };
        // None for a chart without samples.
        std::optional<Statistics> Stats() const;
    };
    enum class Paper { A4, Letter };

    QString program;
    QString version;
    QDateTime created;
    QList<Field> meter; // the meter and every identifying value the port gives
    QString deviceName;
    JobDetails job;
    bool configurationRead = false;
    QList<Page> configuration;
    QList<Write> writes;
    Reading reading;
    std::optional<Chart> chart;
    Paper paper = Paper::A4;

    // The document's title and author as its metadata carries them.
    QString Title() const;
    QString Author() const;
    // What each page's foot names: the meter and the date.
    QString Footer() const;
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
    ReportContent::Reading reading;     // the last reading, as the window shows it
    std::optional<ReportContent::Chart> chart; // the flow log downloaded or opened in this run
    QDateTime now;
};

ReportContent Build(const Sources &sources, const JobDetails &job, ReportContent::Paper paper);

// The reading panel as the report takes it: the reading and the total with their
// units, when they were read, and whether they are live (Update polls) or the last
// ones read.
ReportContent::Reading LastReading(const QString &reading, const QString &unit, const QString &total,
                                   const QString &totalUnit, const QDateTime &readAt, bool updating, bool portLost);

// A time as the report prints it, with its offset from UTC: "2026-12-18 22:50:00 +01:00".
QString Stamp(const QDateTime &time);
// What a report prints where a secret stands.
QString Withheld();

// The parameter written at `address` with `count` bytes, by its name in the Device
// Properties dialog; a write that is no parameter's is named by its address.
QString WrittenParameter(const QString &count, const QString &address, bool tenths);
// What the configuration copy holds for the parameter written there, in the form the
// write's data takes; empty when the write is no parameter's or the copy keeps no
// such value. The journal's lookup of the value before a write.
QString KnownData(const DeviceConfig &device, const QString &count, const QString &address);

// The paper of the system's locale: Letter where that is the custom, A4 elsewhere.
ReportContent::Paper PaperFor(QLocale::Territory territory);
ReportContent::Paper SystemPaper();

// The file chooser of the report, the name proposed from the date.
OperatorDialogs::FileRequest SaveRequest(const QDate &date);

// The document's bytes for the content (the view renders the PDF).
using Renderer = std::function<QByteArray(const ReportContent &content)>;
// Asks for the file (and whether to replace it), renders the report and writes it
// whole, so a failed save leaves an older file as it was; says so either way. True
// when the report has been saved.
bool Save(const ReportContent &content, const Renderer &render, OperatorDialogs &dialogs);

} // namespace CommissioningReport
