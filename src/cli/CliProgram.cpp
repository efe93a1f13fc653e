/*
 * Runs one subcommand on a meter session and turns its outcome into an exit status. Run configures
 * the session, hands over to the subcommand, and then lets a failed standard output outrank
 * whatever status came back. The subcommands that build or save a configuration table synchronize
 * first, because they read the session's state rather than the meter itself; watch goes straight
 * to polling. Long jobs are started and then awaited, and an interrupt reaches them through a
 * shared flag and signal or by ending the link.
 */
#include "cli/CliProgram.h"

#include "cli/CliDialogs.h"
#include "cli/ConfigReport.h"
#include "cli/MeterSession.h"
#include "cli/WatchTicks.h"
#include "common/EventWait.h"
#include "common/FileSave.h"
#include "configfile/ConfigExport.h"
#include "configfile/ConfigImport.h"
#include "configfile/ConfigTableFile.h"
#include "common/NumberText.h"
#include "device/Units.h"
#include "flowlog/EndAddressBox.h"
#include "flowlog/FlowLogDownload.h"
#include "flowlog/FlowLogTable.h"
#include "flowlog/MlgFile.h"
#include "monitor/CsvReadingLog.h"
#include "monitor/PollRecord.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>
#include <cstring>
#include <optional>

// The options are held by reference, so the caller's object must outlive the program. The dialogs
// are declared before the session and so are built first, which makes it valid to dereference them
// for the session here.
CliProgram::CliProgram(const CliOptions &options, std::FILE *out, std::FILE *err, QObject *parent)
    : QObject(parent), options_(options), out_(out), err_(err), dialogs_(std::make_unique<CliDialogs>(err)),
      session_(std::make_unique<MeterSession>(options, *dialogs_))
{
}

// Defined here because the header only forward declares CliDialogs and MeterSession, and
// unique_ptr needs the complete types to delete them.
CliProgram::~CliProgram() = default;

bool CliProgram::print(const QString &text)
{
    if (!outputError_.isEmpty()) return false;
    // Flushing after each text makes a full disk show up at the call that hit it, and lets each
    // row of watch reach a pipe as soon as it is made.
    if (std::fputs(text.toLocal8Bit().constData(), out_) < 0 || std::fflush(out_) != 0) {
        outputError_ = QString::fromLocal8Bit(std::strerror(errno));
        std::clearerr(out_);
        return false;
    }
    return true;
}

// Adds the program's name and the newline, so callers pass the bare sentence. Unlike print, it
// ignores a failed write: a closed standard error does not change the exit status.
void CliProgram::tell(const QString &text)
{
    dialogs_->EndProgress();
    std::fputs((QStringLiteral("kavrin-cli: ") + text + u'\n').toLocal8Bit().constData(), err_);
    std::fflush(err_);
}

void CliProgram::Interrupt()
{
    // Taken before the flag is set, so it is true from the second interrupt on.
    const bool again = interrupted_;
    interrupted_ = true;
    emit Interrupted();
    // Watch and download stop at their next boundary, import at its next record.
    // The rest have none: their waits end at once, as at the window's close, and
    // nothing is written. So does a second interrupt of watch or download.
    const CliOptions::Command command = options_.command;
    const bool ownStop = command == CliOptions::Command::Import || command == CliOptions::Command::Watch
                         || command == CliOptions::Command::Download;
    // Import is excepted here as well: no number of interrupts ends its link from this method, so
    // a record on its way is not cut off by a second Ctrl+C.
    if (!ownStop || (again && command != CliOptions::Command::Import)) session_->Link().End();
}

int CliProgram::Run()
{
    if (!session_->Configure()) return CliStatus::MeterFailed;
    const int status = runCommand();
    // This replaces a success and a meter failure alike, since a result that did not reach its
    // reader is not a result.
    if (!outputError_.isEmpty()) {
        tell(QStringLiteral("standard output: ") + outputError_);
        return CliStatus::FileFailed;
    }
    // A watch stopped by its first interrupt does not come here as interrupted: its link has not
    // been ended by Interrupt.
    if (status != CliStatus::Success && session_->Link().CurrentState() == LinkTransport::State::Ended)
        tell(QStringLiteral("interrupted"));
    return status;
}

