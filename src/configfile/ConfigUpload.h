#pragma once
// Writing a configuration table into the meter: records 0 to 24 (or those selected) in order, one
// verified write each, a pause of Timing::ImportPaceMs after each confirmed one, and
// a stop at the first write the meter does not confirm. Record 24 (the AF
// correction) is left alone when the configuration copy is in TenthsMode. Nothing is
// rolled back.
//
// The upload is a routine the program starts on its own, one record at a time: each
// record's write runs as a meter routine of the conversation, so no poll or other
// routine runs inside it; when the conversation is busy the record waits until it is
// free. Between records the program goes on (the pause processes events).
//
// It ends, always with one message of its own or none, when:
// - every record is written: "EEPROM Table has been Saved. Click OK.";
// - a write is not confirmed: the termination message after the write's own;
// - Cancel: the message says how many records were written;
// - the device is lost: the link has said so, nothing more is shown;
// - the link has ended (the window's close): nothing is shown.

#include "configfile/ConfigTable.h"

#include <QObject>
#include <QTimer>

class Conversation;
class LinkTransport;
class MemoryAccess;
class OperatorDialogs;
struct DeviceConfig;

class ConfigUpload : public QObject
{
    Q_OBJECT
public:
    enum class State { Idle, Running, Finished };
    enum class Outcome { None, Saved, Terminated, Cancelled, PortLost, Ended };

    ConfigUpload(Conversation &conversation, LinkTransport &link, MemoryAccess &memory, const DeviceConfig &device,
                 OperatorDialogs &dialogs, QObject *parent = nullptr);

    // Starts writing the records, which must have passed ConfigTable::UploadRefusal.
    // Ignored unless Idle.
    void Start(const QList<ConfigTableRecord> &records);
    // The same, writing only the records of these indices (still in ascending order,
    // still under the AF rule): the compare writes what differs.
    void StartSelected(const QList<ConfigTableRecord> &records, const QList<int> &selected);
    // Stops before the next record; a write under way is finished first.
    void Cancel();

    State CurrentState() const { return state_; }
    Outcome Result() const { return outcome_; }
    // Records the meter has confirmed so far.
    int Written() const { return written_; }

    QTimer Timer1; // the pause between two records

signals:
    void Progress(int written);
    void Finished(ConfigUpload::Outcome outcome);

private:
    void begin(const QList<ConfigTableRecord> &records, const QList<bool> &wanted);
    void next();
    void writeRecord();
    void finish(Outcome outcome, const QString &result = {});

    Conversation &conversation_;
    LinkTransport &link_;
    MemoryAccess &memory_;
    const DeviceConfig &device_;
    OperatorDialogs &dialogs_;
    QList<ConfigTableRecord> records_;
    QList<bool> wanted_; // per record 0 to 24: to be written
    int total_ = 0;      // records wanted
    State state_ = State::Idle;
    Outcome outcome_ = Outcome::None;
    int record_ = 0;
    int written_ = 0;
    bool writing_ = false; // a record's routine is under way
    bool waiting_ = false; // a record waits for the conversation to be free
    bool cancelled_ = false;
    bool portLost_ = false;
};
