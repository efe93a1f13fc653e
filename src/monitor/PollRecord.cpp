#include "monitor/PollRecord.h"

std::optional<double> PollRecord::ReadingValue() const
{
    // The display's text, as the panel shows it: blanks when its digits could not be
    // read, so anything that is not a whole number means no reading.
    bool ok = false;
    const double value = reading.trimmed().toDouble(&ok);
    if (!ok) return std::nullopt;
    return value;
}