int CliProgram::runCommand()
{
    switch (options_.command) {
    case CliOptions::Command::Info: return info();
    case CliOptions::Command::Read: return read();
    case CliOptions::Command::Watch: return watch();
    case CliOptions::Command::Export: return exportTable();
    case CliOptions::Command::Import: return importTable();
    case CliOptions::Command::Diff: return diff();
    case CliOptions::Command::Download: return download();
    }
    // Reached only by a value outside the enumeration. Without a default label the compiler can
    // warn when a new command has no case.
    return CliStatus::Usage;
}

int CliProgram::info()
{
    if (!session_->Synchronize()) return CliStatus::MeterFailed;
    const QList<ConfigReport::Row> rows =
        ConfigReport::Rows(ConfigTable::Build(session_->State()), TenthsMode(session_->State().Device));
    // The result of print can be ignored here, as it can in the other one-shot reports: the error
    // stays in outputError_ and Run turns it into FileFailed.
    print(options_.json ? QString::fromUtf8(ConfigReport::Json(rows)) : ConfigReport::TableText(rows));
    return CliStatus::Success;
}

int CliProgram::read()
{
    AppState &state = session_->State();
    // The step runs only if the synchronization succeeded. The values are read from the state
    // afterwards, so neither output form prints anything after a failure.
    const bool ok = session_->Synchronize() && session_->Step([this, &state] {
        session_->Live().GetDispFlowEU();
        session_->Sync().ReadEngUnit();
        session_->Sync().ReadTotalizer();
    });
    if (!ok) return CliStatus::MeterFailed;
    const QString totalUnit =
        Units::TotalizerCaption(state.Device.TotalMultiplierCode, state.EngUnitName).value_or(QString()).trimmed();
    if (options_.json) {
        // A reading that parses becomes a JSON number and loses its trailing zeros, so 12.50 is
        // written as 12.5; one that does not parse stays a string. The plain text below keeps the
        // digits as the state holds them.
        const QJsonObject object{{QStringLiteral("reading"), ConfigReport::ValueJson(state.FlowReading, true)},
                                 {QStringLiteral("unit"), state.UnitLabel.trimmed()},
                                 {QStringLiteral("totalizer"), ConfigReport::ValueJson(state.Device.TotalText, true)},
                                 {QStringLiteral("totalizerUnit"), totalUnit}};
        print(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented)));
        return CliStatus::Success;
    }
    print(QStringLiteral("reading   ") + state.FlowReading.trimmed() + u' ' + state.UnitLabel.trimmed() + u'\n');
    print(QStringLiteral("totalizer ") + state.Device.TotalText.trimmed() + u' ' + totalUnit + u'\n');
    return CliStatus::Success;
}

int CliProgram::watch()
{
    // The rows of the window's CSV reading log, one per poll of the window's poll.
    if (!print(CsvReadingLog::Header() + u'\n')) return CliStatus::FileFailed;
    // A failed poll still gets its row and does not stop the loop; it only turns the final status
    // into MeterFailed.
    bool allOk = true;
    QElapsedTimer sinceFirst;
    sinceFirst.start();
    // Without a count the loop runs until it is interrupted or the output fails. A count of 3
    // gives rows 0, 1 and 2 with two waits between them.
    for (int row = 0; !options_.count || row < *options_.count; ++row) {
        if (row > 0
            && EventWait::UntilOrTimeout(this, &CliProgram::Interrupted, [this] { return interrupted_; },
                                         static_cast<int>(WatchTicks::WaitMs(sinceFirst.elapsed(), options_.intervalMs))))
            break;
        // Row 0 has no wait before it, so this check is what stops an interrupt that came before
        // the first poll.
        if (interrupted_) break;
        const PollRecord record = session_->Poll();
        allOk = allOk && record.status == PollRecord::Status::Ok;
        // Leaves at once, since without a count the loop would otherwise go on polling for an
        // output that takes nothing more.
        if (!print(CsvReadingLog::Row(record) + u'\n')) return CliStatus::FileFailed;
    }
    return allOk ? CliStatus::Success : CliStatus::MeterFailed;
}

