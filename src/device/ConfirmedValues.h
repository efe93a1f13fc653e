#pragma once
// What the Device Properties dialog last knows to be in the meter, field by field:
// the text of each box as last shown or confirmed by a write, the selected index of
// the two lists and the state of the two option groups. One instance lives as long
// as the program; every opening of the dialog rewrites it completely, and every
// write the meter confirms updates its entry. Other features that edit one of these
// fields (the scale factor adjustment) read and update the same entry.

#include "device/DeviceEncoding.h"
#include "device/DeviceParameterMap.h"

#include <QString>

#include <array>

class ConfirmedValues
{
public:
    // Text boxes, by the parameter they edit.
    QString Text(Param id) const { return texts_[static_cast<int>(id)]; }
    void SetText(Param id, const QString &text) { texts_[static_cast<int>(id)] = text; }

    // The two lists (EngUnitCode, EUTimeBase): the selected index.
    int Index(Param id) const { return indexes_[static_cast<int>(id)]; }
    void SetIndex(Param id, int index) { indexes_[static_cast<int>(id)] = index; }

    // The two option groups: the state of their OutputFlags bit.
    bool Option(DeviceEncoding::OutputFlag flag) const { return options_[slot(flag)]; }
    void SetOption(DeviceEncoding::OutputFlag flag, bool set) { options_[slot(flag)] = set; }

private:
    static int slot(DeviceEncoding::OutputFlag flag)
    {
        return flag == DeviceEncoding::OutputFlag::PulseFromMInterval ? 0 : 1;
    }

    std::array<QString, ParamCount> texts_;
    std::array<int, ParamCount> indexes_{};
    std::array<bool, 2> options_{};
};
