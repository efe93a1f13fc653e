#pragma once
// Brings the program's copy of the meter's configuration up to date: one block read of
// the configuration area and a series of single reads, with the start-up progress bar,
// the status panels and one message per failed read. The engineering-unit and
// totalizer reads also serve every live-update poll.

#include "common/StatusPanel.h"

#include <QObject>
#include <QString>
#include <optional>

struct MeterCopy;
class Conversation;
class MemoryAccess;
class OperatorDialogs;
struct ParameterInfo;

class DeviceSync : public QObject
{
    Q_OBJECT
public:
    DeviceSync(MeterCopy &meter, Conversation &talk, MemoryAccess &memory, OperatorDialogs &dialogs,
               QObject *parent = nullptr);

    void SynchronizeDevice();
    // The configuration block has been read since the port was last opened or
    // closed: the time base, the maximum flow and the rest of the copy are the
    // meter's own. Until then no unit may be shown as the meter's.
    bool ConfigKnown() const { return configKnown_; }
    // The block has been read at least once since the program started: the copy is
    // the meter's as last read, not the zeros it starts with. Neither another port
    // nor a later synchronisation that could not read the meter takes that back.
    bool ConfigEverRead() const { return everRead_; }
    // The last synchronisation that reached the meter read the block; one that could
    // not has said so, and emptied the configuration table's copy of the block.
    bool ConfigLastRead() const { return lastRead_; }
    void ParseConfigBlock();
    void ReadEngUnit();
    // The fluid density as decimal text; empty when the read failed.
    QString GetDens();
    // What a reader of two values does when the first read fails: read the second
    // all the same (the synchronisation, the Flow command), or end there (the poll:
    // the second could only wait out the line).
    enum class AfterFailedRead { ReadOn, End };
    // The totalizer's multiplier code, then its digits.
    void ReadTotalizer(AfterFailedRead afterFailure = AfterFailedRead::ReadOn);
    // The user K-factor as decimal text; empty when the read failed.
    QString GetUserDefEUFactor();
    void ReadUserEUAndLog();

    // EngUnitName and TimeBaseName from the configuration copy, and UnitLabel from them.
    void RefreshUnitNames();
    // The "SampleTime" and "MaxFlow" panels from the configuration copy.
    void ShowSampleTimeAndMaxFlow();
    // The "EngUnit" panel from UnitLabel.
    void ShowEngUnit();

signals:
    // The start-up frame fraStart with its progress bar PrgBar1.
    void ProgressShown(bool visible);
    void ProgressChanged(int value);
    // "SampleTime", "MaxFlow" and "EngUnit" panel texts.
    void PanelText(StatusPanel panel, const QString &text);
    // A text a panel keeps while it is not showing anything else ("Status" after its
    // clearing): the meter did not answer a synchronisation; empty once it has.
    void StandingText(StatusPanel panel, const QString &text);

private:
    void setConfigKnown(bool known);

    // One read through the reply wait: the data part, empty when the read failed;
    // nothing at all when the port is gone (the routine then gives up without a
    // message of its own).
    std::optional<QString> readOnce(const ParameterInfo &parameter);

    MeterCopy &state_;
    Conversation &talk_;
    MemoryAccess &memory_;
    OperatorDialogs &dialogs_;
    bool configKnown_ = false;
    bool everRead_ = false;
    bool lastRead_ = false;
};