int CliProgram::exportTable()
{
    if (!session_->Synchronize()) return CliStatus::MeterFailed;
    ConfigExport table(session_->State(), session_->Dialogs());
    QString error;
    if (!FileSave::WriteWhole(options_.file, ConfigTableFile::Write(table.Records()), &error)) {
        tell(options_.file + QStringLiteral(": ") + error);
        return CliStatus::FileFailed;
    }
    // Goes to standard error like every message, so export leaves standard output empty.
    tell(QStringLiteral("Configuration Table has been saved to ") + options_.file);
    return CliStatus::Success;
}

bool CliProgram::loadTable(ConfigImport &import)
{
    if (!import.Load(options_.file)) return false;
    if (const std::optional<QString> refusal = import.Refusal()) {
        session_->Dialogs().Inform(options_.file + QStringLiteral(": ") + *refusal);
        return false;
    }
    return true;
}

int CliProgram::importTable()
{
    ConfigImport import(session_->State(), session_->Talk(), session_->Link(), session_->Memory(), session_->Dialogs());
    // The file is checked before the meter is synchronized, so a bad file ends with FileFailed
    // whatever the state of the meter.
    if (!loadTable(import)) return CliStatus::FileFailed;
    // Whether the meter keeps its AF correction depends on its configuration.
    if (!session_->Synchronize()) return CliStatus::MeterFailed;
    const bool tenths = TenthsMode(session_->State().Device);
    const QList<ConfigTableRecord> &records = import.Records();

    if (options_.dryRun) {
        // Each record marked where the meter holds other data now.
        const QList<ConfigTableRecord> meter = ConfigTable::Build(session_->State());
        const QList<ConfigReport::PlannedWrite> plan = ConfigReport::Plan(records, meter, tenths, ConfigTable::UploadCount);
        if (options_.json) {
            print(QString::fromUtf8(ConfigReport::Json(plan)));
        } else {
            for (const ConfigReport::PlannedWrite &write : plan) print(ConfigReport::PlanLine(write, meter) + u'\n');
        }
        return CliStatus::Success;
    }

    ConfigUpload &upload = import.Upload();
    // In tenths mode the AF correction record is kept by the meter, so one write fewer is
    // expected.
    const int toWrite = ConfigTable::UploadCount - (tenths ? 1 : 0);
    connect(&upload, &ConfigUpload::Progress, this, [this, toWrite](int written) {
        if (written > 0) tell(QStringLiteral("written %1 of %2").arg(written).arg(toWrite));
    });
    // The connection is kept so that it can be cut after the wait; a later interrupt then no
    // longer cancels an upload that has finished.
    const auto cancel = connect(this, &CliProgram::Interrupted, &upload, &ConfigUpload::Cancel);
    import.UpLoad();
    EventWait::Until(&upload, &ConfigUpload::Finished,
                     [&upload] { return upload.CurrentState() == ConfigUpload::State::Finished; });
    disconnect(cancel);
    if (upload.Result() == ConfigUpload::Outcome::Saved) return CliStatus::Success;
    // Records are written in order, so the meter holds the first ones. A write that
    // went out but was not confirmed (a wrong read-back, a reply lost or a device
    // pulled after the write) may or may not have changed the meter.
    const int written = upload.Written();
    const QList<VerifiedWrite> &journal = session_->Memory().Journal().Entries();
    // The order of the tests matters: the first keeps records[written] within the uploaded
    // records, and the second makes last() valid. The address must match the next record, so that
    // an unconfirmed write of something else is not blamed on it.
    const bool unconfirmed = written < ConfigTable::UploadCount && !journal.isEmpty() && !journal.last().confirmed
                             && journal.last().address == records[written].address;
    // With nothing written but record 0 unconfirmed, this sentence could be false, so that case
    // goes on to the longer message.
    if (written == 0 && !unconfirmed) {
        tell(QStringLiteral("no record of the file is in the meter"));
        return CliStatus::MeterFailed;
    }
    QStringList said;
    if (written > 0) said.append(QStringLiteral("records 0 to %1 of the file are in the meter").arg(written - 1));
    if (unconfirmed)
        said.append(QStringLiteral("record %1 was sent but not confirmed: the meter may hold it").arg(written));
    // With 7 written and the next one unconfirmed, the message names records 0 to 6 as in the
    // meter, record 7 as uncertain and the rest from 8 on as not written. If the unconfirmed
    // record is the last one, the final part is dropped.
    const int firstUnsent = written + (unconfirmed ? 1 : 0);
    if (firstUnsent < ConfigTable::UploadCount)
        said.append(QStringLiteral("records %1 to %2 are not written").arg(firstUnsent).arg(ConfigTable::UploadCount - 1));
    tell(said.join(QStringLiteral("; ")));
    return CliStatus::MeterFailed;
}

