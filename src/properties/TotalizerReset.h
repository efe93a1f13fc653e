#pragma once
// "Set to Zero" of the Device Properties dialog: after the operator's Yes, and only
// while the meter's own flow reading is zero, zeroes the totalizer register and the
// totalizer multiplier with two verified writes. On success the configuration copy
// holds the zero total; the next synchronisation or poll reads the meter's own.

#include <QString>
#include <functional>

enum class Param;
struct MeterCopy;
class MemoryAccess;
class OperatorDialogs;

class TotalizerReset
{
public:
    // Reads and formats the meter's display reading: empty when the port could not be
    // used, blanks when the meter did not answer (the reader has said so).
    using DisplayReader = std::function<QString()>;

    enum class Outcome {
        Declined,     // the operator did not answer Yes
        NotRead,      // the display reading could not be taken: nothing written
        FlowNotZero,  // the warning was shown: nothing written
        NotConfirmed, // a write was not confirmed (already reported): the total stays
        Reset,        // both writes confirmed
    };

    // Told before each exchange with the meter what it is for, and with an empty text
    // once it has ended (the dialog shows what it waits for).
    using Waiting = std::function<void(const QString &)>;

    TotalizerReset(MeterCopy &meter, MemoryAccess &memory, OperatorDialogs &dialogs, DisplayReader readDisplay,
                   Waiting waiting = {});

    Outcome Run();

private:
    bool writeZero(Param id);

    MeterCopy &meter_;
    MemoryAccess &memory_;
    OperatorDialogs &dialogs_;
    DisplayReader readDisplay_;
    Waiting waiting_;
};
