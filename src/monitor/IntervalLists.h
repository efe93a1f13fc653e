#pragma once
// The poll intervals ("Time_ss") and recording intervals ("Time_sr"), in milliseconds.

#include <QList>

namespace IntervalLists {

inline const QList<int> &UpdateRateList()
{
    static const QList<int> list = {1000, 2000, 3000, 4000, 5000, 6000, 7000,
                                    8000, 9000, 10000, 15000, 20000, 30000};
    return list;
}

inline const QList<int> &LogIntervalList()
{
    static const QList<int> list = {1000, 2000, 3000, 4000, 5000, 6000, 7000,
                                    8000, 9000, 10000, 20000, 30000, 60000};
    return list;
}

// The entry at a stored index; an index outside the list takes the nearest end.
inline int EntryAt(const QList<int> &list, int index)
{
    return list.at(qBound(0, index, static_cast<int>(list.size()) - 1));
}

} // namespace IntervalLists