int CliProgram::diff()
{
    ConfigImport file(session_->State(), session_->Talk(), session_->Link(), session_->Memory(), session_->Dialogs());
    if (!loadTable(file)) return CliStatus::FileFailed;
    if (!session_->Synchronize()) return CliStatus::MeterFailed;
    const QList<ConfigReport::Difference> differences =
        ConfigReport::Differences(ConfigTable::Build(session_->State()), file.Records());
    // Only what import would write counts: record 25 is named, and left out.
    bool toImport = false;
    // A file that differs only in a record import leaves out still gets its line printed, yet the
    // command ends with Success.
    for (const ConfigReport::Difference &difference : differences) toImport = toImport || difference.imported;
    if (options_.json) print(QString::fromUtf8(ConfigReport::Json(differences)));
    else
        for (const ConfigReport::Difference &difference : differences) print(ConfigReport::DifferenceLine(difference) + u'\n');
    return toImport ? CliStatus::MeterFailed : CliStatus::Success;
}

int CliProgram::download()
{
    // The log takes minutes to read: a file that cannot be written is told before
    // a block of it is read.
    QString error;
    if (!FileSave::CanWrite(options_.file, &error)) {
        tell(options_.file + QStringLiteral(": ") + error);
        return CliStatus::FileFailed;
    }
    // The file's header carries the configuration, and the log ends at its pointer.
    if (!session_->Synchronize()) return CliStatus::MeterFailed;
    const DeviceConfig &device = session_->State().Device;
    // The mask brings the pointer into 0 to FFFF even if it is held as a negative number: -1
    // becomes FFFF, which the range check below then refuses.
    const int end = options_.end.value_or(device.DataLogPointer & 0xFFFF);
    if (!options_.end && !EndAddressBox::InRange(NumberText::HexAddress(end))) {
        tell(QStringLiteral("the data log pointer %1 is outside the log (0200 to 7FFF): give --end")
                 .arg(NumberText::HexAddress(end)));
        return CliStatus::MeterFailed;
    }
    FlowLogTable table;
    FlowLogDownload job(device, table, session_->Link(), session_->Talk(), session_->Memory(), session_->Dialogs());
    job.Load();
    connect(&job, &FlowLogDownload::Progress, this, [this](int read, int asked) {
        dialogs_->ShowProgress(read, asked, QStringLiteral("blocks"));
    });
    const auto cancel = connect(this, &CliProgram::Interrupted, &job, &FlowLogDownload::Cancel);
    job.Read(end);
    EventWait::Until(&job, &FlowLogDownload::StateChanged,
                     [&job] { return job.CurrentState() == FlowLogDownload::State::Idle; });
    // From here on an interrupt no longer reaches the job, so it cannot disturb the saving of the
    // samples below.
    disconnect(cancel);
    dialogs_->EndProgress();
    const bool complete = job.LastOutcome() == FlowLogDownload::Outcome::Complete;
    // No file is written without samples. The dialog text is only for a download that completed
    // and found none.
    if (table.FlowSampleCount == 0) {
        if (complete) session_->Dialogs().Inform(QStringLiteral("Flow array is ampty! Please first Reed data. Click OK."));
        return CliStatus::MeterFailed;
    }
    // As the window lets the operator save the blocks read before a failure or a
    // Cancel, so does the program; its status still says the log is incomplete.
    if (!FileSave::WriteWhole(options_.file,
                              MlgFile::Write(device.MaxFlow, device.ScaleFactor, device.FluidDensity, table.Rows,
                                             table.FlowSampleCount),
                              &error)) {
        tell(options_.file + QStringLiteral(": ") + error);
        return CliStatus::FileFailed;
    }
    // The name and the ending are filled in by one arg call, so a file name that itself contains
    // %3 is left as it is.
    tell(QStringLiteral("%1 samples saved to %2%3")
             .arg(table.FlowSampleCount)
             .arg(options_.file, complete ? QString() : QStringLiteral(" (the download did not complete)")));
    return complete ? CliStatus::Success : CliStatus::MeterFailed;
}
