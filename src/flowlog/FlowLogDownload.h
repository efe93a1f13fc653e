#pragma once
// The flow log download: reads the meter's log from 0x0200 up to an end address in
// blocks, lists every sample, keeps them in the FlowLogTable and saves them as a
// .mlg file.
//
// The download is a job with a state. Read hands one routine to the conversation,
// so no poll or other meter routine runs between its blocks; each block is one read
// of 255 bytes, the next starting 254 bytes on (each block's last byte is the next
// one's first and is not used). The last block of a log that reaches 0x7FFF is read
// only up to 0x7FFF, so every sample n is the word at 0x0200 + 2(n - 1). Cancel and
// the dialog's close stop the job before its next block; a silent meter, a wrong
// reply or a lost port end it at once. In every case the samples of the blocks read
// completely stay in the table and can be saved.

#include <QObject>
#include <QString>

struct DeviceConfig;
struct FlowLogTable;
class Conversation;
class LinkTransport;
class MemoryAccess;
class OperatorDialogs;
class ReplyWait;

class FlowLogDownload : public QObject
{
    Q_OBJECT
public:
    static constexpr int LogStart = 0x0200;
    static constexpr int LogEnd = 0x8000;     // one past the log's last byte
    static constexpr int BlockBytes = 255;    // bytes a block read asks for
    static constexpr int BlockStep = 254;     // from one block to the next
    static constexpr int MaxBytes = 127 * BlockStep;

    enum class State {
        Idle,    // nothing asked, or the last download has ended
        Waiting, // Read asked while another meter routine runs: it starts after it
        Running, // reading blocks
    };
    enum class Outcome {
        None,      // no download yet
        Complete,  // every block read
        Cancelled, // stopped by Cancel or the dialog's close
        Failed,    // a read without its reply (time-out, wrong length)
        PortGone,  // the port could not be opened, or was closed or lost
    };

    FlowLogDownload(const DeviceConfig &device, FlowLogTable &table, LinkTransport &link, Conversation &conversation,
                    MemoryAccess &memory, OperatorDialogs &dialogs, QObject *parent = nullptr);

    // The blocks a download to this end address reads.
    static int BlockCount(int endAddress);
    // Where block b (from 0) starts and how many bytes it reads.
    static int BlockAddress(int block) { return LogStart + block * BlockStep; }
    static int BlockReadBytes(int block);
    // One line of the sample list (without its line end).
    static QString ListLine(int n, const QString &sampleText);
    // A sample's four hexadecimal characters as a 16-bit two's-complement value.
    static qint16 SampleValue(const QString &sampleText);

    // The dialog's load: the table counts no samples.
    void Load();

    // cmdRead: empties the list and downloads up to the end address. Ignored while a
    // download is waiting or running.
    void Read(int endAddress);
    // Stops the download before its next block; the blocks read stay.
    void Cancel();
    // cmdSave: the file chooser, the replace question and the file. True when the
    // file was written (the dialog then closes).
    bool Save();

    State CurrentState() const { return state_; }
    Outcome LastOutcome() const { return outcome_; }
    int BlocksRead() const { return blocksRead_; }
    int BlocksAsked() const { return blocksAsked_; }
    int SampleCount() const;
    // The sample list Text1, as the display box rule keeps it.
    const QString &ListText() const { return list_; }

signals:
    void StateChanged(FlowLogDownload::State state);
    // After each block: blocks read of the blocks asked.
    void Progress(int blocksRead, int blocksAsked);
    void ListChanged(const QString &text);

private:
    void run();
    // One block: its samples into the table and the list. False when the download ends.
    bool readBlock(ReplyWait &wait, int block);
    void setState(State state);

    const DeviceConfig &device_;
    FlowLogTable &table_;
    LinkTransport &link_;
    Conversation &conversation_;
    MemoryAccess &memory_;
    OperatorDialogs &dialogs_;

    State state_ = State::Idle;
    Outcome outcome_ = Outcome::None;
    bool cancelled_ = false;
    int blocksRead_ = 0;
    int blocksAsked_ = 0;
    QString list_;
};
