/*
 * Writes the wanted table records into the meter, one per pass. begin stores the records and
 * flags, next finds the following wanted record and hands writeRecord to the conversation, and
 * writeRecord compares the answer with the data sent and starts Timer1, which leads back to next.
 * While writing_ is set, the signal handlers and Cancel leave the ending to writeRecord, so the
 * upload is not finished underneath a running write. Nothing sets the state back to Idle, so one
 * object serves one upload.
 */
#include "configfile/ConfigUpload.h"

#include "common/OperatorDialogs.h"
#include "common/Timing.h"
#include "device/DeviceParameterMap.h"
#include "link/Conversation.h"
#include "link/LinkTransport.h"
#include "link/MemoryAccess.h"

ConfigUpload::ConfigUpload(Conversation &conversation, LinkTransport &link, MemoryAccess &memory,
                           const DeviceConfig &device, OperatorDialogs &dialogs, QObject *parent)
    : QObject(parent), conversation_(conversation), link_(link), memory_(memory), device_(device), dialogs_(dialogs)
{
    Timer1.setSingleShot(true);
    connect(&Timer1, &QTimer::timeout, this, &ConfigUpload::next);
    // A record that found the conversation busy goes as soon as it is free: from the
    // event loop, once the routine that held it has returned.
    connect(&conversation_, &Conversation::Free, this, [this] {
        // Tested twice, because the upload can end, or another call of next can take the record,
        // between the signal and the queued call.
        if (waiting_) QTimer::singleShot(0, this, [this] {
            if (waiting_) next();
        });
    });
    // After a lost device nothing may open the port again on the program's own
    // account: the upload ends (at once, or when the write under way has given up).
    connect(&link_, &LinkTransport::PortLost, this, [this] {
        if (state_ != State::Running) return;
        portLost_ = true;
        if (!writing_) finish(Outcome::PortLost);
    });
    connect(&link_, &LinkTransport::StateChanged, this, [this] {
        if (state_ == State::Running && !writing_ && link_.CurrentState() == LinkTransport::State::Ended)
            finish(Outcome::Ended);
    });
}

void ConfigUpload::Start(const QList<ConfigTableRecord> &records)
{
    begin(records, QList<bool>(ConfigTable::UploadCount, true));
}

void ConfigUpload::StartSelected(const QList<ConfigTableRecord> &records, const QList<int> &selected)
{
    // Flags drop the order and duplicates of the selection, and an index out of range is ignored:
    // 5, 2, 5, 99 gives records 2 and 5, with total_ at 2.
    QList<bool> wanted(ConfigTable::UploadCount, false);
    for (int k : selected)
        if (k >= 0 && k < ConfigTable::UploadCount) wanted[k] = true;
    begin(records, wanted);
}

void ConfigUpload::begin(const QList<ConfigTableRecord> &records, const QList<bool> &wanted)
{
    if (state_ != State::Idle) return;
    records_ = records;
    wanted_ = wanted;
    total_ = static_cast<int>(wanted.count(true));
    state_ = State::Running;
    emit Progress(0);
    next();
}

void ConfigUpload::Cancel()
{
    if (state_ != State::Running) return;
    cancelled_ = true;
    if (!writing_) finish(Outcome::Cancelled);
}

void ConfigUpload::next()
{
    waiting_ = false;
    if (state_ != State::Running) return;
    if (link_.CurrentState() == LinkTransport::State::Ended) return finish(Outcome::Ended);
    if (cancelled_) return finish(Outcome::Cancelled);
    while (record_ < ConfigTable::UploadCount && !wanted_[record_]) ++record_;
    // A meter in TenthsMode keeps its AF correction.
    if (record_ == ConfigTable::AFCorrectionRecord && TenthsMode(device_)) ++record_;
    // In TenthsMode a full upload reaches record 24, steps over it to 25 and ends here as Saved.
    if (record_ >= ConfigTable::UploadCount) return finish(Outcome::Saved);

    writing_ = true;
    const bool ran = conversation_.Run(Conversation::Origin::Program, [this] { writeRecord(); });
    writing_ = false;
    // The routine has run, and writeRecord has either finished the upload or started the pause.
    if (ran) return;
    if (link_.CurrentState() == LinkTransport::State::Ended) return finish(Outcome::Ended);
    // record_ has not moved, so the call of next after Free tries the same record again.
    waiting_ = true;
}

void ConfigUpload::writeRecord()
{
    const ConfigTableRecord &record = records_.at(record_);
    const QString result = memory_.WriteRamData(record.count, record.address, record.data);
    // The link and the port are tested before the answer, since their loss can spoil it and would
    // otherwise be shown as a communication error.
    if (link_.CurrentState() == LinkTransport::State::Ended) return finish(Outcome::Ended);
    if (portLost_) return finish(Outcome::PortLost);
    if (result != record.data) return finish(Outcome::Terminated, result);
    ++written_;
    // The two counters part when records are skipped: with 3 and 7 selected, the first confirmed
    // write leaves written_ at 1 and record_ at 4, from where next moves on to 7.
    ++record_;
    emit Progress(written_);
    // A cancel that came during the write takes effect here, after the record was counted, so the
    // message includes it.
    if (cancelled_) return finish(Outcome::Cancelled);
    Timer1.start(Timing::ImportPaceMs);
}

void ConfigUpload::finish(Outcome outcome, const QString &result)
{
    if (state_ != State::Running) return;
    // Set before a message is shown, so a signal or a Cancel arriving while it is open cannot
    // finish the upload a second time.
    state_ = State::Finished;
    outcome_ = outcome;
    waiting_ = false;
    Timer1.stop();
    switch (outcome) {
    case Outcome::Saved: dialogs_.Inform(QStringLiteral("EEPROM Table has been Saved. Click OK.")); break;
    case Outcome::Terminated:
        dialogs_.Inform(QStringLiteral("Communication Error! EEPROM Table Writing is terminated!\r"
                                       "Check connection and try again!   [")
                        + result + u']');
        break;
    case Outcome::Cancelled:
        dialogs_.Inform(QStringLiteral("EEPROM Table Writing is cancelled!\r Records written: ") + QString::number(written_)
                        + QStringLiteral(" of ") + QString::number(total_) + u'.');
        break;
    case Outcome::None:
    case Outcome::PortLost: // the link has reported the loss
    case Outcome::Ended: break;
    }
    emit Finished(outcome);
}
